#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class CharacterController;
class Collider;
class GameObject;
}  // namespace engine

namespace shooter {

class InputControl;

// Walks the player on the character controller on the same object: walking, sprinting,
// crouching, lying prone, jumping, falling, climbing ladders and swimming. It owns the flags
// the weapons read to decide whether the gun is lowered, may reload or may fire. The player
// object's origin is at its feet; stance changes resize the capsule from the feet up and ease
// the eye height, and standing up is refused while something solid is over the head.
//
// Ladders and water are trigger volumes tagged "Ladder" and "Water": inside a ladder the
// forward input climbs and the gun is lowered; with the capsule's middle in water the player
// swims, and with the eyes under the surface he holds his breath (and guns may not fire).
class FPSMovement : public engine::Component {
public:
    // --- tuning ---
    float walkSpeed = 4.0f;
    float sprintSpeed = 7.0f;
    float crouchSpeed = 2.0f;
    float proneSpeed = 1.0f;
    float swimSpeed = 2.5f;
    float climbSpeed = 2.5f;
    float backwardFactor = 0.75f;  // walking backwards is slower
    float jumpHeight = 1.1f;
    float gravity = 20.0f;
    float standingHeight = 1.9f;
    float crouchingHeight = 1.2f;
    float proneHeight = 0.6f;
    float eyeBelowTop = 0.15f;       // eyes sit this far below the top of the capsule
    float stanceChangeSpeed = 4.0f;  // eye height units per second
    // Sprinting needs the stick pushed forward, not just any way.
    bool sprintForwardOnly = true;
    // Weapons may reload while the player sprints.
    bool reloadWhileSprinting = false;

    // --- this frame's state ---
    float inputX = 0.0f;  // the horizontal (strafe) movement input, -1 .. 1
    float inputY = 0.0f;  // the vertical (forward) movement input, -1 .. 1
    engine::Vec3 velocity{0.0f};
    bool grounded = false;
    bool jumping = false;  // left the ground by a jump and not landed since
    bool moving = false;   // the stick is pushed and the player actually goes somewhere
    bool canRun = false;   // nothing but the sprint input keeps him from running
    bool sprintActive = false;
    // Sprinting stops until the sprint input is let go (a reload started while sprinting).
    bool cancelSprint = false;
    bool crouched = false;
    bool prone = false;
    bool risingFromProne = false;  // getting up from prone: the eyes are still rising
    float fallDistance = 0.0f;     // height fallen since the feet left the ground
    // How much taller than the standard 1.9-unit soldier the player stands (0 = standard);
    // melee reach grows with it.
    float heightFactor = 0.0f;
    bool climbing = false;
    bool swimming = false;
    bool holdingBreath = false;  // the eyes are under water
    bool lowerGunForClimb = false;
    bool lowerGunForSwim = false;
    // The gun is put away: set by a weapon that has nothing to show (an empty grenade) and
    // while climbing; the weapon manager clears it when it draws the next weapon.
    bool hideWeapon = false;
    // The player carries something in his hands (a crate): weapons neither fire nor melee.
    bool holdingObject = false;

    // The object that shows the player's own body (seen in third person and in mirrors).
    engine::Ref<engine::GameObject> bodyObject;

    // Asked when reload is pressed while sprinting; true means a reload started, and the
    // sprint then stops. Set by whoever owns the weapons.
    std::function<bool()> checkForReload;
    // Told the height of each fall when the feet touch the ground again.
    std::function<void(float)> onLanded;

    engine::CharacterController* controller() const;
    // Height of the eyes above the feet now (eased between stances).
    float eyeHeight() const { return eyeHeight_; }
    float targetHeight() const;
    // Tries the stances; false when the head has no room to stand up or crouch.
    bool SetCrouched(bool crouch);
    bool SetProne(bool lieDown);

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool RoomFor(float height) const;
    void ApplyHeight(float height);
    void UpdateVolumes();
    void UpdateSprint(const InputControl* input);
    engine::Vec3 Walk(float dt);

    engine::Ref<InputControl> input_;
    std::vector<engine::Ref<engine::Collider>> ladders_;
    std::vector<engine::Ref<engine::Collider>> water_;
    float eyeHeight_ = 0.0f;
    float appliedHeight_ = 0.0f;
    float fallStart_ = 0.0f;
    bool wasGrounded_ = true;
};

}  // namespace shooter
