#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "platform/desktop/InputSink.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace desktop {

// Turns SDL's mouse, keyboard, game controller and touch events into the sink's pointers,
// controls, movement and look, by the default bindings (README, "Controls"):
//   mouse: the pointer for menus; while the pointer is locked it looks, the left button fires
//     and the right button zooms
//   keyboard: W A S D or the arrows move, R reload, C or left Ctrl crouch, left Shift sprint,
//     G grenade, Q or Tab switch weapon, Esc pause
//   gamepad: left stick moves, right stick looks, right trigger fires, left trigger zooms,
//     X reload, B crouch, left stick press sprints, right shoulder grenade, Y switches weapon,
//     Start pauses
//   touch screen: each finger is a pointer of its own, for the on-screen sticks and buttons
class InputRouter {
public:
    explicit InputRouter(InputSink& sink) : sink_(&sink) {}
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    void SetSink(InputSink& sink) { sink_ = &sink; }
    // One event; windowWidth and windowHeight place touch fingers, which SDL reports in 0..1.
    void Handle(const SDL_Event& event, int windowWidth, int windowHeight);
    // After the frame's events: the gamepad's sticks, which are states rather than events.
    void Flush(float realDeltaSeconds);
    // While locked, mouse motion looks and the buttons fire and zoom instead of pointing.
    void SetPointerLocked(bool locked);
    bool pointerLocked() const { return locked_; }
    // Lets go of everything (the window lost focus).
    void ReleaseAll();

    static constexpr float kMouseDegreesPerPixel = 0.12f;
    static constexpr float kStickDegreesPerSecond = 160.0f;
    static constexpr float kStickDeadZone = 0.18f;

private:
    void KeyChanged(int scancode, bool down);
    void UpdateMove();
    void Hold(Control control, int source, bool held);

    InputSink* sink_;
    std::map<std::int32_t, SDL_GameController*> pads_;
    // Which sources hold each control, one bit a source, so that a key and a button held
    // together release the control only when both are up.
    std::array<std::uint32_t, kControlCount> holders_{};
    std::array<bool, 4> moveKeys_{};  // forward, back, left, right
    engine::Vec2 padMove_{0.0f}, padLook_{0.0f};
    bool locked_ = false;
};

}  // namespace desktop
