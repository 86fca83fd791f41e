#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/render/PartModel.h"

namespace shooter {

// What a soldier wears on his head.
enum class Headgear { Helmet, Cap, Boonie };

// How a kind of soldier looks: headgear, vest and the gun he carries (its solids in the gun's
// own axes, the muzzle at the front). The uniform colour is the type's own colour; the
// defaults dress a rifleman.
struct SoldierLook {
    Headgear headgear = Headgear::Helmet;
    engine::Vec4 headgearColor{0.3f, 0.34f, 0.22f, 1.0f};
    engine::Vec4 vestColor{0.22f, 0.25f, 0.17f, 1.0f};
    engine::Vec4 skinColor{0.78f, 0.6f, 0.47f, 1.0f};
    bool backpack = false;
    bool heavyArmour = false;            // shoulder guards, a thicker vest, a visor
    std::vector<engine::ModelPart> gun;  // empty: a plain rifle
};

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
    SoldierLook look;
};

}  // namespace shooter
