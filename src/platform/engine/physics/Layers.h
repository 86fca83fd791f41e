#pragma once

#include <cstdint>

namespace engine {

// Layer masks for physics queries: bit n selects objects on layer n (GameObject::layer()).
using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// Objects on this layer are left out of queries that use the default mask.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

constexpr LayerMask LayerBit(int layer) {
    return 1u << static_cast<unsigned>(layer & 31);
}

// Whether queries report trigger colliders.
enum class QueryTriggers { Ignore, Collide };

}  // namespace engine
