#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/shooter/EnemyType.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace shooter {

// What a scene says about one enemy.
struct EnemySpec {
    EnemyType type;
    engine::Vec3 position{0.0f};  // the feet
    float yaw = 0.0f;             // degrees the post faces, 0 along +Z
    float hitPoints = 100.0f;
    std::vector<engine::Vec3> patrol;  // walked in turn; empty stands at the post
    std::vector<engine::Vec3> cover;   // places he may fight from once alerted
    std::string name;                  // empty: "Enemy <type>"
};

// Builds an enemy soldier, inside a build scope of its own, under parent when given:
//   root (layer enemy, tag "Enemy"): EnemyAI, EnemyHealth, NavAgent, BodyRemover (off until he
//     dies), a slim CharacterController that walks him, an AudioSource for his voice
//     "Hips", "Chest", "NeckHead", "LeftArm", "RightArm", "LeftLeg", "RightLeg": the body
//       parts, each a collider on the enemy layer with a kinematic body, joined as a ragdoll
//     "Gun" with "Muzzle" (EnemyAttack, its flash and sound)
// The parts stand out of the walking capsule, so a shot strikes the part it aims at. What the
// player sees is the type's soldier (SoldierModel) over the parts, posed by a SoldierAnimator
// on root; its pieces have no colliders.
engine::GameObject* BuildEnemy(engine::World& world, const EnemySpec& spec,
                               engine::Transform* parent = nullptr);

}  // namespace shooter
