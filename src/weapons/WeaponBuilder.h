#pragma once

#include <vector>

#include "data/WeaponTable.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace weapons {

class WeaponBehavior;

// The weapons a player carries into a mission, as built by ArmPlayer.
struct Arsenal {
    std::vector<WeaponBehavior*> guns;  // in the weapon manager's order
    WeaponBehavior* grenade = nullptr;
    int primaryIndex = -1;  // manager list positions of the equipped guns
    int secondaryIndex = -1;
};

// Builds one weapon from its data under the weapon holder: the object named after the weapon
// with its WeaponBehavior, a sprint pivot with the "RifleSprinting" clip, the model of shapes
// with its "Ready", "Fire", "Reload", "Melee" and "Pull" clips, the muzzle flash quad and its
// light, the shell ejection point and the final-shot bullet's spawner. projectileEntry and
// shellEntry are the scene pool's entries for thrown grenades and spent cases.
engine::GameObject* BuildWeapon(engine::World& world, engine::Transform& holder,
                                const data::WeaponSpec& spec, int projectileEntry, int shellEntry);

// Arms a player made by shooter::BuildPlayer with every weapon of the table: the guns in the
// weapon manager's list by weapon number (only `primary` and `secondary`, weapon numbers 1..5
// and 6..10, carried; the primary drawn first; a number outside its class carries the class's
// starting gun, 1 or 6, with a warning), then the grenade as the manager's grenade weapon. Adds the
// camera's clips, the scene's object pool entries and its shot effects when missing.
Arsenal ArmPlayer(engine::World& world, engine::GameObject& player, const data::WeaponTable& table,
                  int primary, int secondary);

}  // namespace weapons
