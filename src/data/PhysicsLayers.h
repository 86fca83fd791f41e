#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/shooter/Layers.h"

namespace data {

// The physics layers by the names the data files use. The numbers and what each layer means are
// the shooter kit's (platform/shooter/Layers.h), so a map object and a kit object of the same
// kind always share a layer.
namespace layers {
using namespace shooter::layers;
inline constexpr int kCount = 32;

struct NamedLayer {
    std::string_view name;
    int layer;
};
inline constexpr std::array<NamedLayer, 10> kNamed = {{
    {"world", kWorld},
    {"breakable", kBreakable},
    {"ignoreRaycast", kIgnoreRaycast},
    {"water", kWater},
    {"props", kProps},
    {"blocker", kBlocker},
    {"player", kPlayer},
    {"pickups", kPickups},
    {"debris", kDebris},
    {"enemy", kEnemy},
}};

inline std::optional<int> Named(std::string_view name) {
    for (const NamedLayer& n : kNamed)
        if (n.name == name) return n.layer;
    return std::nullopt;
}
}  // namespace layers

}  // namespace data
