#pragma once

#include "platform/engine/Math.h"

namespace engine {

// One pointer's event: a finger, the mouse, or automation. Positions are in screen pixels.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0.0f};
    Vec2 pressPosition{0.0f};  // where this pointer went down
    Vec2 delta{0.0f};          // movement since the pointer's previous event
};

// What a widget implements to take the pointer. The UiSystem gives the down to the topmost
// handler under the pointer; that handler then owns the pointer (drags and the up go to it,
// wherever the pointer is) until the pointer goes up or the handler's object is deactivated.
// A click follows an up that ends over the same handler.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // The pointer was taken away without an up: its handler's object went inactive, or the
    // window lost the pointer. Widgets that hold state per pointer let it go here.
    virtual void OnPointerCancel(int /*pointerId*/) {}
};

}  // namespace engine
