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
    // The corners' radius, in canvas units; never more than half the rect's shorter side. The
    // graphic is drawn with those corners rounded, and with HitShape::Rounded takes the pointer
    // only inside them.
    float cornerRadius = 0.0f;
    // Which corners are rounded (kTopLeft | kTopRight | ...): the parts of a card stacked from
    // a head and a foot round only the card's outer corners.
    static constexpr unsigned kTopLeft = 1, kTopRight = 2, kBottomRight = 4, kBottomLeft = 8;
    static constexpr unsigned kAllCorners = 15;
    unsigned roundedCorners = kAllCorners;
    // The rounded corners are those of the parent's rect, not of the graphic's own: a light
    // band along a rounded button's top edge, or a bar's fill, keeps inside the outline of the
    // face it lies on instead of standing out past its corners.
    bool parentCorners = false;
    // Above 0, only a frame this wide (canvas units) along the inside of the rounded outline
    // is drawn: a mark around a card that follows the card's corners.
    float outline = 0.0f;

    // The object's rect, or nullptr when it has none (then it is neither drawn nor hit).
    RectTransform* rectTransform() const;

    // Whether a screen point lies inside the graphic's shape when it is drawn in screenRect,
    // at canvasScale screen pixels per canvas unit. The rect's edges count as a rect's do:
    // the top-left edges in, the bottom-right ones out.
    bool Hits(const Rect& screenRect, float canvasScale, Vec2 point) const;
};

}  // namespace engine
