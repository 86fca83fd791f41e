#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/touch/InputMap.h"

namespace shooter {

// The player's inputs for one frame, read from the touch controls (and, through them, the
// keyboard, mouse and pad) at the start of every Update. Everything else in the kit and the
// game's weapons read these flags instead of the controls, so a bot or a test can drive the
// player by setting the controls alone.
//
// Look movement is the look pad's drag times the look sensitivity plus the look stick's push;
// the stick is not scaled by the sensitivity, and is turned into a per-frame amount at the rate
// it would have at 60 frames a second, so turning speed does not depend on the frame rate.
class InputControl : public engine::Component {
public:
    // The controls for a quick melee blow, the weapon light and lying down.
    static constexpr const char* kMeleeControl = touch::control::kMelee;
    static constexpr const char* kLightControl = touch::control::kLight;
    static constexpr const char* kProneControl = touch::control::kProne;

    // --- this frame's inputs ---
    bool fireHold = false;
    bool firePress = false;
    bool fireRelease = false;
    bool zoomHold = false;
    bool zoomPress = false;
    bool reloadPress = false;
    bool fireModePress = false;
    bool meleePress = false;
    bool flashlightPress = false;
    bool grenadeHold = false;
    bool grenadePress = false;
    bool crouchPress = false;
    bool pronePress = false;
    bool jumpPress = false;
    bool sprintHold = false;
    bool selectNextPress = false;  // the weapon-switch button
    float moveX = 0.0f;            // strafe, -1 left .. 1 right
    float moveY = 0.0f;            // walk, -1 back .. 1 forward
    float lookX = 0.0f;            // turn this frame, right positive
    float lookY = 0.0f;            // pitch this frame, up positive

    // While false every input reads as released and centred (a cut-scene, the fail sequence).
    bool inputEnabled = true;

    // The game's look sensitivity; unset means 1. A value of 0 (a never-written setting)
    // counts as 0.1, the lowest the settings slider offers.
    std::function<float()> lookSensitivity;
    // Asked once a frame: a grenade requested by an on-screen button outside the controls.
    // True counts as one grenade press (held for that frame only).
    std::function<bool()> takeGrenadeRequest;

    float EffectiveSensitivity() const;

    void Update() override;

private:
    void Clear();
};

}  // namespace shooter
