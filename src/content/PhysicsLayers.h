#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace content {

// The physics layers the scenes use. Casts select what they hit by layer mask, so each layer
// groups things that shots, the player and the enemies treat alike:
//   0  world         ground, buildings, walls, vehicles: stop shots and characters
//   2  ignoreRaycast markers, banners and triggers that shots pass through
//   4  water         stops characters' fall, swallows bullets with a splash
//   8  props         explosive barrels and other loose things a shot can set off
//   9  blocker       a mission's blocking objects: keep the player in, stop shots
//   10 player        the player's own capsule
//   13 enemy         every enemy collider (shots, damage and the bullet camera rely on it)
namespace layers {
inline constexpr int kWorld = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kWater = 4;
inline constexpr int kProps = 8;
inline constexpr int kBlocker = 9;
inline constexpr int kPlayer = 10;
inline constexpr int kEnemy = 13;
inline constexpr int kCount = 32;

struct NamedLayer {
    std::string_view name;
    int layer;
};
inline constexpr std::array<NamedLayer, 7> kNamed = {{
    {"world", kWorld},
    {"ignoreRaycast", kIgnoreRaycast},
    {"water", kWater},
    {"props", kProps},
    {"blocker", kBlocker},
    {"player", kPlayer},
    {"enemy", kEnemy},
}};

inline std::optional<int> Named(std::string_view name) {
    for (const NamedLayer& n : kNamed)
        if (n.name == name) return n.layer;
    return std::nullopt;
}
}  // namespace layers

}  // namespace content
