/*
 * Gathers one frame's input from the touch controls into plain flags and axes. Update clears
 * everything first, so nothing from the last frame survives when input is disabled or there are no
 * controls, then copies the buttons and sticks, and last lays an outside grenade request over
 * them. Readers must run after this Update to see the current frame.
 */
#include "platform/shooter/InputControl.h"

#include "platform/engine/World.h"
#include "platform/touch/Controls.h"

namespace shooter {

namespace {
// The stick is a rate; this many frames a second make one frame's push equal to the stick.
constexpr float kStickReferenceRate = 60.0f;
constexpr float kLowestSensitivity = 0.1f;
}  // namespace

float InputControl::EffectiveSensitivity() const {
    if (!lookSensitivity) return 1.0f;
    float s = lookSensitivity();
    // The negated test catches NaN and negative values as well as zero.
    if (!(s > 0.0f)) return kLowestSensitivity;
    return s;
}

void InputControl::Clear() {
    fireHold = firePress = fireRelease = false;
    zoomHold = zoomPress = reloadPress = fireModePress = meleePress = flashlightPress = false;
    grenadeHold = grenadePress = crouchPress = pronePress = jumpPress = sprintHold = false;
    selectNextPress = false;
    moveX = moveY = lookX = lookY = 0.0f;
}

void InputControl::Update() {
    Clear();
    // Asked before the inputEnabled test, so a request made while input is off is still collected,
    // then dropped.
    bool requested = takeGrenadeRequest && takeGrenadeRequest();
    if (!inputEnabled) return;
    touch::Controls* controls = touch::Controls::Of(world());
    if (controls != nullptr) {
        namespace c = touch::control;
        touch::ButtonState fire = controls->Button(c::kFire);
        fireHold = fire.held;
        firePress = fire.pressed;
        fireRelease = fire.released;
        touch::ButtonState zoom = controls->Button(c::kZoom);
        zoomHold = zoom.held;
        zoomPress = zoom.pressed;
        reloadPress = controls->GetButtonDown(c::kReload);
        fireModePress = controls->GetButtonDown(c::kFireMode);
        meleePress = controls->GetButtonDown(kMeleeControl);
        flashlightPress = controls->GetButtonDown(kLightControl);
        touch::ButtonState grenade = controls->Button(c::kGrenade);
        grenadeHold = grenade.held;
        grenadePress = grenade.pressed;
        crouchPress = controls->GetButtonDown(c::kCrouch);
        pronePress = controls->GetButtonDown(kProneControl);
        jumpPress = controls->GetButtonDown(c::kJump);
        sprintHold = controls->GetButton(c::kSprint);
        selectNextPress = controls->GetButtonDown(c::kWeaponSwitch);
        engine::Vec2 move = controls->Stick(c::kMove);
        moveX = move.x;
        moveY = move.y;
        engine::Vec2 pad = controls->PadDelta(c::kLookPad) * EffectiveSensitivity();
        // At full push a frame of 1/30 second gives 2 and one of 1/120 gives 0.5, both 60 a
        // second; unscaled time keeps that rate in slow motion.
        engine::Vec2 stick =
            controls->Stick(c::kLook) * (world().time().unscaledDeltaTime() * kStickReferenceRate);
        lookX = pad.x + stick.x;
        lookY = pad.y + stick.y;
    }
    // Applied after the controls are read, which would otherwise overwrite it; it also works with
    // no controls at all.
    if (requested) {
        grenadePress = true;
        grenadeHold = true;
    }
}

}  // namespace shooter
