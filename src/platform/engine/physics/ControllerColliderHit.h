#pragma once

#include "platform/engine/Math.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What OnControllerColliderHit receives when a CharacterController's Move runs into something.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    // The direction of the move part that struck, and how far that part still had to go.
    Vec3 moveDirection{0.0f};
    float moveLength = 0.0f;
};

}  // namespace engine
