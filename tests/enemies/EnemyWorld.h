#pragma once

#include <vector>

#include "../missions/MissionWorld.h"
#include "enemies/CharacterDamage.h"
#include "enemies/HitZone.h"
#include "platform/engine/physics/Rigidbody.h"

namespace enemies_test {

namespace key = progress::key;

// The real mission scene with its enemies outfitted, and ways to reach them.
class EnemyWorld : public missions_test::MissionWorld {
public:
    explicit EnemyWorld(int mission = 2) {
        Store().SetInt(key::kPrimaryWeapon, 3);  // the M4 and a sniper rifle are equipped
        Store().SetInt(key::kSecondaryWeapon, 8);
        StartMission(mission);
        StepFrames(1);
    }
    std::vector<enemies::CharacterDamage*> Enemies() {
        return FindObjectsOfType<enemies::CharacterDamage>();
    }
    static enemies::HitZone* Zone(enemies::CharacterDamage& enemy, std::string_view part) {
        engine::Transform* t = enemy.transform().Find(part);
        return t ? t->gameObject().GetComponent<enemies::HitZone>() : nullptr;
    }
    // A hit from the player's eye, 20 units in front of the enemy.
    engine::Vec3 PlayerPosition(enemies::CharacterDamage& enemy) {
        return enemy.transform().position() + enemy.transform().forward() * 20.0f;
    }
    engine::Transform* Attacker() { return &Player().transform(); }
};

}  // namespace enemies_test
