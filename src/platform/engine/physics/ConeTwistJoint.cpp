/*
 * Holds the swing axis and angle limits of a cone-twist joint and builds Bullet's constraint from
 * them. The setters validate or clamp their input, store it and call Rebuild. Build receives
 * finished frames for both sides and applies the stored limits itself.
 */
#include "platform/engine/physics/ConeTwistJoint.h"

#include "platform/engine/World.h"
#include "platform/engine/physics/BulletConvert.h"

namespace engine {

using bullet::ToBt;

void ConeTwistJoint::SetSwingAxis(const Vec3& axis) {
    // Normalizing a near-zero vector would divide by almost nothing, so the old axis is kept.
    if (glm::length(axis) < math::kEpsilon) {
        world().log().Warning(DebugName() + ": a swing axis cannot be zero");
        return;
    }
    swingAxis_ = glm::normalize(axis);
    Rebuild();
}

void ConeTwistJoint::SetLimits(float swingSpan1, float swingSpan2, float twistSpan) {
    // Limits are kept in degrees, each a span to either side of the rest pose.
    swingSpan1_ = math::Clamp(swingSpan1, 0.0f, 180.0f);
    swingSpan2_ = math::Clamp(swingSpan2, 0.0f, 180.0f);
    twistSpan_ = math::Clamp(twistSpan, 0.0f, 180.0f);
    Rebuild();
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::Build(btRigidBody& own, btRigidBody* other,
                                                         const Quat& ownFrameRotation,
                                                         const Vec3& ownFramePosition,
                                                         const Quat& otherFrameRotation,
                                                         const Vec3& otherFramePosition) const {
    // Bullet twists about a frame's x axis, swings span1 about z (towards y) and span2 about y.
    btTransform frameA = ToBt(ownFrameRotation, ownFramePosition);
    btTransform frameB = ToBt(otherFrameRotation, otherFramePosition);
    // Without another body, Bullet's one-body constructor ties this one to the fixed world, and
    // frameB goes unused.
    std::unique_ptr<btConeTwistConstraint> cone =
        other != nullptr ? std::make_unique<btConeTwistConstraint>(own, *other, frameA, frameB)
                         : std::make_unique<btConeTwistConstraint>(own, frameA);
    // Bullet expects radians: a span of 90 is passed as about 1.571.
    cone->setLimit(swingSpan1_ * math::kDeg2Rad, swingSpan2_ * math::kDeg2Rad,
                   twistSpan_ * math::kDeg2Rad);
    return cone;
}

}  // namespace engine
