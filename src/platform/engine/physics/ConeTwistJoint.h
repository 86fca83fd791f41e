#pragma once

#include "platform/engine/physics/Joint.h"

namespace engine {

// A ball joint whose axis may swing within a cone and twist within a range, all in degrees:
// a shoulder, a hip, a neck. swingSpan1 is the swing towards the swing axis, swingSpan2 the
// swing at right angles to both.
class ConeTwistJoint : public Joint {
public:
    const Vec3& swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vec3& axis);
    float swingSpan1() const { return swingSpan1_; }
    float swingSpan2() const { return swingSpan2_; }
    float twistSpan() const { return twistSpan_; }
    // Spans are clamped to 0..180.
    void SetLimits(float swingSpan1, float swingSpan2, float twistSpan);

protected:
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& own, btRigidBody* other,
                                             const Quat& ownFrameRotation,
                                             const Vec3& ownFramePosition,
                                             const Quat& otherFrameRotation,
                                             const Vec3& otherFramePosition) const override;
    Vec3 SecondaryAxis() const override { return swingAxis_; }

private:
    Vec3 swingAxis_{0.0f, 1.0f, 0.0f};
    float swingSpan1_ = 45.0f;
    float swingSpan2_ = 45.0f;
    float twistSpan_ = 30.0f;
};

}  // namespace engine
