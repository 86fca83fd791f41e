/*
 * Turns scripted input into calls on the touch controls. Buttons and the move stick are set under
 * one script source, which is how ReleaseAll can let go of them together. Pointer touches use a
 * fixed finger number instead and look amounts carry no source, so ReleaseAll names neither of
 * them.
 */
#include "platform/desktop/ControlsInput.h"

#include "platform/engine/ui/UiSystem.h"
#include "platform/touch/Controls.h"

namespace desktop {

namespace {
// The source that scripted holds and pushes are counted under, apart from every device.
constexpr std::uint64_t kScriptSource = 0x5c417;
// The layer numbers fingers from 0 and gives finger n the UI pointer n + 1.
constexpr int kScriptFinger = engine::UiSystem::kAutomationPointer - 1;
}  // namespace

const char* ControlsInput::ControlsName(Control control) {
    switch (control) {
        case Control::Fire:
            return touch::control::kFire;
        case Control::Zoom:
            return touch::control::kZoom;
        case Control::Reload:
            return touch::control::kReload;
        case Control::Crouch:
            return touch::control::kCrouch;
        case Control::Sprint:
            return touch::control::kSprint;
        case Control::Grenade:
            return touch::control::kGrenade;
        case Control::WeaponSwitch:
            return touch::control::kWeaponSwitch;
        case Control::Pause:
            return touch::control::kPause;
    }
    // Reached only by a value outside the cases above, which then acts as fire.
    return touch::control::kFire;
}

// The id is ignored and every phase goes to the same finger, so a script drives one touch at a
// time and should send Up before the next Down.
void ControlsInput::Pointer(PointerPhase phase, int /*id*/, engine::Vec2 position) {
    switch (phase) {
        case PointerPhase::Down:
            controls_.TouchDown(kScriptFinger, position);
            break;
        case PointerPhase::Move:
            controls_.TouchMove(kScriptFinger, position);
            break;
        case PointerPhase::Up:
            controls_.TouchUp(kScriptFinger, position);
            break;
    }
}

void ControlsInput::SetControl(Control control, bool held) {
    controls_.SetButtonHeld(ControlsName(control), kScriptSource, held);
}

void ControlsInput::SetMove(engine::Vec2 axis) {
    controls_.SetStick(touch::control::kMove, kScriptSource, axis);
}

// Passed on as a movement amount, with no source to hold it under, unlike the stick's axis in
// SetMove.
void ControlsInput::AddLook(engine::Vec2 amount) {
    controls_.AddPadDelta(touch::control::kLookPad, amount);
}

// Must use the same source number as SetControl and SetMove, or their holds would not be matched.
void ControlsInput::ReleaseAll() {
    controls_.ReleaseSource(kScriptSource);
}

}  // namespace desktop
