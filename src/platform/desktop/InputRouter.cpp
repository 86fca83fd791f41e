/*
 * Translates SDL events, one per call, into calls on the touch-controls layer. Keys, mouse
 * buttons, pad buttons and pad axes go through lookups that return nothing for a code they do not
 * list, and such an event is dropped. What is remembered between events is the set of opened pads,
 * keyed by joystick instance id: a pad enters when its device is added and leaves when it is
 * removed, and the destructor closes those that remain.
 */
#include "platform/desktop/InputRouter.h"

#include <SDL.h>

#include <optional>

#include "platform/touch/Controls.h"

namespace desktop {

namespace {

using engine::Vec2;
using touch::GamepadAxis;
using touch::GamepadButton;
using touch::Key;
using touch::MouseButton;

// Scancodes name places on the keyboard, not the letters printed there, so movement keys stay
// under the same fingers on other layouts.
std::optional<Key> KeyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        default:
            return std::nullopt;
    }
}

std::optional<MouseButton> MouseButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

// Face buttons are passed on by their place on the pad, with A at the bottom, so the layer does
// not depend on the letters.
std::optional<GamepadButton> PadButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

// SDL reports the two triggers as axes too, resting at 0 and growing to 32767, while sticks go
// both ways from the centre.
std::optional<GamepadAxis> PadAxisOf(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

// SDL's finger ids are 64-bit and arbitrary; the layer's fingers are small numbers.
int FingerOf(SDL_FingerID finger) {
    // Keeps the low 16 bits, so 65541 becomes 5 and the result is never negative. A finger's down,
    // motion and up events carry the same id and so reach the layer under one number.
    return static_cast<int>(finger & 0xffff);
}

}  // namespace

InputRouter::~InputRouter() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
}

// The window size is used for finger events alone; mouse positions already arrive in window
// coordinates.
void InputRouter::Handle(const SDL_Event& e, touch::Controls& c, int windowWidth,
                         int windowHeight) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key sends further key-down events marked as repeats; dropping them gives the
            // layer one KeyDown per press.
            if (e.key.repeat != 0) break;
            if (auto key = KeyOf(e.key.keysym.scancode))
                e.type == SDL_KEYDOWN ? c.KeyDown(*key) : c.KeyUp(*key);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as touch events
            // Both the position and the movement are passed: while the pointer is locked its
            // position stops at the window's edge, but the relative amounts keep coming, so
            // looking around can go on.
            c.MouseMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                        {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as a mouse click; without this check a tap would reach
            // the layer twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (auto button = MouseButtonOf(e.button.button)) {
                Vec2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                e.type == SDL_MOUSEBUTTONDOWN ? c.MouseButtonDown(*button, at)
                                              : c.MouseButtonUp(*button, at);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as shares of the window, so 0.5 across a width of 1280
            // becomes 640.
            Vec2 at{e.tfinger.x * static_cast<float>(windowWidth),
                    e.tfinger.y * static_cast<float>(windowHeight)};
            int finger = FingerOf(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                c.TouchDown(finger, at);
            else if (e.type == SDL_FINGERUP)
                c.TouchUp(finger, at);
            else
                c.TouchMove(finger, at);
            break;
        }
        // In this event, which is a device index, but in the removal event it is an instance id.
        // The pad is therefore stored under its instance id, or the removal could not find it. A
        // pad that fails to open is not stored.
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A device that was never opened here is not in the map, and its removal changes
            // nothing.
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                // What the pad held is let go with it.
                for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
                    c.GamepadButtonUp(static_cast<GamepadButton>(b));
                // A pad that is gone sends no more motion, so a stick left tilted would stay
                // tilted if it were not put back to 0. Both loops need their enums to run from 0
                // up to Count without gaps.
                for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
                    c.GamepadAxisMotion(static_cast<GamepadAxis>(a), 0.0f);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The pad's id is not passed on, so the layer sees all connected pads as one.
            if (auto button = PadButtonOf(e.cbutton.button))
                e.type == SDL_CONTROLLERBUTTONDOWN ? c.GamepadButtonDown(*button)
                                                   : c.GamepadButtonUp(*button);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Scales the 16-bit value to about -1 to 1: 32767 gives exactly 1, 16384 about 0.5,
            // and the lowest value, -32768, falls a hair below -1.
            if (auto axis = PadAxisOf(e.caxis.axis))
                c.GamepadAxisMotion(*axis, static_cast<float>(e.caxis.value) / 32767.0f);
            break;
        default:
            break;
    }
}

}  // namespace desktop
