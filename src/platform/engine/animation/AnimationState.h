#pragma once

#include <memory>
#include <string>

#include "platform/engine/animation/AnimationClip.h"

namespace engine {

// One clip as a player holds it: where it is in its time, how fast and which way it runs, how
// much it counts in the blend and on which layer. Got from Animation::operator[]; game code
// sets speed, time and normalised time directly, as a weapon does with its sprint clip.
class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length(); }

    // Seconds of play, unwrapped: a looping clip's time keeps growing, a clamped one's may run
    // past its length. Setting it moves the clip without firing events.
    float time() const { return time_; }
    void SetTime(float t);
    float normalizedTime() const;
    void SetNormalizedTime(float t);
    // Play speed; negative plays backwards.
    float speed() const { return speed_; }
    void SetSpeed(float speed);
    float weight() const { return weight_; }
    void SetWeight(float weight);
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Whether the clip is playing; a state that is not enabled neither advances nor counts.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Default follows the clip's own mode.
    WrapMode wrapMode() const {
        return wrapMode_ == WrapMode::Default ? clip_->wrapMode() : wrapMode_;
    }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

private:
    friend class Animation;

    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    float weight_ = 0.0f;
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f;  // weight per second; 0 when no fade runs
    bool stopWhenFaded_ = false;
    bool justStarted_ = false;  // events at the start time fire on the next step
    int layer_ = 0;
    bool enabled_ = false;
    WrapMode wrapMode_ = WrapMode::Default;
};

}  // namespace engine
