#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine {

// A sphere around a centre; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);

    bool ContainsPoint(const Vec3& worldPoint) const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    Vec3 ShapeCenter() const override { return center_; }

private:
    float radius_ = 0.5f;
    Vec3 center_{0.0f};
};

}  // namespace engine
