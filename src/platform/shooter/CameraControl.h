#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace shooter {

class FPSMovement;
class MouseLook;
class PlayerController;

// Places the player's camera every frame after the updates: at the eyes (eased between
// stances) or, in third-person view, behind and above the player and pulled in where a wall
// is in the way; turned to the mouse-look pitch plus whatever kick the weapons gave it, which
// eases back to rest; and zoomed to the player controller's zoom field of view.
//
// A weapon kicks the camera by changing its local rotation during Update; LateUpdate takes
// the difference from the pose it wrote last frame as the fresh kick and lets it die away.
// Zoomed in, a kick is shrunk by the zoom's magnification (kickScale), so it moves the picture
// as far across the screen as it would unzoomed: a sniper's kick at a 7 degree zoom would
// otherwise throw the target out of the lens, and the player would never see the hit.
class CameraControl : public engine::Component {
public:
    bool thirdPerson = false;
    // True while the view swings between first and third person; weapons hold fire then.
    bool rotating = false;
    float kickReturnSpeed = 8.0f;  // how fast a kick dies away, per second
    float zoomSpeed = 10.0f;       // field of view easing, per second
    float thirdPersonDistance = 2.5f;
    float thirdPersonHeight = 0.4f;
    float switchTime = 0.3f;  // seconds the swing between views takes

    // The player object and the weapon holder, for the weapons that link through the camera.
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<engine::GameObject> weaponObj;

    void SetThirdPerson(bool on);
    float normalFieldOfView() const { return normalFov_; }
    // The share of a kick or a climb that turns the view: 1 unzoomed, and zoomed the ratio of
    // the zoomed view's size to the normal view's (tan of the half angles), so a kick covers
    // the same share of the screen at any zoom.
    float kickScale() const;

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Vec3 ThirdPersonOffset(const engine::Vec3& eye) const;

    engine::Ref<engine::Camera> camera_;
    engine::Ref<MouseLook> look_;
    engine::Ref<FPSMovement> movement_;
    engine::Ref<PlayerController> player_;
    engine::Quat restWritten_{1, 0, 0, 0};
    engine::Quat kickWritten_{1, 0, 0, 0};  // the kick left in the pose written last frame
    float normalFov_ = 60.0f;
    float viewBlend_ = 0.0f;  // 0 first person .. 1 third person
};

}  // namespace shooter
