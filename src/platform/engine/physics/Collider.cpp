/*
 * Ties a collider's life and settings to the physics world. Enabling registers it and disabling
 * removes it; in between, setters store the new value and notify the world through physics_, which
 * is null while unregistered. Changes made then wait in the fields and the dirty flag.
 */
#include "platform/engine/physics/Collider.h"

#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() {
    PhysicsWorld::Of(world()).AddCollider(*this);
}

void Collider::OnDisable() {
    if (physics_ != nullptr) physics_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    // Looks the system up in the world because physics_ may already be null after disabling.
    if (PhysicsWorld* physics = world().FindSystem<PhysicsWorld>()) physics->ForgetCollider(*this);
}

void Collider::ShapeChanged() {
    shapeDirty_ = true;
    if (physics_ != nullptr) physics_->ColliderChanged(*this);
}

void Collider::DropShape() {
    if (PhysicsWorld* physics = physics_) {
        // The world must let go of the shape before it is freed. The local pointer stays usable
        // even if removal clears physics_.
        physics->RemoveCollider(*this);
        shape_.reset();
        physics->AddCollider(*this);
    } else {
        shape_.reset();
    }
    shapeDirty_ = true;
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (physics_ != nullptr) physics_->ColliderChanged(*this);
}

void Collider::SetFriction(float friction) {
    friction_ = std::isfinite(friction) ? std::max(0.0f, friction) : friction_;
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = std::isfinite(bounciness) ? math::Clamp01(bounciness) : bounciness_;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // owner_ counts only while the collider is registered.
    return physics_ != nullptr ? owner_ : nullptr;
}

int Collider::layer() const {
    return gameObject().layer();
}

bool Collider::ContainsPoint(const Vec3&) const {
    return false;
}

}  // namespace engine
