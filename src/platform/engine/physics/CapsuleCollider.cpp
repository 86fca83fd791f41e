/*
 * Builds a capsule along one of its object's axes and tests points against it. Both paths get
 * their world measurements from Dimensions, so the simulated shape and the point test follow the
 * same rules for scale and minimum height. The setters store a value and then mark the shape as
 * changed.
 */
#include "platform/engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/engine/physics/BulletConvert.h"

namespace engine {

namespace {

// Relies on the enum order X, Y, Z matching vector components 0, 1, 2.
int AxisIndex(CapsuleAxis axis) {
    return static_cast<int>(axis);
}

// Radius and half the length of the straight middle part, in world units.
void Dimensions(float radius, float height, CapsuleAxis direction, const Vec3& scale,
                float& scaledRadius, float& halfSegment) {
    int along = AxisIndex(direction);
    float across = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != along) across = std::max(across, scale[i]);
    // The larger of the two cross scales sets the radius, since a capsule's section must stay
    // round.
    scaledRadius = std::max(radius * across, 1e-4f);
    float scaledHeight = std::max(height * scale[along], 2.0f * scaledRadius);
    // With radius 0.5, height 2, axis Y and scale (2, 1, 1), the radius becomes 1 and the height
    // 2, leaving a half segment of 0: a sphere.
    halfSegment = scaledHeight * 0.5f - scaledRadius;
}

}  // namespace

void CapsuleCollider::SetRadius(float radius) {
    // A negative radius is stored as its magnitude; a non-finite one keeps the old value.
    radius_ = std::isfinite(radius) ? std::abs(radius) : radius_;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::isfinite(height) ? std::abs(height) : height_;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleAxis direction) {
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) const {
    float radius = 0.0f, halfSegment = 0.0f;
    Dimensions(radius_, height_, direction_, scale, radius, halfSegment);
    switch (direction_) {
        case CapsuleAxis::X:
            return std::make_unique<btCapsuleShapeX>(radius, 2.0f * halfSegment);
        case CapsuleAxis::Z:
            return std::make_unique<btCapsuleShapeZ>(radius, 2.0f * halfSegment);
        case CapsuleAxis::Y:
            break;
    }
    // Bullet's height counts only the straight part between the cap centres, not the caps.
    return std::make_unique<btCapsuleShape>(radius, 2.0f * halfSegment);
}

bool CapsuleCollider::ContainsPoint(const Vec3& worldPoint) const {
    const Transform& t = transform();
    float radius = 0.0f, halfSegment = 0.0f;
    Dimensions(radius_, height_, direction_, glm::abs(t.lossyScale()), radius, halfSegment);
    // Measured in world units along the capsule's axis from its centre.
    Vec3 axes[3] = {t.right(), t.up(), t.forward()};
    Vec3 axis = axes[AxisIndex(direction_)];
    Vec3 offset = worldPoint - t.TransformPoint(center_);
    // Clamping finds the nearest point on the middle segment; beyond its ends the distance is
    // measured from a cap's centre.
    float along = math::Clamp(glm::dot(offset, axis), -halfSegment, halfSegment);
    return glm::length(offset - axis * along) < radius;
}

}  // namespace engine
