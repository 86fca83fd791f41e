#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Log;

// How a clip's time maps onto its length once it runs past an end. Once stops the clip at the
// far end; ClampForever holds the last pose and keeps the clip playing (its time keeps running,
// so its normalised time grows past 1); Default takes the clip's own mode.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// An offset of a whole object from its rest pose: moved by position, turned by rotation after
// its own rotation, scaled by scale.
struct ClipPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

// One key of a clip's transform curve: the offset at a time, in seconds from the clip start.
struct TransformKey {
    float time = 0.0f;
    Vec3 position{0.0f};
    Vec3 eulerAngles{0.0f};  // degrees
    Vec3 scale{1.0f};
};

// A named handler the clip calls on its object when it passes a normalised time.
struct AnimationEventDef {
    float normalizedTime = 0.0f;
    std::string functionName{};
};

// What a clip is, as data files and scene builders describe it.
struct AnimationClipDef {
    std::string name{};
    // Seconds; 0 takes the time of the last key.
    float length = 0.0f;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<TransformKey> keys{};
    std::vector<AnimationEventDef> events{};
};

// An immutable animation clip: a length, a wrap mode, an optional transform curve eased
// between keys, and events. Clips are shared between every player that holds them.
class AnimationClip {
public:
    // Builds a clip from its definition. Keys and events are sorted; a negative or
    // non-finite length, a key outside the clip and an event outside 0..1 are reported on log
    // (when given) and brought into range.
    static std::shared_ptr<const AnimationClip> Create(AnimationClipDef def, Log* log = nullptr);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    WrapMode wrapMode() const { return wrapMode_; }
    bool hasCurve() const { return !keys_.empty(); }
    const std::vector<TransformKey>& keys() const { return keys_; }
    const std::vector<AnimationEventDef>& events() const { return events_; }

    // The clip time, in 0..length, that an unwrapped play time shows under a wrap mode.
    float LocalTime(float time, WrapMode mode) const;
    // The curve's offset at a clip time in 0..length; no offset without a curve.
    ClipPose Sample(float localTime) const;
    // Calls fire with the name of every event that play passes while its unwrapped time moves
    // from `from` to `to` (either way), in the order they are passed; an event exactly at
    // `from` counts only when includeFrom (the first step after the clip was started).
    void EventsBetween(float from, float to, bool includeFrom, WrapMode mode,
                       const std::function<void(const std::string&)>& fire) const;

private:
    AnimationClip() = default;

    std::string name_;
    float length_ = 0.0f;
    WrapMode wrapMode_ = WrapMode::Once;
    std::vector<TransformKey> keys_;
    std::vector<AnimationEventDef> events_;
};

}  // namespace engine
