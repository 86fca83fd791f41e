#include "platform/engine/ui/Button.h"

#include "platform/engine/GameObject.h"

namespace engine {

void Button::SetInteractable(bool value) {
    interactable_ = value;
    if (!value) pressedBy_ = releasedBy_ = -1;
}

ButtonState Button::state() const {
    if (!interactable_) return ButtonState::Disabled;
    return pressed() ? ButtonState::Pressed : ButtonState::Normal;
}

Vec4 Button::tint() const {
    switch (state()) {
        case ButtonState::Pressed:
            return pressedColour ? TintTo(*pressedColour) : pressedTint;
        case ButtonState::Disabled:
            return disabledTint;
        case ButtonState::Normal:
            break;
    }
    return normalTint;
}

Vec4 Button::TintTo(Vec4 wanted) const {
    // The draw multiplies the graphic's own colour by the tint, so the tint that shows the
    // wanted colour is their ratio; a channel the graphic lacks cannot be lit and stays.
    const Graphic* g = graphic();
    if (g == nullptr) return pressedTint;
    Vec4 tint{1.0f};
    for (int c = 0; c < 4; ++c)
        if (g->color[c] > 1e-3f) tint[c] = wanted[c] / g->color[c];
    return tint;
}

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

bool Button::Click() {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    onClick.Invoke(*this);
    return true;
}

void Button::OnPointerDown(const PointerEvent& e) {
    if (interactable_) pressedBy_ = e.pointerId;
}

void Button::OnPointerUp(const PointerEvent& e) {
    releasedBy_ = pressedBy_ == e.pointerId ? e.pointerId : -1;
    if (pressedBy_ == e.pointerId) pressedBy_ = -1;
}

void Button::OnPointerClick(const PointerEvent& e) {
    // Only a press that began while the button could be pressed completes as a click.
    if (releasedBy_ != e.pointerId) return;
    releasedBy_ = -1;
    Click();
}

void Button::OnPointerCancel(int pointerId) {
    if (pressedBy_ == pointerId) pressedBy_ = -1;
}

}  // namespace engine
