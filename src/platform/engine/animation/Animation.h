#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/animation/AnimationState.h"
#include "platform/engine/animation/AppliedPose.h"

namespace engine {

// Which other clips a Play or CrossFade stops.
enum class PlayMode { StopSameLayer, StopAll };

// The clip player: clips by name, each with its own state, played, cross-faded, rewound and
// stopped by name. Every frame (in Update, on game time) the playing clips advance, fire their
// events on this object (through SendMessage, after the step, so a handler may start other
// clips) and blend their transform curves onto the object's local pose: higher layers first,
// lower layers taking what weight is left, weights within a layer shared out when they add up
// past 1. Disabling the component freezes its clips and keeps the pose.
class Animation : public Component {
public:
    // Adds a clip under name (its own name when empty), replacing any of that name; the first
    // clip added becomes the default clip. A null clip is refused with a message.
    AnimationState* AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    void RemoveClip(std::string_view name);
    bool HasClip(std::string_view name) const { return Find(name) != nullptr; }
    int clipCount() const { return static_cast<int>(states_.size()); }
    // The state of a clip, or nullptr when the player has no clip of that name.
    AnimationState* operator[](std::string_view name) { return Find(name); }
    AnimationState* GetState(std::string_view name) { return Find(name); }
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    // The default clip: what Play() without a name and playing automatically start.
    const std::string& clip() const { return defaultClip_; }
    void SetClip(std::string name) { defaultClip_ = std::move(name); }
    // Plays the default clip each time the component becomes active and enabled.
    bool playAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool on) { playAutomatically_ = on; }

    // Starts a clip at full weight (a playing clip goes on from where it is) and stops the
    // others of its layer, or all. False, with a message the first time, for an unknown name.
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    bool Play(PlayMode mode = PlayMode::StopSameLayer) { return Play(defaultClip_, mode); }
    // Fades a clip in over fadeLength seconds while the others of its layer, or all, fade out
    // and stop; no fade time is a Play.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f,
                   PlayMode mode = PlayMode::StopSameLayer);
    // Back to the start of the clip (or of every clip), playing or not.
    void Rewind(std::string_view name);
    void Rewind();
    // Stops and rewinds a clip, or every clip.
    void Stop(std::string_view name);
    void Stop();
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // Advances every playing clip by dt seconds and lays the blended pose on the object. The
    // world does it each frame; a caller may to show a pose at once.
    void Step(float dt);

    void OnEnable() override;
    void Update() override;

private:
    AnimationState* Find(std::string_view name) const;
    AnimationState* Require(std::string_view name);
    // Stopped, rewound and out of the blend.
    static void Halt(AnimationState& s);
    void StopOthers(const AnimationState& keep, PlayMode mode, float fadeLength);
    ClipPose BlendedPose() const;

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::string defaultClip_;
    std::set<std::string, std::less<>> reportedMissing_;
    AppliedPose pose_;
    bool playAutomatically_ = true;
};

}  // namespace engine
