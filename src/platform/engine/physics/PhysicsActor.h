#pragma once

#include <cstdint>

class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// One Bullet collision object of a PhysicsWorld, as the world keeps it: either a collider
// standing alone (static geometry, a trigger, a mesh, a character's capsule) or a rigid body
// carrying the colliders below it. Bullet objects point back at their actor.
struct PhysicsActor {
    btCollisionObject* object = nullptr;
    Transform* transform = nullptr;
    Collider* collider = nullptr;  // the collider standing alone
    Rigidbody* body = nullptr;     // or the rigid body
    std::uint32_t syncedVersion = 0;
    std::uint64_t order = 0;  // when it was added to Bullet: actors are kept in step in this order
    int syncedLayer = 0;
    bool inWorld = false;
    bool movable = false;  // a body, a character, or a trigger riding on a body
    bool dynamic = false;  // a body moved by the simulation
};

}  // namespace engine
