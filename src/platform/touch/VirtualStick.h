#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PointerHandler.h"
#include "platform/engine/ui/RectTransform.h"

namespace touch {

// An on-screen stick: the finger that goes down in its area drives it until it comes up;
// other fingers are left to other widgets. The push is the finger's offset from the centre of
// the area (or from where it went down, for a floating stick) divided by the radius, x right
// and y up, at most length 1. The knob, when set, is drawn under the finger.
class VirtualStick : public engine::Component, public engine::PointerHandler {
public:
    std::string control;
    float radius = 100.0f;  // canvas units
    bool floating = false;
    engine::Ref<engine::RectTransform> knob;
    // The knob's picture: knobHeldColour while the stick is pushed by any source, knobColour
    // at rest. A stick pushed by keys or a pad shows its knob pushed too.
    engine::Ref<engine::Graphic> knobFace;
    engine::Vec4 knobColour{1.0f};
    engine::Vec4 knobHeldColour{1.0f};

    engine::Vec2 value() const { return value_; }

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerDrag(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnPointerCancel(int pointerId) override;

private:
    void Push(engine::Vec2 position);
    void Let();

    int pointer_ = -1;
    engine::Vec2 origin_{0.0f};
    engine::Vec2 value_{0.0f};
};

}  // namespace touch
