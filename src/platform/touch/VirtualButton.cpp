#include "platform/touch/VirtualButton.h"

#include "platform/engine/World.h"
#include "platform/touch/Controls.h"

namespace touch {
namespace {
std::uint64_t SourceOf(const void* widget) {
    return reinterpret_cast<std::uintptr_t>(widget);
}
}  // namespace

void VirtualButton::OnDisable() {
    pointers_.clear();
    if (Controls* c = Controls::Of(world())) c->ReleaseSource(SourceOf(this));
}

void VirtualButton::OnPointerDown(const engine::PointerEvent& e) {
    pointers_.insert(e.pointerId);
    if (Controls* c = Controls::Of(world())) c->SetButtonHeld(control, SourceOf(this), true);
}

void VirtualButton::Lift(int pointerId) {
    if (pointers_.erase(pointerId) == 0 || !pointers_.empty()) return;
    if (Controls* c = Controls::Of(world())) c->SetButtonHeld(control, SourceOf(this), false);
}

}  // namespace touch
