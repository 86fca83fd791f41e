#pragma once

#include <memory>
#include <vector>

#include "data/HitZoneTable.h"
#include "platform/engine/audio/GeneratedSounds.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace enemies {

// What makes the kit's soldier a mission enemy.
// The sounds are built once here and shared by every enemy of the scene.
struct EnemyOutfit {
    data::HitZoneTable zones = data::HitZoneTable::Defaults();
    std::vector<float> level_hitPoints;  // indexed by level number
    std::shared_ptr<const engine::AudioClip> dieSound = engine::GeneratedSounds::DeathCry();
    std::shared_ptr<const engine::AudioClip> headShotSound =
        engine::GeneratedSounds::HeadShotSting();
    std::shared_ptr<const engine::AudioClip> headShotVoice =
        engine::GeneratedSounds::HeadShotVoice();
};

// Gives a freshly built enemy (before he wakes) the game's damage and death: CharacterDamage in
// place of the kit's own health, a hit zone on every body part, the head-shot marker, the
// indication arrow over him, and his gun as a pickup to drop.
void OutfitEnemy(engine::World& world, engine::GameObject& enemy, const EnemyOutfit& outfit);

// The dropped gun: it falls, and the player walking into it draws his rifle again.
engine::GameObject* BuildGunPickup(engine::World& world);

}  // namespace enemies
