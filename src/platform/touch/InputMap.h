#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/touch/InputEvents.h"

namespace touch {

// Names of the controls the player's input component reads.
namespace control {
inline constexpr const char* kMove = "Move";        // stick: walk (x right, y forward)
inline constexpr const char* kLook = "Look";        // stick: turn at a rate (x right, y up)
inline constexpr const char* kLookPad = "LookPad";  // pad: turn by a drag, in pixels
inline constexpr const char* kFire = "Fire";
inline constexpr const char* kZoom = "Zoom";
inline constexpr const char* kReload = "Reload";
inline constexpr const char* kCrouch = "Crouch";
inline constexpr const char* kJump = "Jump";
inline constexpr const char* kSprint = "Sprint";
inline constexpr const char* kGrenade = "Grenade";
inline constexpr const char* kWeaponSwitch = "WeaponSwitch";
inline constexpr const char* kFireMode = "FireMode";
inline constexpr const char* kPause = "Pause";
inline constexpr const char* kMelee = "Melee";  // a quick strike with the gun
inline constexpr const char* kLight = "Light";  // the flashlight on or off
inline constexpr const char* kProne = "Prone";

// Every control above, for checking a name that comes from a data file.
inline constexpr std::array<std::string_view, 16> kAll{
    kMove,   kLook,    kLookPad,      kFire,     kZoom,  kReload, kCrouch, kJump,
    kSprint, kGrenade, kWeaponSwitch, kFireMode, kPause, kMelee,  kLight,  kProne};
bool IsKnown(std::string_view name);
// The names, comma separated, for messages.
std::string Names();
}  // namespace control

// How keys, mouse buttons and pad buttons reach the virtual controls. A binding either holds
// a button control or pushes a stick control in a direction. The default mapping:
//
//   keyboard  W A S D and the arrow keys  Move       mouse  motion (pointer locked)  LookPad
//             Left Shift                  Sprint            left button (locked)     Fire
//             C, Left Ctrl                Crouch            right button (locked)    Zoom
//             Space                       Jump              left button (free)       the UI pointer
//             R                           Reload
//             G                           Grenade    pad    left stick               Move
//             Q, 1, 2                     WeaponSwitch      right stick              Look
//             F                           Fire              right trigger            Fire
//             B                           FireMode          left trigger             Zoom
//             Escape, P                   Pause             South (A)                Jump
//             V                           Melee             East (B)                 Crouch
//             L                           Light             West (X)                 Reload
//             Z                           Prone             North (Y)                WeaponSwitch
//                                                           right shoulder           Grenade
//                                                           left shoulder, L3        Sprint
//                                                           R3                       Melee
//                                                           D-pad up                 FireMode
//                                                           D-pad down               Prone
//                                                           D-pad left               Light
//                                                           Start                    Pause
//
// Touch events go to the UI pointer path: the on-screen sticks, pad and buttons of the scene.
struct InputMap {
    struct KeyBinding {
        Key key;
        std::string control;
        engine::Vec2 direction{0.0f};  // zero: a button; else a push on a stick
    };
    struct PadBinding {
        GamepadButton button;
        std::string control;
    };

    std::vector<KeyBinding> keys;
    std::vector<PadBinding> padButtons;
    std::string leftStick = control::kMove;
    std::string rightStick = control::kLook;
    std::string leftTrigger = control::kZoom;
    std::string rightTrigger = control::kFire;
    std::string lockedLeftMouse = control::kFire;
    std::string lockedRightMouse = control::kZoom;
    std::string lockedMouseMotion = control::kLookPad;
    // Stick deflections below this count as centred; triggers count as held past 0.5.
    float deadZone = 0.15f;

    static InputMap Default();
};

}  // namespace touch
