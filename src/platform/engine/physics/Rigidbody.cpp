/*
 * Carries mass, mode, velocities and pushes over to a Bullet body. That body may not exist yet:
 * settings are then held in members, velocities wait in the pending pair, and torques are dropped.
 * Changes of mass, gravity use and mode go through PhysicsWorld::BodyModeChanged once physics_ is
 * set, while velocities and pushes reach Bullet directly. Poses are read from and set on the
 * transform.
 */
#include "platform/engine/physics/Rigidbody.h"

#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::ToBt;
using bullet::ToVec3;

namespace {
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
float NonNegative(float v, float old) {
    return std::isfinite(v) && v >= 0.0f ? v : old;
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(world()).AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (physics_ != nullptr) physics_->RemoveBody(*this);
}

// Needs body_, and compound_ when there are two or more parts. Mass comes before gravity because
// Bullet's setGravity turns the acceleration into a force with the mass it holds at that moment.
void Rigidbody::ApplyMassAndMode() {
    btRigidBody& rb = *body_;
    // Bullet's setMassProps marks a body of zero mass as static, so a kinematic body has both bits
    // to shed when it turns dynamic.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (isKinematic_) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        // Zero inertia would tell Bullet that the body cannot turn, so a body without parts gets
        // 2/5 * m * r * r with r = 0.5, which is 0.1 * m: 0.2 for a mass of 2.
        if (parts_.size() == 1)
            parts_[0]->shape_->calculateLocalInertia(mass_, inertia);  // about its own centre
        else if (!parts_.empty())
            compound_->calculateLocalInertia(mass_, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass_);  // a ball of half a metre
        rb.setMassProps(mass_, inertia);
        // Bullet's ordinary setActivationState does not leave DISABLE_DEACTIVATION, so without
        // forcing it a body that was once kinematic would not fall asleep.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    rb.updateInertiaTensor();
    // Without this flag Bullet gives a dynamic body the world's gravity when it is added, undoing
    // the zero set below.
    rb.setFlags(useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(useGravity_ && !isKinematic_ ? ToBt(physics_->gravity()) : btVector3(0, 0, 0));
    rb.setAngularFactor(freezeRotation_ ? 0.0f : 1.0f);
    if (!parts_.empty()) {
        rb.setFriction(parts_[0]->friction());
        rb.setRestitution(parts_[0]->bounciness());
    }
    actor_.dynamic = !isKinematic_;
}

// Push divides by mass_, and Bullet takes a mass of zero as immovable, so neither may see one.
void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) {
        world().log().Warning(DebugName() + ": mass must be positive, not " + std::to_string(mass));
        return;
    }
    mass_ = mass;
    if (physics_ != nullptr) physics_->BodyModeChanged(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (physics_ != nullptr) physics_->BodyModeChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (!kinematic) {
        // The speed Bullet gave a kinematic body for pushing is not the body's own.
        pendingVelocity_ = Vec3{0.0f};
        pendingAngularVelocity_ = Vec3{0.0f};
        if (body_) {
            body_->setLinearVelocity(btVector3(0, 0, 0));
            body_->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    if (physics_ != nullptr) physics_->BodyModeChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = NonNegative(drag, drag_);
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = NonNegative(drag, angularDrag_);
}
void Rigidbody::SetMaxAngularVelocity(float max) {
    maxAngularVelocity_ = NonNegative(max, maxAngularVelocity_);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) {
        body_->setAngularFactor(freeze ? 0.0f : 1.0f);
        // A zero factor blocks new torque but does not stop spin that is already there.
        if (freeze) body_->setAngularVelocity(btVector3(0, 0, 0));
    }
}

Vec3 Rigidbody::velocity() const {
    return body_ ? ToVec3(body_->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!Finite(v) || isKinematic_) return;
    pendingVelocity_ = v;
    if (body_) {
        body_->setLinearVelocity(ToBt(v));
        body_->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? ToVec3(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!Finite(w) || isKinematic_) return;
    Vec3 clamped = math::ClampMagnitude(w, maxAngularVelocity_);
    pendingAngularVelocity_ = clamped;
    if (body_) {
        body_->setAngularVelocity(ToBt(clamped));
        body_->activate(true);
    }
}

Vec3 Rigidbody::position() const {
    return transform().position();
}
Quat Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::MovePosition(const Vec3& p) {
    if (Finite(p)) transform().SetPosition(p);
}

void Rigidbody::MoveRotation(const Quat& q) {
    transform().SetRotation(glm::normalize(q));
}

void Rigidbody::Push(const Vec3& force, const Vec3* worldPoint, ForceMode mode) {
    if (!Finite(force) || isKinematic_) return;
    // The point is not used here, so an early push off centre adds no spin. An impulse of 10 on a
    // mass of 2 waits as a speed of 5.
    if (!body_) {
        // Not simulated yet: only instant changes can be kept, as a starting velocity.
        if (mode == ForceMode::Impulse) pendingVelocity_ += force / mass_;
        if (mode == ForceMode::VelocityChange) pendingVelocity_ += force;
        return;
    }
    btVector3 f = ToBt(force);
    // Bullet wants the arm from the centre of mass, in world axes: a force of (0, 0, 10) applied
    // one metre along x from it gives a torque of (0, -10, 0).
    btVector3 arm = worldPoint != nullptr ? ToBt(*worldPoint) - body_->getCenterOfMassPosition()
                                          : btVector3(0, 0, 0);
    // Bullet divides by the mass, so the two modes that ignore mass multiply by it first: 3 on a
    // mass of 2 is applied as 6 and comes out as 3. Forces add up until the step; impulses change
    // the velocity at once.
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            body_->applyImpulse(f * mass_, arm);
            break;
    }
    body_->activate(true);
}

void Rigidbody::Turn(const Vec3& torque, ForceMode mode) {
    if (!Finite(torque) || isKinematic_ || !body_) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // The inverse of the inverse inertia is the inertia itself: about an axis with inertia
            // 0.1, an angular acceleration of 5 becomes a torque of 0.5.
            body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body_->applyTorqueImpulse(body_->getInvInertiaTensorWorld().inverse() * t);
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    Push(force, nullptr, mode);
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) {
    Push(transform().TransformDirection(force), nullptr, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (!Finite(worldPoint)) return;
    Push(force, &worldPoint, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    Turn(torque, mode);
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
    Turn(transform().TransformDirection(torque), mode);
}

// Adds spin cross arm to the linear velocity: at (1, 0, 0) with a spin of (0, 2, 0), a point one
// metre along z moves at (3, 0, 0). Without a body the pending spin is left out.
Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    if (!body_) return pendingVelocity_;
    return ToVec3(
        body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

bool Rigidbody::IsSleeping() const {
    return body_ && !isKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

// Clearing the velocities keeps the body from resuming its old motion when it is woken.
void Rigidbody::Sleep() {
    if (!body_ || isKinematic_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (body_ && !isKinematic_) body_->activate(true);
}

}  // namespace engine
