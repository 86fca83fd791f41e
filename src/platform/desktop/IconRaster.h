#pragma once

#include <vector>

#include "platform/desktop/Image.h"
#include "platform/engine/ui/IconArt.h"

namespace desktop {

// Paints an icon's shapes into a square RGBA picture, top row first, each pixel sampled 4x4
// times so edges are smooth at any size the UI shows it. Each icon is painted once per size
// and kept by the renderer's texture cache.
class IconRaster {
public:
    static Image Paint(const std::vector<engine::IconShape>& shapes, int size);
};

}  // namespace desktop
