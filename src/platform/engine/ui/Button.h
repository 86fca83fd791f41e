#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/HandlerList.h"
#include "platform/engine/ui/PointerHandler.h"

namespace engine {

enum class ButtonState { Normal, Pressed, Disabled };

// A pressable widget. A press is a pointer going down on it and coming up over it again; the
// click handlers then run in the order they were bound. While a pointer that went down on it is
// still held, it is pressed (and drawn darker). A button that is not interactable still takes
// the pointer, so nothing behind it is pressed, but it never fires.
class Button : public Component, public PointerHandler {
public:
    HandlerList onClick;
    // The graphic that shows the button's state; its own object's Image or Label when unset.
    Ref<Graphic> targetGraphic;

    Vec4 normalTint{1.0f};
    Vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    // The colour the target graphic shows while pressed, in place of pressedTint's darkening:
    // a round button lights up under the finger, as the mission's touch controls do.
    std::optional<Vec4> pressedColour;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool pressed() const { return pressedBy_ >= 0; }
    ButtonState state() const;
    // The colour the target graphic is multiplied by in its current state.
    Vec4 tint() const;
    Graphic* graphic() const;

    // Fires the click handlers as a press would, if the button can be pressed now (active,
    // enabled and interactable). True when it fired.
    bool Click();

    void OnDisable() override { pressedBy_ = releasedBy_ = -1; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerCancel(int pointerId) override;

private:
    Vec4 TintTo(Vec4 wanted) const;

    int pressedBy_ = -1;
    int releasedBy_ = -1;
    bool interactable_ = true;
};

}  // namespace engine
