#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ui/PointerHandler.h"

namespace touch {

// An on-screen area that turns a finger's drag into a pad delta (the look pad): each frame the
// control reports how far, in screen pixels, the finger moved (x right, y up). One finger at a
// time drives it; others pass to other widgets only where they go down elsewhere.
class TouchPad : public engine::Component, public engine::PointerHandler {
public:
    std::string control;

    void OnDisable() override { pointer_ = -1; }
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerDrag(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override { Lift(e.pointerId); }
    void OnPointerCancel(int pointerId) override { Lift(pointerId); }

private:
    void Lift(int pointerId) {
        if (pointerId == pointer_) pointer_ = -1;
    }
    int pointer_ = -1;
};

}  // namespace touch
