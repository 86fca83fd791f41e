#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The surfaces the renderer can paint itself, from seeded noise and patterns, so that a map
// needs no image files: each is made once, mip-mapped, and repeated in world units.
enum class SurfacePattern {
    None,
    Brick,
    Plaster,
    Concrete,
    Asphalt,
    Corrugated,
    Rust,
    Glass,
    Wood,
    Sand,
    Foliage,
    Hull,
    Deck,
    Shutter,
    Grass,
    Dirt,
    Sandbag,
};
inline constexpr int kSurfacePatternCount = 17;

// The name a data file uses ("brick", "plaster", ...); "none" for None.
std::string_view SurfacePatternName(SurfacePattern pattern);
// The pattern of that name, or nothing for a name that is none of them.
std::optional<SurfacePattern> SurfacePatternNamed(std::string_view name);

}  // namespace engine
