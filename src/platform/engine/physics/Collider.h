#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/physics/PhysicsActor.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// The physical shape of a game object. A collider belongs to the nearest enabled Rigidbody on
// its object or above it and moves with that body; without one it is fixed geometry that
// follows its transform whenever the transform is moved. Triggers, mesh colliders and
// character controllers always stand alone: they never push anything, a trigger reports
// overlaps instead of colliding. The collider's layer is its object's layer.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Surface response, combined by multiplication (friction) and maximum (bounciness).
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this collider moves with, or nullptr.
    Rigidbody* attachedRigidbody() const;
    int layer() const;

    // Whether a world point lies inside the shape. Rays starting inside a collider do not
    // report it.
    virtual bool ContainsPoint(const Vec3& worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider();
    // Bullet's shape for the given world scale, centred on the collider's centre in its
    // object's axes. Null when the collider cannot make one (an empty mesh).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const = 0;
    // The shape's centre in the object's own axes.
    virtual Vec3 ShapeCenter() const { return Vec3{0.0f}; }
    // Whether the collider may join a rigid body's compound shape.
    virtual bool CanJoinBody() const { return !isTrigger_; }
    // Whether the collider's frame ignores its object's rotation (a character's upright capsule).
    virtual bool KeepsUpright() const { return false; }
    // Call after changing anything BuildShape reads.
    void ShapeChanged();
    // Takes the shape out of the simulation at once, for a change that frees what the old
    // shape reads; it is rebuilt before the next step or query.
    void DropShape();
    PhysicsWorld* physics() const { return physics_; }

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class CharacterController;
    friend class Rigidbody;

    PhysicsWorld* physics_ = nullptr;  // set while registered
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> standalone_;
    PhysicsActor actor_;  // used while standing alone
    Rigidbody* owner_ = nullptr;
    Vec3 builtScale_{0.0f};
    std::uint32_t id_ = 0;           // stable order key, given by the world on first use
    std::uint32_t partVersion_ = 0;  // transform version when last placed in its body
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    bool isTrigger_ = false;
    bool shapeDirty_ = true;
    bool placementDirty_ = true;
};

}  // namespace engine
