/*
 * Guards the playback values that game code sets on a clip: non-finite input is ignored and the
 * old value stays.
 */
#include "platform/engine/animation/AnimationState.h"

#include <cmath>

namespace engine {

AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : name_(std::move(name)), clip_(std::move(clip)) {}

void AnimationState::SetTime(float t) {
    if (std::isfinite(t)) time_ = t;
}

float AnimationState::normalizedTime() const {
    return clip_->length() > 0.0f ? time_ / clip_->length() : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) {
    if (std::isfinite(t)) time_ = t * clip_->length();
}

void AnimationState::SetSpeed(float speed) {
    if (std::isfinite(speed)) speed_ = speed;
}

// Setting a weight by hand also ends a running fade, which would otherwise go on changing it.
void AnimationState::SetWeight(float weight) {
    if (!std::isfinite(weight)) return;
    weight_ = weight < 0.0f ? 0.0f : weight;
    fadeRate_ = 0.0f;
}

void AnimationState::SetEnabled(bool enabled) {
    // Only a real start raises the flag; enabling a playing clip again does not.
    if (enabled && !enabled_) justStarted_ = true;
    enabled_ = enabled;
}

}  // namespace engine
