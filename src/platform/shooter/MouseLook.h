#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace shooter {

class CameraControl;
class InputControl;
class PlayerController;

// Turns the player from the look input: yaw turns the player object (the camera's parent),
// pitch is kept here as the vertical look value and applied to the camera by CameraControl,
// which also carries the camera kick. Disabling this component (the game does so on a win or
// a loss) freezes the view where it is.
//
// Weapons add recoil to the two accumulated recoil angles; each frame a share of what is
// accumulated turns the view (a string of shots climbs it smoothly instead of jerking it), and
// all the while the climb settles back, so that once the shots stop the view comes to rest
// where the player holds it. The climb is kept apart from the player's own yaw and pitch.
// Zoomed in, the recoil climbs the view by the camera's kick scale: as far across the screen
// as unzoomed, never out of a scope's lens.
class MouseLook : public engine::Component {
public:
    float sensitivity = 0.25f;     // degrees per unit of look input
    float zoomSensitivity = 0.5f;  // factor on the sensitivity while zoomed (the weapon's)
    float minimumY = -80.0f;       // lowest pitch, degrees (negative looks down)
    float maximumY = 80.0f;
    float recoilRecoverySpeed = 10.0f;  // share of the accumulated recoil applied per second
    float recoilReturnSpeed = 3.0f;     // share of the view's climb that settles back per second

    float rotationX = 0.0f;  // yaw, degrees
    float rotationY = 0.0f;  // the vertical look value: pitch in degrees, up positive
    // Free aim: the weapon points on its own within dead zones instead of along the view.
    // Weapons aim along their own forward axis while it is set.
    bool freeAim = false;
    float recoilX = 0.0f;  // accumulated horizontal recoil, degrees to the right
    float recoilY = 0.0f;  // accumulated vertical recoil, degrees up

    // The camera's local rotation for the current pitch and climb, before any kick.
    engine::Quat PitchRotation() const;
    // How far the recoil has turned the view from the player's yaw and pitch, in degrees.
    engine::Vec2 recoilClimb() const { return climb_; }
    // Looks at a yaw and pitch at once (placing the player, a restart).
    void SetView(float yaw, float pitch);

    void Awake() override;
    void Update() override;

private:
    void ApplyYaw();
    engine::Ref<InputControl> input_;
    engine::Ref<PlayerController> player_;
    engine::Ref<CameraControl> view_;
    engine::Vec2 climb_{0.0f};
};

}  // namespace shooter
