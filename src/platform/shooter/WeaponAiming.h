#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

namespace shooter {

class FPSMovement;
class InputControl;
class PlayerController;

// Moves the weapon holder with the player: a bob in step with walking and sprinting, a sway
// against the look movement, and the lowered pose while climbing. It also carries the
// reloading flag that the weapons share (one reload at a time across every weapon).
//
// The drawn gun hands over its pose pivot and its two poses (Carry): at the hip and zoomed.
// While the player is zoomed the pivot eases into the zoomed pose, the gun brought up to the
// eye with its sights just under the crosshair, and back to the hip when the zoom ends. The
// pivot sits under the gun's own object, so the gun's shots leave from where they always did.
class WeaponAiming : public engine::Component {
public:
    bool reloading = false;
    // Added to the holder's height: the weapons lower the gun with it while climbing.
    float climbOffset = 0.0f;
    float walkBobAmount = 0.012f;
    float sprintBobAmount = 0.03f;
    float bobSpeed = 9.0f;       // steps' rhythm, radians per second at walking speed
    float swayAmount = 0.0015f;  // holder shift per unit of look input
    float swayReturn = 6.0f;     // how fast the sway settles, per second
    float zoomedFactor = 0.2f;   // bob and sway while zoomed
    float poseTime = 0.2f;       // seconds from the hip to the zoomed pose and back

    // This frame's sideways bob (-1 .. 1 times the amount) and sway, read by the weapon roll.
    float horizontalBob = 0.0f;
    float sideSway = 0.0f;

    // The drawn gun's pose pivot, and its offsets at the hip and zoomed (metres, in the
    // pivot's parent's axes). The pivot takes the pose of the moment at once.
    void Carry(engine::GameObject& pivot, const engine::Vec3& unzoomed, const engine::Vec3& zoomed);
    // 0 at the hip, 1 in the zoomed pose, eased in between.
    float aimAmount() const;

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<FPSMovement> movement_;
    engine::Ref<InputControl> input_;
    engine::Ref<PlayerController> player_;
    engine::Vec3 restPosition_{0.0f};
    engine::Vec2 sway_{0.0f};
    float phase_ = 0.0f;
    float climb_ = 0.0f;
    engine::Ref<engine::GameObject> pivot_;
    engine::Vec3 unzoomed_{0.0f};
    engine::Vec3 zoomed_{0.0f};
    float aim_ = 0.0f;  // linear progress from the hip (0) to the zoomed pose (1)
    void PlacePivot();
};

}  // namespace shooter
