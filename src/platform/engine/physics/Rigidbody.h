#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/physics/PhysicsActor.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

// How AddForce and its kin apply a vector: a force over the next step (scaled by mass), an
// acceleration over the next step, or at once as an impulse or a change of velocity.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Puts its object under the physics simulation. Dynamic bodies are moved by gravity, forces
// and contacts, and write their pose to the transform after each step; kinematic bodies
// follow their transform and push dynamic bodies out of the way. Moving the transform of a
// dynamic body teleports it. The body's shape is made of the colliders on its object and on
// child objects without a body of their own; its centre of mass is its object's origin.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);  // refused with a message unless positive and finite
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    // Switching to dynamic starts the body at rest.
    void SetIsKinematic(bool kinematic);
    // Linear and angular drag: the fraction of velocity lost per second.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Radians per second; spin beyond it is cut back after each step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float max);
    // No rotation from contacts or torques.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vec3& w);
    Vec3 position() const;
    Quat rotation() const;
    // Moves the body to a pose: a kinematic body is swept there in the next step (pushing
    // what is in the way), a dynamic one is placed there.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    // Ignored on kinematic bodies.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // The velocity of the body at a world point (linear plus spin).
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    // A body at rest for a while sleeps until something touches it or it is woken.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    // A world-space impulse and torque impulse, after the mode has been applied.
    void Push(const Vec3& force, const Vec3* worldPoint, ForceMode mode);
    void Turn(const Vec3& torque, ForceMode mode);
    void ApplyMassAndMode();

    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> empty_;  // the shape of a body without colliders
    std::vector<Collider*> parts_;             // child i of compound_
    PhysicsActor actor_;
    // Pose and velocities set before the body joined the world.
    Vec3 pendingVelocity_{0.0f};
    Vec3 pendingAngularVelocity_{0.0f};
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    bool partsDirty_ = true;
    bool direct_ = false;  // the one part's shape is the body's shape, without a compound
};

}  // namespace engine
