#pragma once

#include "platform/engine/physics/Joint.h"

namespace engine {

// Lets the connected bodies turn about one axis only (an elbow, a knee, a door), optionally
// within limits in degrees measured from the pose the joint was made in.
class HingeJoint : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    float minAngle() const { return minAngle_; }
    float maxAngle() const { return maxAngle_; }
    // Limits are clamped to -180..180 and put in order.
    void SetLimits(float minDegrees, float maxDegrees);
    void ClearLimits();
    // The current angle about the axis in degrees, 0 when not connected.
    float angle() const;

protected:
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& own, btRigidBody* other,
                                             const Quat& ownFrameRotation,
                                             const Vec3& ownFramePosition,
                                             const Quat& otherFrameRotation,
                                             const Vec3& otherFramePosition) const override;

private:
    float minAngle_ = 0.0f;
    float maxAngle_ = 0.0f;
    bool useLimits_ = false;
};

}  // namespace engine
