#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine {

// The axis a capsule's length runs along, in its object's axes.
enum class CapsuleAxis { X, Y, Z };

// A capsule: a cylinder with half-sphere caps. Height is end to end, caps included, and is
// never less than twice the radius.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    CapsuleAxis direction() const { return direction_; }
    void SetDirection(CapsuleAxis direction);
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);

    bool ContainsPoint(const Vec3& worldPoint) const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    Vec3 ShapeCenter() const override { return center_; }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleAxis direction_ = CapsuleAxis::Y;
    Vec3 center_{0.0f};
};

}  // namespace engine
