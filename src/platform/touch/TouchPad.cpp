/*
 * Adds the drag of the first finger down to a pad control, with y flipped to point up, ignoring
 * other pointers until it lifts.
 */
#include "platform/touch/TouchPad.h"

#include "platform/engine/World.h"
#include "platform/touch/Controls.h"

namespace touch {

void TouchPad::OnPointerDown(const engine::PointerEvent& e) {
    if (pointer_ < 0) pointer_ = e.pointerId;
}

void TouchPad::OnPointerDrag(const engine::PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    if (Controls* c = Controls::Of(world()))
        c->AddPadDelta(control, engine::Vec2{e.delta.x, -e.delta.y});
}

}  // namespace touch
