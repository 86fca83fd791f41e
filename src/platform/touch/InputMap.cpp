/*
 * Checks and lists the known control names, and builds the default bindings as plain data that
 * Controls searches on key and pad button events.
 */
#include "platform/touch/InputMap.h"

namespace touch {

namespace control {

// The match is exact, including case: "move" is not known, "Move" is.
bool IsKnown(std::string_view name) {
    for (std::string_view known : kAll)
        if (known == name) return true;
    return false;
}

std::string Names() {
    std::string names;
    for (std::string_view known : kAll)
        names += (names.empty() ? "" : ", ") + std::string(known);
    return names;
}

}  // namespace control

InputMap InputMap::Default() {
    using namespace control;
    InputMap m;
    const engine::Vec2 forward{0, 1}, back{0, -1}, left{-1, 0}, right{1, 0};
    // Entries without a direction keep the zero default and act as buttons. Each key is a separate
    // holder, so letting go of 1 while Q is down keeps WeaponSwitch held.
    m.keys = {
        {Key::W, kMove, forward},   {Key::Up, kMove, forward},  {Key::S, kMove, back},
        {Key::Down, kMove, back},   {Key::A, kMove, left},      {Key::Left, kMove, left},
        {Key::D, kMove, right},     {Key::Right, kMove, right}, {Key::LeftShift, kSprint},
        {Key::C, kCrouch},          {Key::LeftCtrl, kCrouch},   {Key::Space, kJump},
        {Key::R, kReload},          {Key::G, kGrenade},         {Key::Q, kWeaponSwitch},
        {Key::Num1, kWeaponSwitch}, {Key::Num2, kWeaponSwitch}, {Key::F, kFire},
        {Key::B, kFireMode},        {Key::Escape, kPause},      {Key::P, kPause},
        {Key::V, kMelee},           {Key::L, kLight},           {Key::Z, kProne},
    };
    // Sticks, triggers and mouse are not listed here because their bindings are the member
    // defaults of InputMap. The two Sprint buttons hold it independently.
    m.padButtons = {
        {GamepadButton::South, kJump},
        {GamepadButton::East, kCrouch},
        {GamepadButton::West, kReload},
        {GamepadButton::North, kWeaponSwitch},
        {GamepadButton::RightShoulder, kGrenade},
        {GamepadButton::LeftShoulder, kSprint},
        {GamepadButton::LeftStick, kSprint},
        {GamepadButton::RightStick, kMelee},
        {GamepadButton::DpadUp, kFireMode},
        {GamepadButton::DpadDown, kProne},
        {GamepadButton::DpadLeft, kLight},
        {GamepadButton::Start, kPause},
    };
    return m;
}

}  // namespace touch
