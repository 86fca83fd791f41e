#include "platform/touch/VirtualButton.h"

#include "platform/engine/World.h"
#include "platform/touch/Controls.h"

namespace touch {
void VirtualButton::OnDisable() {
    pointers_.clear();
    if (Controls* c = Controls::Of(world())) c->ReleaseSource(Controls::SourceOf(this));
}

void VirtualButton::OnPointerDown(const engine::PointerEvent& e) {
    const bool first = pointers_.empty();
    pointers_.insert(e.pointerId);
    if (Controls* c = Controls::Of(world()))
        c->SetButtonHeld(control, Controls::SourceOf(this), true);
    if (first) onPointerDown.Invoke(*this);
}

void VirtualButton::Lift(int pointerId) {
    if (pointers_.erase(pointerId) == 0 || !pointers_.empty()) return;
    if (Controls* c = Controls::Of(world()))
        c->SetButtonHeld(control, Controls::SourceOf(this), false);
    onPointerUp.Invoke(*this);
}

}  // namespace touch
