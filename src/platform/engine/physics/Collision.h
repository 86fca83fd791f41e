#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, as seen by the receiver of the event.
struct ContactPoint {
    Vec3 point{0.0f};
    // Points out of the other collider, towards this one.
    Vec3 normal{0.0f};
    // Negative while the two overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter, OnCollisionStay and OnCollisionExit receive: the other side of the
// contact. Contacts are empty on exit. Pointers are valid for the duration of the call.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if it has one
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
    std::vector<ContactPoint> contacts;
    // Velocity of the other side relative to this one at the first contact.
    Vec3 relativeVelocity{0.0f};
    // Total impulse the solver applied between the two this step.
    Vec3 impulse{0.0f};
};

}  // namespace engine
