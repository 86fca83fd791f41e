#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/render/SurfacePattern.h"

namespace engine {

// Paints the pixels of a surface pattern from seeded, tiling noise: the same pattern and seed
// give the same pixels on every machine, and the left edge continues the right one (and the
// bottom the top), so the texture repeats without seams.
//
// RGB is the surface's detail; alpha says how much of the material's own colour shows
// through it. A brick face has alpha 1 (it takes the map's brick red) while its mortar has
// alpha 0 and keeps its own grey: one brick texture serves every brick colour of a map.
struct SurfacePixels {
    int size = 0;                    // width and height
    std::vector<std::uint8_t> rgba;  // size * size * 4, row 0 at the bottom
};

class SurfacePainter {
public:
    static constexpr int kSize = 256;

    static SurfacePixels Paint(SurfacePattern pattern, std::uint32_t seed = 1, int size = kSize);
    // How many metres one repeat of the pattern covers when a map does not say: bricks brick
    // sized, planks plank sized.
    static float NaturalSize(SurfacePattern pattern);
};

}  // namespace engine
