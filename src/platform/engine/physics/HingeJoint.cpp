/*
 * Builds a Bullet hinge from the joint frames it is given and reads the angle back from it. Limits
 * reach Bullet only through Build, so the setters store them and call Rebuild to have the
 * constraint made again.
 */
#include "platform/engine/physics/HingeJoint.h"

#include <algorithm>

#include "platform/engine/physics/BulletConvert.h"

namespace engine {

using bullet::ToBt;

// Also switches the limits on. SetLimits(30, -200) stores -180 and 30.
void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
    minAngle_ = math::Clamp(std::min(minDegrees, maxDegrees), -180.0f, 180.0f);
    maxAngle_ = math::Clamp(std::max(minDegrees, maxDegrees), -180.0f, 180.0f);
    useLimits_ = true;
    Rebuild();
}

void HingeJoint::ClearLimits() {
    useLimits_ = false;
    Rebuild();
}

float HingeJoint::angle() const {
    // The cast holds because Build makes nothing but hinge constraints; the pointer is null while
    // the joint is not connected.
    auto* hinge = static_cast<btHingeConstraint*>(constraint());
    return hinge != nullptr ? hinge->getHingeAngle() * math::kRad2Deg : 0.0f;
}

std::unique_ptr<btTypedConstraint> HingeJoint::Build(btRigidBody& own, btRigidBody* other,
                                                     const Quat& ownFrameRotation,
                                                     const Vec3& ownFramePosition,
                                                     const Quat& otherFrameRotation,
                                                     const Vec3& otherFramePosition) const {
    // Bullet hinges about a frame's z axis; the joint frames carry the axis along x.
    const Quat zToX = math::AngleAxis(90.0f, math::kUp);
    // zToX stands on the right so that it turns the frame within its own axes before the frame's
    // rotation applies.
    btTransform frameA = ToBt(ownFrameRotation * zToX, ownFramePosition);
    btTransform frameB = ToBt(otherFrameRotation * zToX, otherFramePosition);
    std::unique_ptr<btHingeConstraint> hinge =
        other != nullptr ? std::make_unique<btHingeConstraint>(own, *other, frameA, frameB)
                         : std::make_unique<btHingeConstraint>(own, frameA);
    if (useLimits_) hinge->setLimit(minAngle_ * math::kDeg2Rad, maxAngle_ * math::kDeg2Rad);
    return hinge;
}

}  // namespace engine
