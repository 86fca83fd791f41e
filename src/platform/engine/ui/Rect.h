#pragma once

#include "platform/engine/Math.h"

namespace engine {

// An axis-aligned rectangle in UI space: x to the right, y downwards, origin at the top-left
// corner, the way screens and pointer events count.
struct Rect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    // Edges are inside on the top-left and outside on the bottom-right, so two rects that
    // share an edge never both hold a point.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
