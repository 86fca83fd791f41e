/*
 * Turns anchors, pivot and sizes into rectangles. Resolve climbs the parents up to a canvas or a
 * parent that is no widget, then places each widget on the way back, PlaceIn giving its rect and
 * ChildFrame the frame for the next one down. Nothing is cached, so a query sees the current
 * fields but repeats the climb.
 */
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotPoint;
}

void RectTransform::Stretch(Vec2 insetMin, Vec2 insetMax) {
    anchorMin = Vec2{0.0f};
    anchorMax = Vec2{1.0f};
    pivot = Vec2{0.5f};
    // In a 200 by 100 parent, insets (10,20) and (30,40) give position (-10,-10) and sizeDelta
    // (-40,-60): a 160 by 40 rect whose corner is at (10,20).
    anchoredPosition = (insetMin - insetMax) * 0.5f;
    sizeDelta = -(insetMin + insetMax);
}

RectTransform::Frame RectTransform::ReferenceFrame() {
    return Frame{Vec2{0.0f}, Vec2{1.0f}, Rect{Vec2{0.0f}, Canvas::kReferenceSize}};
}

RectTransform::Frame RectTransform::PlaceIn(const Frame& parent) const {
    // A canvas is the root of its layout: it covers the screen whatever its own fields say.
    if (const Canvas* c = GetComponent<Canvas>()) return Frame{Vec2{0.0f}, Vec2{1.0f}, c->rect()};
    const Vec2 anchorLo = parent.rect.min + parent.rect.size * anchorMin;
    const Vec2 anchorHi = parent.rect.min + parent.rect.size * anchorMax;
    // Equal anchors cancel out here, leaving sizeDelta as the whole size.
    const Vec2 size = anchorHi - anchorLo + sizeDelta;
    const Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
    return Frame{parent.offset, parent.scale, Rect{pivotAt - size * pivot, size}};
}

RectTransform::Frame RectTransform::ChildFrame(const Frame& placed) const {
    // Children anchor to this rect as it is before this widget's scale, which then applies to
    // them about this widget's pivot.
    const Vec2 pivotAt = placed.rect.min + placed.rect.size * pivot;
    const Vec2 s{transform().localScale()};
    // The offset keeps the pivot still while the rest scales: with the pivot at 100 and scale 0.5
    // it is 50, so 100 stays at 100 and 0 moves to 50.
    return Frame{placed.offset + placed.scale * (pivotAt - pivotAt * s), placed.scale * s,
                 placed.rect};
}

Rect RectTransform::CanvasRectOf(const Frame& f) const {
    const Vec2 s{transform().localScale()};
    const Vec2 pivotAt = f.rect.min + f.rect.size * pivot;
    const Vec2 min = pivotAt + (f.rect.min - pivotAt) * s;
    Rect r{f.offset + f.scale * min, f.rect.size * s * f.scale};
    // A negative scale mirrors the widget; its rect is still the same area.
    for (int i = 0; i < 2; ++i) {
        if (r.size[i] < 0.0f) {
            // The far edge becomes the corner: min 100 with size -100 turns into min 0 with size
            // 100.
            r.min[i] += r.size[i];
            r.size[i] = -r.size[i];
        }
    }
    return r;
}

RectTransform::Frame RectTransform::Resolve() const {
    // Stays in use for a canvas, a root object, or a parent without a RectTransform, even if
    // widgets lie further up.
    Frame parent = ReferenceFrame();
    const Transform* up = transform().parent();
    if (GetComponent<Canvas>() == nullptr && up != nullptr)
        if (const RectTransform* p = up->gameObject().GetComponent<RectTransform>())
            parent = p->ChildFrame(p->Resolve());
    return PlaceIn(parent);
}

Rect RectTransform::localRect() const {
    return Resolve().rect;
}

Rect RectTransform::canvasRect() const {
    return CanvasRectOf(Resolve());
}

Rect RectTransform::screenRect() const {
    const Rect r = canvasRect();
    const Canvas* c = canvas();
    const float s = c != nullptr ? c->scale() : 1.0f;
    return Rect{r.min * s, r.size * s};
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>(true);
}

}  // namespace engine
