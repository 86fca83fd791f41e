/*
 * Turns one finger's offset from an origin into a stick push and moves the knob to match.
 * OnPointerDown claims the pointer and sets the origin, Push sends each new position to Controls,
 * and Let undoes it all on lift, cancel or disable. With no finger down, Update places the knob
 * from the latched control instead.
 */
#include "platform/touch/VirtualStick.h"

#include "platform/engine/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/touch/Controls.h"

namespace touch {
void VirtualStick::Update() {
    const Controls* c = Controls::Of(world());
    const engine::Vec2 push = c != nullptr ? c->Stick(control) : value_;
    // Under a finger the knob is where Push put it; otherwise it shows the other sources.
    if (pointer_ < 0)
        if (engine::RectTransform* k = knob.Get())
            k->anchoredPosition = engine::Vec2{push.x, -push.y} * radius;
    if (engine::Graphic* g = knobFace.Get())
        g->color = pointer_ >= 0 || glm::length(push) > 0.0f ? knobHeldColour : knobColour;
}

void VirtualStick::OnDisable() {
    Let();
}

void VirtualStick::OnPointerDown(const engine::PointerEvent& e) {
    if (pointer_ >= 0) return;  // already driven by another finger
    const engine::RectTransform* area = GetComponent<engine::RectTransform>();
    if (area == nullptr) return;
    pointer_ = e.pointerId;
    // A floating stick is centred where the finger lands, so it starts at zero; a fixed one pushes
    // at once if touched off centre.
    origin_ = floating ? e.position : area->screenRect().center();
    Push(e.position);
}

void VirtualStick::OnPointerDrag(const engine::PointerEvent& e) {
    if (e.pointerId == pointer_) Push(e.position);
}

void VirtualStick::OnPointerUp(const engine::PointerEvent& e) {
    if (e.pointerId == pointer_) Let();
}

void VirtualStick::OnPointerCancel(int pointerId) {
    if (pointerId == pointer_) Let();
}

void VirtualStick::Push(engine::Vec2 position) {
    const engine::RectTransform* area = GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = area != nullptr ? area->canvas() : nullptr;
    // Positions are in screen pixels but radius is in canvas units. With radius 50 and scale 2 the
    // full throw is 100 pixels, so a 60 pixel drag gives 0.6 and puts the knob at 30.
    const float pixels = radius * (canvas != nullptr ? canvas->scale() : 1.0f);
    if (pixels <= 0.0f) return;
    engine::Vec2 offset = (position - origin_) / pixels;
    const float length = glm::length(offset);
    if (length > 1.0f) offset /= length;
    // Controls want y up, while the knob keeps the unflipped offset.
    value_ = engine::Vec2{offset.x, -offset.y};
    if (engine::RectTransform* k = knob.Get()) k->anchoredPosition = offset * radius;
    if (Controls* c = Controls::Of(world())) c->SetStick(control, Controls::SourceOf(this), value_);
}

void VirtualStick::Let() {
    pointer_ = -1;
    value_ = engine::Vec2{0.0f};
    if (engine::RectTransform* k = knob.Get()) k->anchoredPosition = engine::Vec2{0.0f};
    if (engine::Graphic* g = knobFace.Get()) g->color = knobColour;
    // value_ is zero by now, so SetStick erases this widget's push.
    if (Controls* c = Controls::Of(world())) c->SetStick(control, Controls::SourceOf(this), value_);
}

}  // namespace touch
