#pragma once

#include "platform/engine/physics/Layers.h"

namespace shooter {

// The physics layers the kit puts its objects on and casts against. The numbers are the ones
// the map data uses, so a kit object and a map object of the same kind share a layer:
//   0  world         ground, buildings, walls: stop shots, characters and grenades
//   1  breakable     glass and crates that a shot breaks
//   2  ignoreRaycast trigger volumes (water, ladders) that shots pass through
//   4  water         water surfaces
//   8  props         explosive barrels, mines and other loose things a shot can set off
//   9  blocker       a mission's blocking objects: keep the player in, stop shots
//   10 player        the player's own capsule
//   11 pickups       weapon pickups and other items lying about
//   12 debris        spent cases, bullet marks and fragments: touch only the world
//   13 enemy         every enemy collider (shots, damage and the bullet camera rely on it)
//   14 weaponView    the weapon in the player's hands: drawn by the weapon camera alone
namespace layers {
inline constexpr int kWorld = 0;
inline constexpr int kBreakable = 1;
inline constexpr int kIgnoreRaycast = engine::kIgnoreRaycastLayer;
inline constexpr int kWater = 4;
inline constexpr int kProps = 8;
inline constexpr int kBlocker = 9;
inline constexpr int kPlayer = 10;
inline constexpr int kPickups = 11;
inline constexpr int kDebris = 12;
inline constexpr int kEnemy = 13;
inline constexpr int kWeaponView = 14;

// What an enemy's eyes and shots are stopped by: solid scenery and the player.
inline constexpr engine::LayerMask kSightBlockers =
    engine::LayerBit(kWorld) | engine::LayerBit(kBreakable) | engine::LayerBit(kBlocker);
// What the player's shots strike.
inline constexpr engine::LayerMask kPlayerShots =
    engine::LayerBit(kWorld) | engine::LayerBit(kBreakable) | engine::LayerBit(kWater) |
    engine::LayerBit(kProps) | engine::LayerBit(kBlocker) | engine::LayerBit(kEnemy);
// What shelters a damageable thing from an explosion.
inline constexpr engine::LayerMask kExplosionCover = kSightBlockers;
}  // namespace layers

}  // namespace shooter
