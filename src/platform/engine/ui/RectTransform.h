#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

class Canvas;

// Where a widget sits inside its parent's rect. The anchors are fractions of the parent's
// rect (0,0 its top-left corner, 1,1 its bottom-right); with equal anchors the widget keeps a
// fixed size, with spread anchors it stretches with its parent by sizeDelta more. The pivot
// (a fraction of the widget's own rect) is the point that anchoredPosition places, relative
// to the anchors, and the point the object's transform scale shrinks or grows the widget
// about. Positions and sizes are in canvas units; y grows downwards.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};

    // A fixed-size rect at an anchor point of its parent.
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint = Vec2{0.5f});
    // Fills the parent, inset by the given margins (left/top, right/bottom).
    void Stretch(Vec2 insetMin = Vec2{0.0f}, Vec2 insetMax = Vec2{0.0f});

    // The rect in its parent's frame, before this object's own scale.
    Rect localRect() const;
    // Resolved rects: in canvas units, and in screen pixels (what the front end draws).
    Rect canvasRect() const;
    Rect screenRect() const;
    // The canvas this widget is on: the nearest one among itself and its parents.
    Canvas* canvas() const;

    // A widget's placement: its rect in its parent's frame, and how that frame maps to the
    // canvas (canvas point = offset + scale * point). Walking a whole tree, pass each
    // widget's ChildFrame down instead of resolving every widget from the root again.
    struct Frame {
        Vec2 offset{0.0f};
        Vec2 scale{1.0f};
        Rect rect;
    };
    // Where this widget goes, given its parent's ChildFrame (or ReferenceFrame when the
    // parent is no widget).
    Frame PlaceIn(const Frame& parentChildFrame) const;
    // The frame this widget's children are laid out in.
    Frame ChildFrame(const Frame& placed) const;
    Rect CanvasRectOf(const Frame& placed) const;
    // The frame the children of a non-widget object lay out in: the reference screen.
    static Frame ReferenceFrame();

private:
    Frame Resolve() const;
};

}  // namespace engine
