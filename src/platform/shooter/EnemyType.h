#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace shooter {

// The tuning of one kind of enemy soldier, from the game's data: how far and how wide he
// sees, how well and how hard he shoots, and how he moves. The defaults are a rifleman's.
struct EnemyType {
    std::string name = "rifleman";
    float sightRange = 60.0f;    // metres he sees the player at
    float fieldOfView = 140.0f;  // degrees; once alerted he sees all round
    float accuracy = 0.35f;      // chance that one shot hits, 0..1
    float damagePerShot = 8.0f;
    float fireInterval = 1.2f;  // seconds between shots
    float reactionTime = 0.6f;  // seconds from first sight to the first shot
    float turnSpeed = 180.0f;   // degrees per second
    float walkSpeed = 1.6f;
    float runSpeed = 3.5f;
    engine::Vec4 color{0.35f, 0.4f, 0.25f, 1.0f};  // uniform colour
    std::string fireSound = "rifleShot";           // the generated sound of his shots
};

}  // namespace shooter
