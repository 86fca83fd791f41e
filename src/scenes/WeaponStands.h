#pragma once

#include <array>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {
class World;
}
namespace data {
class WeaponTable;
}

namespace scenes {

// The weapons' object names by weapon number 1..10, as the weapon file names them.
inline constexpr const char* kWeaponObjectNames[10] = {
    "MP5", "AK47", "M4", "C46", "MK16", "AS50", "Sniper32A", "KSR-29", "Dragunov", "MSR"};

// A stand for a menu weapon window: the ten weapons' models (from the weapon file's blocks)
// under a child "models", each scaled to a length of one so that a menu::WeaponShowcase sizes
// every weapon to its window alike. models[i] is weapon i + 1, all hidden; the screen shows the
// one it wants.
engine::GameObject* BuildWeaponStand(engine::World& world, const data::WeaponTable& weapons,
                                     engine::GameObject* parent, const std::string& name,
                                     std::array<engine::Ref<engine::GameObject>, 10>& models);

}  // namespace scenes
