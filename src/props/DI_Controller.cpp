/*
 * Turns stick and jump input into a velocity, kept in `moveDirection` from frame to frame, and
 * moves the character controller by it.
 */
#include "props/DI_Controller.h"

#include "platform/engine/World.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/touch/Controls.h"

namespace props {

void DI_Controller::Update() {
    auto* controller = GetComponent<engine::CharacterController>();
    if (controller == nullptr) return;
    const touch::Controls* controls = touch::Controls::Of(world());
    const float dt = world().time().deltaTime();
    if (controller->isGrounded()) {
        const engine::Vec2 axes =
            controls != nullptr ? controls->Stick(touch::control::kMove) : engine::Vec2{0.0f};
        // Replaces the whole velocity, which drops any fall speed built up; in the air the
        // sideways speed carries on unchanged.
        moveDirection = transform().TransformDirection(engine::Vec3{axes.x, 0.0f, axes.y}) * speed;
        if (controls != nullptr && controls->GetButton(touch::control::kJump))
            moveDirection.y = jumpSpeed;
    }
    // With the default values and a 0.05 s frame, a jump's 8 becomes 7 and the object rises 0.35.
    moveDirection.y -= gravity * dt;
    controller->Move(moveDirection * dt);
}

}  // namespace props
