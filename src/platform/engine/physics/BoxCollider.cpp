/*
 * Keeps a box's size and centre, tells the base class when either changes, and turns them into a
 * Bullet shape or a point test.
 */
#include "platform/engine/physics/BoxCollider.h"

#include <algorithm>

#include "platform/engine/Transform.h"
#include "platform/engine/physics/BulletConvert.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
    size_ = glm::abs(size);
    ShapeChanged();
}

void BoxCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) const {
    // Bullet takes half extents; the floor keeps a flat box from having zero thickness.
    Vec3 half = glm::max(size_ * scale * 0.5f, Vec3{1e-4f});
    auto box = std::make_unique<btBoxShape>(bullet::ToBt(half));
    // Bullet keeps its margin inside the box; a thin box needs a thinner margin.
    float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.05 allows a margin of at most 0.01.
    box->setMargin(std::min(box->getMargin(), smallest * 0.2f));
    return box;
}

bool BoxCollider::ContainsPoint(const Vec3& worldPoint) const {
    // The inverse transform already removes the scale, so the unscaled size is compared.
    Vec3 local = transform().InverseTransformPoint(worldPoint) - center_;
    Vec3 half = size_ * 0.5f;
    return std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z;
}

}  // namespace engine
