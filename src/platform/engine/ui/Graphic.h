#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

class RectTransform;

// The part of its rect a graphic takes the pointer in. A finger expects a round button to
// answer where the button is drawn, not in the empty corners of the square around it.
enum class HitShape {
    Rect,     // the whole rect
    Round,    // the ellipse the rect bounds (a circle in a square rect)
    Rounded,  // the rect with its corners rounded by the graphic's cornerRadius
};

// Something the UI draws in its object's rect: the base of images and labels. A graphic that
// is a raycast target takes the pointer where it is drawn, for its own object's handler or the
// nearest one above it (a label on a button presses the button); one that is not lets the
// pointer through to what lies below.
class Graphic : public Component {
public:
    Vec4 color{1.0f};
    bool raycastTarget = true;
    HitShape hitShape = HitShape::Rect;
    // The corners' radius for HitShape::Rounded, in canvas units; never more than half the
    // rect's shorter side.
    float cornerRadius = 0.0f;

    // The object's rect, or nullptr when it has none (then it is neither drawn nor hit).
    RectTransform* rectTransform() const;

    // Whether a screen point lies inside the graphic's shape when it is drawn in screenRect,
    // at canvasScale screen pixels per canvas unit. The rect's edges count as a rect's do:
    // the top-left edges in, the bottom-right ones out.
    bool Hits(const Rect& screenRect, float canvasScale, Vec2 point) const;
};

}  // namespace engine
