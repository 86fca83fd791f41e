/*
 * Turns look input and weapon recoil into a view: yaw is written to the parent transform, while
 * pitch is only returned by PitchRotation for a caller to apply. rotationX and rotationY hold the
 * player's aim and climb_ the recoil laid over it, so recoil can settle without moving the aim.
 * Each Update adds input, moves some recoil into climb_, then lets climb_ decay.
 */
#include "platform/shooter/MouseLook.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/shooter/CameraControl.h"
#include "platform/shooter/InputControl.h"
#include "platform/shooter/PlayerController.h"

namespace shooter {

engine::Quat MouseLook::PitchRotation() const {
    // Aim and climb are clamped as a sum, so recoil cannot push the view past the limits.
    return engine::math::Euler(-std::clamp(rotationY + climb_.y, minimumY, maximumY), 0.0f, 0.0f);
}

void MouseLook::SetView(float yaw, float pitch) {
    rotationX = yaw;
    rotationY = std::clamp(pitch, minimumY, maximumY);
    recoilX = recoilY = 0.0f;
    climb_ = engine::Vec2{0.0f};
    ApplyYaw();
}

void MouseLook::ApplyYaw() {
    engine::Transform* body = transform().parent();
    if (body != nullptr)
        body->SetLocalRotation(engine::math::Euler(0.0f, rotationX + climb_.x, 0.0f));
}

void MouseLook::Awake() {
    input_ = gameObject().GetComponentInParent<InputControl>(true);
    player_ = gameObject().GetComponentInParent<PlayerController>(true);
    view_ = GetComponent<CameraControl>();
    if (engine::Transform* body = transform().parent())
        rotationX = engine::math::EulerAngles(body->localRotation()).y;
}

void MouseLook::Update() {
    const engine::Time& time = world().time();
    if (time.timeScale() <= 0.0f) return;
    float dt = time.deltaTime();
    float gain = sensitivity;
    if (player_ && player_->zoomed) gain *= zoomSensitivity;
    if (const InputControl* input = input_.Get()) {
        rotationX += input->lookX * gain;
        rotationY += input->lookY * gain;
    }
    // A share of the accumulated recoil becomes view motion this frame, and a share of the
    // climb settles back.
    float share = std::clamp(recoilRecoverySpeed * dt, 0.0f, 1.0f);
    engine::Vec2 step{recoilX * share, recoilY * share};
    // With recoilY at 10 and a share of 0.2, 2 moves into the climb and 8 waits; kickScale changes
    // what the view gets, not what is drained here.
    recoilX -= step.x;
    recoilY -= step.y;
    climb_ += view_ ? step * view_->kickScale() : step;
    climb_ -= climb_ * std::clamp(recoilReturnSpeed * dt, 0.0f, 1.0f);
    rotationX = engine::math::Repeat(rotationX, 360.0f);
    // The aim is clamped on its own as well, so pushing against a limit stores no extra travel to
    // undo.
    rotationY = std::clamp(rotationY, minimumY, maximumY);
    ApplyYaw();
}

}  // namespace shooter
