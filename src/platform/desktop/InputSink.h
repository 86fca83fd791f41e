#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/engine/Math.h"

namespace desktop {

// The player's virtual inputs: what the on-screen buttons of a phone offer, and what keys,
// mouse buttons and gamepad buttons are bound to on the desktop.
enum class Control : std::uint8_t {
    Fire,
    Zoom,
    Reload,
    Crouch,
    Sprint,
    Grenade,
    WeaponSwitch,
    Pause
};
inline constexpr int kControlCount = 8;

// "fire", "zoom", "reload", "crouch", "sprint", "grenade", "switch", "pause".
std::string_view ControlName(Control control);
std::optional<Control> ControlFromName(std::string_view name);

enum class PointerPhase : std::uint8_t { Down, Move, Up };

// Where input goes once it has been read from a device (or written by an automation script):
// pointers for the UI and the touch controls, held controls, the movement stick and look
// deltas. Mouse, keyboard, gamepad, touch screen and script all arrive through this one door,
// so a scripted press takes the same path as a real one.
class InputSink {
public:
    virtual ~InputSink() = default;
    // id 0 is the mouse; fingers and scripts use their own ids. Positions in window pixels.
    virtual void Pointer(PointerPhase phase, int id, engine::Vec2 position) = 0;
    virtual void SetControl(Control control, bool held) = 0;
    // The movement stick: x strafes right, y walks forward, each in -1..1.
    virtual void SetMove(engine::Vec2 axis) = 0;
    // Look motion this frame, as a drag across the look pad in pixels: x turns right, y up.
    virtual void AddLook(engine::Vec2 amount) = 0;
    // Lets go of everything held (focus lost, device gone).
    virtual void ReleaseAll() = 0;
};

}  // namespace desktop
