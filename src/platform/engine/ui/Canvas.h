#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

// The root of a screen of UI. Widgets below it are laid out in canvas units on a reference
// screen of 1280x720; the canvas scales that to the real screen, blending between matching the
// screen's width and its height so that a phone held sideways and a desktop window both show
// the whole layout. The canvas's own rect covers the whole screen in canvas units.
class Canvas : public Component {
public:
    static constexpr Vec2 kReferenceSize{1280.0f, 720.0f};

    Vec2 referenceSize = kReferenceSize;
    // 0 scales by width, 1 by height, between blends the two (in log space, so 0.5 treats a
    // screen twice as wide and half as tall as the reference at the reference scale).
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in ascending order; the higher one is on top and gets the pointer first.
    int sortOrder = 0;

    // Screen pixels per canvas unit, for the screen the world's UiSystem reports (the
    // reference size when there is none).
    float scale() const;
    // The screen in canvas units.
    Vec2 size() const;
    Rect rect() const { return Rect{Vec2{0.0f}, size()}; }
    Vec2 screenSize() const;

    Vec2 CanvasToScreen(Vec2 p) const { return p * scale(); }
    Vec2 ScreenToCanvas(Vec2 p) const { return p / scale(); }
};

}  // namespace engine
