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
    anchoredPosition = (insetMin - insetMax) * 0.5f;
    sizeDelta = -(insetMin + insetMax);
}

RectTransform::Frame RectTransform::Resolve() const {
    // A canvas is the root of its layout: it covers the screen whatever its own fields say.
    if (const Canvas* c = GetComponent<Canvas>()) return Frame{Vec2{0.0f}, Vec2{1.0f}, c->rect()};

    Frame parent{Vec2{0.0f}, Vec2{1.0f}, Rect{Vec2{0.0f}, Canvas::kReferenceSize}};
    const Transform* up = transform().parent();
    const RectTransform* parentRect =
        up != nullptr ? up->gameObject().GetComponent<RectTransform>() : nullptr;
    if (parentRect != nullptr) {
        Frame p = parentRect->Resolve();
        // The parent's rect, seen in its own (scaled) frame, is what this widget anchors to.
        const Vec2 pivotPoint = p.rect.min + p.rect.size * parentRect->pivot;
        const Vec2 s{parentRect->transform().localScale()};
        parent.offset = p.offset + p.scale * (pivotPoint - pivotPoint * s);
        parent.scale = p.scale * s;
        parent.rect = p.rect;
    }

    const Vec2 anchorLo = parent.rect.min + parent.rect.size * anchorMin;
    const Vec2 anchorHi = parent.rect.min + parent.rect.size * anchorMax;
    const Vec2 size = anchorHi - anchorLo + sizeDelta;
    const Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
    parent.rect = Rect{pivotAt - size * pivot, size};
    return parent;
}

Rect RectTransform::localRect() const {
    return Resolve().rect;
}

Rect RectTransform::canvasRect() const {
    const Frame f = Resolve();
    const Vec2 s{transform().localScale()};
    const Vec2 pivotAt = f.rect.min + f.rect.size * pivot;
    const Vec2 min = pivotAt + (f.rect.min - pivotAt) * s;
    Rect r{f.offset + f.scale * min, f.rect.size * s * f.scale};
    // A negative scale mirrors the widget; its rect is still the same area.
    for (int i = 0; i < 2; ++i) {
        if (r.size[i] < 0.0f) {
            r.min[i] += r.size[i];
            r.size[i] = -r.size[i];
        }
    }
    return r;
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
