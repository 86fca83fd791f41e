#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ui/HandlerList.h"
#include "platform/engine/ui/PointerHandler.h"

namespace engine {

// Named handlers for the raw pointer events of a widget: what a fire button uses to run one
// handler when a finger goes down on it and another when it comes up (`OnPointerDown`,
// `OnPointerUp`), where a plain button would only report the finished press.
class PointerTrigger : public Component, public PointerHandler {
public:
    HandlerList onPointerDown;
    HandlerList onPointerUp;
    HandlerList onClick;

    void OnPointerDown(const PointerEvent&) override { onPointerDown.Invoke(*this); }
    void OnPointerUp(const PointerEvent&) override { onPointerUp.Invoke(*this); }
    void OnPointerClick(const PointerEvent&) override { onClick.Invoke(*this); }
};

}  // namespace engine
