/*
 * Translates surface patterns to and from their data-file names through one shared table, where a
 * pattern's enum value is its index.
 */
#include "platform/engine/render/SurfacePattern.h"

#include <array>

namespace engine {

namespace {
// Entries must keep the enumerators' order, because both lookups cast between index and enum.
constexpr std::array<std::string_view, kSurfacePatternCount> kNames = {
    "none", "brick",   "plaster", "concrete", "asphalt", "corrugated", "rust", "glass",   "wood",
    "sand", "foliage", "hull",    "deck",     "shutter", "grass",      "dirt", "sandbag",
};
}  // namespace

std::string_view SurfacePatternName(SurfacePattern pattern) {
    const auto i = static_cast<std::size_t>(pattern);
    return i < kNames.size() ? kNames[i] : "none";
}

std::optional<SurfacePattern> SurfacePatternNamed(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<SurfacePattern>(i);
    return std::nullopt;
}

}  // namespace engine
