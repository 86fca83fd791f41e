#pragma once

#include <set>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/HandlerList.h"
#include "platform/engine/ui/PointerHandler.h"

namespace touch {

// An on-screen button that holds a virtual control while a finger is on it (fire, zoom,
// crouch, reload). It holds from the finger's down to its up, wherever the finger slides; a
// second finger on it keeps it held until both are up. Hiding the button lets go. The scene
// may also bind handlers to the first finger going down and the last one coming up (the fire
// button brings back the controls that crouching hid).
//
// Its face shows when the control is held, by this button or by any other source (a key, a
// pad, a second button for the same control), so a player sees what the game takes as pressed.
class VirtualButton : public engine::Component, public engine::PointerHandler {
public:
    std::string control;
    engine::HandlerList onPointerDown;
    engine::HandlerList onPointerUp;
    engine::Ref<engine::Graphic> face;
    engine::Vec4 normalColour{1.0f};
    engine::Vec4 pressedColour{1.0f};

    bool held() const { return !pointers_.empty(); }
    // Whether the face shows the button pressed this frame.
    bool looksPressed() const { return looksPressed_; }

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override { Lift(e.pointerId); }
    void OnPointerCancel(int pointerId) override { Lift(pointerId); }

private:
    void Lift(int pointerId);
    void ShowPressed(bool pressed);
    std::set<int> pointers_;
    bool looksPressed_ = false;
};

}  // namespace touch
