#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine {

// A box of the given size (in the object's axes, before its scale) around a centre.
class BoxCollider : public Collider {
public:
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);

    bool ContainsPoint(const Vec3& worldPoint) const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    Vec3 ShapeCenter() const override { return center_; }

private:
    Vec3 size_{1.0f};
    Vec3 center_{0.0f};
};

}  // namespace engine
