/*
 * Plays named clips on one game object by keeping a state per clip, with its time, weight and
 * fade, and blending the enabled states into a pose each frame. Play, CrossFade and Stop only
 * change those states; the next Step advances them, ends or fades them, applies the blended pose
 * to the transform and then sends the clip events it passed. Higher layers take their share of the
 * pose first and lower ones fill what is left.
 */
#include "platform/engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

AnimationState* Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) {
        world().log().Error(DebugName() + ": a missing clip cannot be added");
        return nullptr;
    }
    // The name must be read before the clip pointer is moved into the state below.
    if (name.empty()) name = clip->name();
    auto state = std::make_unique<AnimationState>(name, std::move(clip));
    AnimationState* raw = state.get();
    auto it = std::find_if(states_.begin(), states_.end(),
                           [&](const auto& s) { return s->name() == name; });
    // Adding under a name already in use replaces that state in place, which destroys the old one,
    // so pointers returned for it earlier no longer hold.
    if (it != states_.end())
        *it = std::move(state);
    else
        states_.push_back(std::move(state));
    // The first clip added becomes the default, and later ones leave it alone.
    if (defaultClip_.empty()) defaultClip_ = name;
    return raw;
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(states_, [&](const auto& s) { return s->name() == name; });
}

AnimationState* Animation::Find(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

AnimationState* Animation::Require(std::string_view name) {
    AnimationState* state = Find(name);
    // The insert succeeds only the first time a name is missing, so a call repeated every frame
    // warns once.
    if (state == nullptr && reportedMissing_.insert(std::string(name)).second)
        world().log().Warning(DebugName() + " has no clip '" + std::string(name) + "'");
    return state;
}

void Animation::StopOthers(const AnimationState& keep, PlayMode mode, float fadeLength) {
    for (auto& s : states_) {
        if (s.get() == &keep || !s->enabled_) continue;
        if (mode == PlayMode::StopSameLayer && s->layer_ != keep.layer_) continue;
        // Fade rates are weight per second: with fadeLength 0.5 the rate is 2, so a state at
        // weight 0.5 is gone after 0.25 seconds.
        if (fadeLength > 0.0f) {
            s->fadeTarget_ = 0.0f;
            s->fadeRate_ = 1.0f / fadeLength;
            s->stopWhenFaded_ = true;
        } else {
            Halt(*s);
        }
    }
}

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* state = Require(name);
    if (state == nullptr) return false;
    state->SetEnabled(true);
    state->weight_ = 1.0f;
    // Clearing the rate and the stop flag cancels a fade-out that an earlier CrossFade may have
    // left running.
    state->fadeRate_ = 0.0f;
    state->stopWhenFaded_ = false;
    StopOthers(*state, mode, 0.0f);
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    // Written as a negation so that a NaN length also falls back to an immediate Play.
    if (!(fadeLength > 0.0f)) return Play(name, mode);
    AnimationState* state = Require(name);
    if (state == nullptr) return false;
    // A state that is still enabled keeps its weight, so reversing a fade halfway continues from
    // there without a jump.
    if (!state->enabled_) state->weight_ = 0.0f;
    state->SetEnabled(true);
    state->fadeTarget_ = 1.0f;
    state->fadeRate_ = 1.0f / fadeLength;
    state->stopWhenFaded_ = false;
    StopOthers(*state, mode, fadeLength);
    return true;
}

// Resetting the time makes a later Play begin at the start; a zero rate is enough to make the old
// fade target and stop flag inert.
void Animation::Halt(AnimationState& s) {
    s.enabled_ = false;
    s.time_ = 0.0f;
    s.weight_ = 0.0f;
    s.fadeRate_ = 0.0f;
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = Require(name)) {
        s->time_ = 0.0f;
        s->justStarted_ = s->enabled_;
    }
}

void Animation::Rewind() {
    for (auto& s : states_) {
        s->time_ = 0.0f;
        s->justStarted_ = s->enabled_;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = Require(name)) Halt(*s);
}

void Animation::Stop() {
    for (auto& s : states_)
        Halt(*s);
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = Find(name);
    return s != nullptr && s->enabled_;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

void Animation::OnEnable() {
    // RemoveClip leaves the default name as it was, so the clip's presence is checked here to
    // avoid the missing-clip warning.
    if (playAutomatically_ && !defaultClip_.empty() && HasClip(defaultClip_)) Play(defaultClip_);
}

void Animation::Update() {
    Step(world().time().deltaTime());
}

void Animation::Step(float dt) {
    // Names are copied and sent after the loop, because a handler that adds or removes clips would
    // invalidate the iteration over the states.
    std::vector<std::string> events;
    for (auto& s : states_) {
        if (!s->enabled_) continue;
        const WrapMode wrap = s->wrapMode();
        const float before = s->time_;
        s->time_ += dt * s->speed_;
        // Events are gathered before the end check, so those crossed in a clip's last step are
        // still sent.
        s->clip_->EventsBetween(before, s->time_, s->justStarted_, wrap,
                                [&](const std::string& name) { events.push_back(name); });
        s->justStarted_ = false;

        const float length = s->length();
        // A clip left at its end while time stood still ends once time moves again.
        const bool pastEnd = s->speed_ >= 0.0f ? s->time_ >= length : s->time_ <= 0.0f;
        // An ended clip is halted before the pose is blended and contributes nothing to this
        // frame.
        if (wrap == WrapMode::Once && dt > 0.0f && pastEnd) {
            Halt(*s);
            continue;
        }
        if (s->fadeRate_ > 0.0f) {
            s->weight_ = math::MoveTowards(s->weight_, s->fadeTarget_, s->fadeRate_ * dt);
            if (s->weight_ == s->fadeTarget_) {
                s->fadeRate_ = 0.0f;
                if (s->stopWhenFaded_ && s->weight_ == 0.0f) {
                    s->enabled_ = false;
                    s->time_ = 0.0f;
                }
            }
        }
    }
    pose_.Apply(transform(), BlendedPose());
    // Handlers run last: they may start, stop or add clips, or destroy the object.
    for (const std::string& name : events)
        gameObject().SendMessage(name);
}

ClipPose Animation::BlendedPose() const {
    // Distinct layers holding an enabled state with a curve, highest first.
    std::vector<int> layers;
    for (const auto& s : states_)
        if (s->enabled_ && s->clip_->hasCurve()) layers.push_back(s->layer_);
    ClipPose total;
    if (layers.empty()) return total;
    std::sort(layers.begin(), layers.end(), std::greater<>());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());

    float remaining = 1.0f;
    for (int layer : layers) {
        if (remaining <= 0.0f) break;
        float sum = 0.0f;
        for (const auto& s : states_)
            if (s->enabled_ && s->layer_ == layer) sum += s->weight_;
        if (sum <= 0.0f) continue;
        // Weights are scaled down when they sum above 1 but never up. If layer 1 has weight 0.25,
        // layer 0 gets 0.75; two states of weight 1 there sum to 2, so the share is 0.375 and each
        // counts 0.375.
        const float share = (sum > 1.0f ? 1.0f / sum : 1.0f) * remaining;
        for (const auto& s : states_) {
            if (!s->enabled_ || s->layer_ != layer || !s->clip_->hasCurve()) continue;
            const float w = s->weight_ * share;
            ClipPose p = s->clip_->Sample(s->clip_->LocalTime(s->time_, s->wrapMode()));
            total.position += p.position * w;
            // Rotation and scale are weighted by moving from identity and from 1 towards the
            // sample, so weight 0 changes nothing. Rotations are multiplied, which makes the order
            // of the states matter.
            total.rotation = total.rotation * glm::slerp(math::kIdentity, p.rotation, w);
            total.scale *= glm::mix(Vec3{1.0f}, p.scale, w);
        }
        // A layer whose weights reach 1 leaves nothing for those below, and the loop then stops.
        remaining *= 1.0f - std::min(sum, 1.0f);
    }
    return total;
}

}  // namespace engine
