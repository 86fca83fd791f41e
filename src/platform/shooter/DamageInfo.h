#pragma once

#include "platform/engine/Math.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace shooter {

// One hit, as every damageable thing receives it: how much, from where and whom, and what it
// may push. `attacker` and `hitBody` are only valid during the call that receives them.
struct DamageInfo {
    float amount = 0.0f;
    engine::Vec3 direction{0.0f};         // the way the hit travelled
    engine::Vec3 attackerPosition{0.0f};  // where it came from
    engine::Transform* attacker = nullptr;
    bool fromPlayer = false;
    bool explosion = false;
    engine::Rigidbody* hitBody = nullptr;  // the body part struck, if one was
    float bodyForce = 0.0f;                // how hard that body is pushed
};

}  // namespace shooter
