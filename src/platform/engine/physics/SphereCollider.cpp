/*
 * Turns a radius and a centre into a Bullet sphere and answers point tests; both setters report
 * through ShapeChanged. The largest axis of the scale counts: radius 0.5 at scale (1, 3, 2) gives
 * 1.5.
 */
#include "platform/engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/engine/physics/BulletConvert.h"

namespace engine {

namespace {
float Largest(const Vec3& v) {
    return std::max({v.x, v.y, v.z});
}
}  // namespace

void SphereCollider::SetRadius(float radius) {
    radius_ = std::isfinite(radius) ? std::abs(radius) : radius_;
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) const {
    // The floor keeps a zero radius or scale from giving a sphere of no size.
    return std::make_unique<btSphereShape>(std::max(radius_ * Largest(scale), 1e-4f));
}

bool SphereCollider::ContainsPoint(const Vec3& worldPoint) const {
    float radius = radius_ * Largest(glm::abs(transform().lossyScale()));
    return glm::length(worldPoint - transform().TransformPoint(center_)) < radius;
}

}  // namespace engine
