/*
 * Swaps one animation offset on a transform for the next in a single write, keeping movement that
 * other code made in between. It relies on applied_ being exactly what was last laid on.
 */
#include "platform/engine/animation/AppliedPose.h"

#include "platform/engine/Transform.h"

namespace engine {

namespace {
bool IsRest(const ClipPose& p) {
    return p.position == Vec3{0.0f} && p.scale == Vec3{1.0f} && p.rotation == math::kIdentity;
}
}  // namespace

void AppliedPose::Apply(Transform& transform, const ClipPose& pose) {
    const bool rest = IsRest(pose);
    if (rest && atRest_) return;
    // With local x at 5 and an old offset of 2, a new offset of 3 gives 5 - 2 + 3 = 6.
    Vec3 position = transform.localPosition() - applied_.position + pose.position;
    Quat rotation = transform.localRotation() * glm::inverse(applied_.rotation) * pose.rotation;
    Vec3 scale = transform.localScale() / applied_.scale * pose.scale;
    // Normalising stops rounding errors from building up over repeated products.
    transform.SetLocalPositionAndRotation(position, glm::normalize(rotation));
    transform.SetLocalScale(scale);
    applied_ = pose;
    atRest_ = rest;
}

ClipPose AppliedPose::Mix(const ClipPose& a, const ClipPose& b, float t) {
    ClipPose out;
    out.position = glm::mix(a.position, b.position, t);
    out.rotation = glm::slerp(a.rotation, b.rotation, t);
    out.scale = glm::mix(a.scale, b.scale, t);
    return out;
}

}  // namespace engine
