#include "platform/desktop/InputRouter.h"

#include <SDL.h>

#include <cmath>

namespace desktop {

namespace {

using engine::Vec2;

// What can hold a control, one bit each: its first and second key, the mouse, the gamepad.
enum Source : int { kKey = 0, kAltKey = 1, kMouse = 2, kPad = 3 };

struct KeyBinding {
    SDL_Scancode key;
    Control control;
    int source;
};

constexpr KeyBinding kKeyBindings[] = {
    {SDL_SCANCODE_R, Control::Reload, kKey},
    {SDL_SCANCODE_C, Control::Crouch, kKey},
    {SDL_SCANCODE_LCTRL, Control::Crouch, kAltKey},
    {SDL_SCANCODE_LSHIFT, Control::Sprint, kKey},
    {SDL_SCANCODE_G, Control::Grenade, kKey},
    {SDL_SCANCODE_Q, Control::WeaponSwitch, kKey},
    {SDL_SCANCODE_TAB, Control::WeaponSwitch, kAltKey},
    {SDL_SCANCODE_ESCAPE, Control::Pause, kKey},
};

struct PadBinding {
    SDL_GameControllerButton button;
    Control control;
};

constexpr PadBinding kPadBindings[] = {
    {SDL_CONTROLLER_BUTTON_X, Control::Reload},
    {SDL_CONTROLLER_BUTTON_B, Control::Crouch},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, Control::Sprint},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Control::Grenade},
    {SDL_CONTROLLER_BUTTON_Y, Control::WeaponSwitch},
    {SDL_CONTROLLER_BUTTON_START, Control::Pause},
};

// Finger ids are 64-bit and large; pointers from touch start above the mouse's id 0.
int FingerPointer(SDL_FingerID finger) {
    return 1 + static_cast<int>(finger & 0x3fffffff);
}

float Axis(Sint16 value) {
    float v = static_cast<float>(value) / 32767.0f;
    return std::fabs(v) < InputRouter::kStickDeadZone ? 0.0f : std::fmax(-1.0f, std::fmin(1.0f, v));
}

}  // namespace

InputRouter::~InputRouter() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
}

void InputRouter::Hold(Control control, int source, bool held) {
    std::uint32_t& h = holders_[static_cast<std::size_t>(control)];
    bool before = h != 0;
    if (held)
        h |= 1u << source;
    else
        h &= ~(1u << source);
    bool after = h != 0;
    if (before != after) sink_->SetControl(control, after);
}

void InputRouter::UpdateMove() {
    Vec2 keys{static_cast<float>(moveKeys_[3]) - static_cast<float>(moveKeys_[2]),
              static_cast<float>(moveKeys_[0]) - static_cast<float>(moveKeys_[1])};
    Vec2 axis = keys + padMove_;
    float length = glm::length(axis);
    if (length > 1.0f) axis /= length;
    sink_->SetMove(axis);
}

void InputRouter::KeyChanged(int scancode, bool down) {
    switch (scancode) {
        case SDL_SCANCODE_W:
        case SDL_SCANCODE_UP:
            moveKeys_[0] = down;
            UpdateMove();
            return;
        case SDL_SCANCODE_S:
        case SDL_SCANCODE_DOWN:
            moveKeys_[1] = down;
            UpdateMove();
            return;
        case SDL_SCANCODE_A:
        case SDL_SCANCODE_LEFT:
            moveKeys_[2] = down;
            UpdateMove();
            return;
        case SDL_SCANCODE_D:
        case SDL_SCANCODE_RIGHT:
            moveKeys_[3] = down;
            UpdateMove();
            return;
        default:
            break;
    }
    for (const KeyBinding& b : kKeyBindings)
        if (b.key == scancode) Hold(b.control, b.source, down);
}

void InputRouter::Handle(const SDL_Event& e, int windowWidth, int windowHeight) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat == 0) KeyChanged(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as touch events
            if (locked_)
                sink_->AddLook({static_cast<float>(e.motion.xrel) * kMouseDegreesPerPixel,
                                -static_cast<float>(e.motion.yrel) * kMouseDegreesPerPixel});
            else
                sink_->Pointer(PointerPhase::Move, 0,
                               {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (locked_) {
                if (e.button.button == SDL_BUTTON_LEFT) Hold(Control::Fire, kMouse, down);
                if (e.button.button == SDL_BUTTON_RIGHT) Hold(Control::Zoom, kMouse, down);
            } else if (e.button.button == SDL_BUTTON_LEFT) {
                sink_->Pointer(down ? PointerPhase::Down : PointerPhase::Up, 0,
                               {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            sink_->Pointer(phase, FingerPointer(e.tfinger.fingerId),
                           {e.tfinger.x * static_cast<float>(windowWidth),
                            e.tfinger.y * static_cast<float>(windowHeight)});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (pad != nullptr)
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                for (int c = 0; c < kControlCount; ++c)
                    Hold(static_cast<Control>(c), kPad, false);
                padMove_ = padLook_ = Vec2{0.0f};
                UpdateMove();
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            for (const PadBinding& b : kPadBindings)
                if (b.button == e.cbutton.button)
                    Hold(b.control, kPad, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    padMove_.x = Axis(e.caxis.value);
                    UpdateMove();
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    padMove_.y = -Axis(e.caxis.value);
                    UpdateMove();
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    padLook_.x = Axis(e.caxis.value);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    padLook_.y = -Axis(e.caxis.value);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    Hold(Control::Fire, kPad, e.caxis.value > 16000);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    Hold(Control::Zoom, kPad, e.caxis.value > 16000);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void InputRouter::Flush(float realDeltaSeconds) {
    if (padLook_ != Vec2{0.0f})
        sink_->AddLook(padLook_ * kStickDegreesPerSecond * realDeltaSeconds);
}

void InputRouter::SetPointerLocked(bool locked) {
    if (locked == locked_) return;
    locked_ = locked;
    // What the mouse buttons held no longer means the same thing.
    Hold(Control::Fire, kMouse, false);
    Hold(Control::Zoom, kMouse, false);
}

void InputRouter::ReleaseAll() {
    holders_.fill(0);
    moveKeys_.fill(false);
    padMove_ = padLook_ = Vec2{0.0f};
    sink_->ReleaseAll();
}

}  // namespace desktop
