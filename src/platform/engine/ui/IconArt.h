#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/Icon.h"

namespace engine {

// One piece of a drawn icon, in a unit square (0,0 top-left, 1,1 bottom-right) that the front
// end maps onto the image's rect. Polygons are convex, so a triangle fan draws them; colours
// are multiplied by the image's colour.
struct IconShape {
    enum class Kind {
        Circle,   // filled disc at points[0] with radius
        Ring,     // band of width inside radius around points[0], from startDegrees to
                  // endDegrees (clockwise from the top)
        Polygon,  // filled convex polygon through points
        Line,     // segment points[0]..points[1] of the given width
        // The whole square's edges shaded inwards: the full colour at the rim, falling with
        // the square of the depth to nothing `width` in from the nearest edge. A ramp, not a
        // solid: it takes no points.
        EdgeShade,
    };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;
    float radius = 0.0f;
    float width = 0.0f;
    float startDegrees = 0.0f;
    float endDegrees = 360.0f;
    Vec4 color{1.0f};
};

// The shapes of an icon, back to front; empty for Icon::None. Every icon is built from the
// same few primitives so any renderer (the desktop's GL, a test's rasteriser) can draw them.
// Solids cover a point or not; the edge shade covers it by a share, which scales its alpha.
const std::vector<IconShape>& IconArt(Icon icon);

}  // namespace engine
