/*
 * Finds a graphic's rect and tests a pointer against its shape. The plain rect test comes first
 * and settles the edges. The shape tests after it can only take area away.
 */
#include "platform/engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::Hits(const Rect& screenRect, float canvasScale, Vec2 point) const {
    if (!screenRect.Contains(point)) return false;
    const Vec2 half = screenRect.size * 0.5f;
    // Measured from the centre, so each shape is one test on one quarter of the rect.
    const Vec2 fromCentre = point - screenRect.center();
    const Vec2 d = glm::abs(fromCentre);
    switch (hitShape) {
        case HitShape::Rect:
            return true;
        case HitShape::Round: {
            // Distances become shares of the half-axes: in a 100 by 50 rect, a point 30 right and
            // 20 below the centre gives 0.6 and 0.8, whose squares sum to 1, still a hit.
            const Vec2 n = d / half;
            return n.x * n.x + n.y * n.y <= 1.0f;
        }
        case HitShape::Rounded: {
            const float scale =
                std::isfinite(canvasScale) && canvasScale > 0.0f ? canvasScale : 0.0f;
            const float wanted = std::isfinite(cornerRadius) ? cornerRadius * scale : 0.0f;
            const unsigned corner = fromCentre.y < 0.0f
                                        ? (fromCentre.x < 0.0f ? kTopLeft : kTopRight)
                                        : (fromCentre.x < 0.0f ? kBottomLeft : kBottomRight);
            if ((roundedCorners & corner) == 0) return true;
            const float r = std::clamp(wanted, 0.0f, std::min(half.x, half.y));
            // Outside the corner squares the rect's edge holds; inside one, the corner's arc.
            const Vec2 intoCorner = d - (half - Vec2{r});
            if (intoCorner.x <= 0.0f || intoCorner.y <= 0.0f) return true;
            return intoCorner.x * intoCorner.x + intoCorner.y * intoCorner.y <= r * r;
        }
    }
    return true;
}

}  // namespace engine
