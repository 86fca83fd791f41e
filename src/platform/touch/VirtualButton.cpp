/*
 * Tracks the pointers on the button and holds its control, with the widget's address as source,
 * while that set is not empty.
 */
#include "platform/touch/VirtualButton.h"

#include "platform/engine/World.h"
#include "platform/touch/Controls.h"

namespace touch {
void VirtualButton::Update() {
    const Controls* c = Controls::Of(world());
    // held() lights the face at once; the control itself reads as held only after the next
    // BeginFrame.
    ShowPressed(held() || (c != nullptr && c->GetButton(control)));
}

void VirtualButton::ShowPressed(bool pressed) {
    looksPressed_ = pressed;
    if (engine::Graphic* g = face.Get()) g->color = pressed ? pressedColour : normalColour;
}

// Lets go without invoking onPointerUp. With the set cleared, a late up for one of these pointers
// returns early in Lift.
void VirtualButton::OnDisable() {
    ShowPressed(false);
    pointers_.clear();
    if (Controls* c = Controls::Of(world())) c->ReleaseSource(Controls::SourceOf(this));
}

void VirtualButton::OnPointerDown(const engine::PointerEvent& e) {
    const bool first = pointers_.empty();
    pointers_.insert(e.pointerId);
    if (Controls* c = Controls::Of(world()))
        c->SetButtonHeld(control, Controls::SourceOf(this), true);
    ShowPressed(true);
    if (first) onPointerDown.Invoke(*this);
}

void VirtualButton::Lift(int pointerId) {
    if (pointers_.erase(pointerId) == 0 || !pointers_.empty()) return;
    if (Controls* c = Controls::Of(world()))
        c->SetButtonHeld(control, Controls::SourceOf(this), false);
    onPointerUp.Invoke(*this);
}

}  // namespace touch
