/*
 * Turns the player's movement, look input and zoom into a local offset for the weapon holder each
 * frame, and separately slides the drawn gun's pivot between its hip and zoomed poses. Bob, sway
 * and climb are added to the rest position captured in Awake, so offsets do not pile up in the
 * transform. Zoom progress is kept here and not with the gun, so a pivot handed over through Carry
 * joins the pose at its current point.
 */
#include "platform/shooter/WeaponAiming.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/shooter/FPSMovement.h"
#include "platform/shooter/InputControl.h"
#include "platform/shooter/PlayerController.h"

namespace shooter {

void WeaponAiming::Awake() {
    movement_ = gameObject().GetComponentInParent<FPSMovement>(true);
    input_ = gameObject().GetComponentInParent<InputControl>(true);
    player_ = gameObject().GetComponentInParent<PlayerController>(true);
    restPosition_ = transform().localPosition();
}

void WeaponAiming::LateUpdate() {
    float dt = world().time().deltaTime();
    if (dt <= 0.0f) return;
    const FPSMovement* move = movement_.Get();
    bool walking = move != nullptr && move->moving && move->grounded;
    bool sprinting = walking && move->sprintActive;
    float factor = player_ && player_->zoomed ? zoomedFactor : 1.0f;
    float amount = (sprinting ? sprintBobAmount : walkBobAmount) * factor;
    if (walking) {
        phase_ += bobSpeed * (sprinting ? 1.4f : 1.0f) * dt;
        // The wrap at 4 pi is a whole number of periods for both the sine and the absolute cosine,
        // so the phase stays small without a jump in the bob.
        phase_ = std::fmod(phase_, 2.0f * engine::math::kPi * 2.0f);
    } else {
        amount = 0.0f;
    }
    horizontalBob = std::sin(phase_) * (walking ? 1.0f : 0.0f);
    float bobX = horizontalBob * amount;
    float bobY = -std::abs(std::cos(phase_)) * amount * (walking ? 1.0f : 0.0f);

    engine::Vec2 look{0.0f};
    if (const InputControl* in = input_.Get()) look = engine::Vec2{in->lookX, in->lookY};
    engine::Vec2 target = -look * swayAmount * factor;
    // Closes a share of the gap each frame: at the default 6 per second, a 0.02 s frame covers 12%
    // of it. The clamp keeps a frame longer than 1/6 s from overshooting the target.
    sway_ += (target - sway_) * std::clamp(swayReturn * dt, 0.0f, 1.0f);
    sideSway = sway_.x;
    climb_ = engine::math::MoveTowards(climb_, climbOffset, 3.0f * dt);
    transform().SetLocalPosition(restPosition_ +
                                 engine::Vec3{bobX + sway_.x, bobY + sway_.y + climb_, 0.0f});

    const bool zoomed = player_ && player_->zoomed;
    // With the default 0.2 s, a 0.02 s frame moves the pose by 0.1, so a full change takes ten
    // frames. A pose time of zero changes it in one frame and avoids the division.
    const float step = poseTime > 0.0f ? dt / poseTime : 1.0f;
    aim_ = engine::math::MoveTowards(aim_, zoomed ? 1.0f : 0.0f, step);
    PlacePivot();
}

void WeaponAiming::Carry(engine::GameObject& pivot, const engine::Vec3& unzoomed,
                         const engine::Vec3& zoomed) {
    pivot_ = &pivot;
    unzoomed_ = unzoomed;
    zoomed_ = zoomed;
    PlacePivot();
}

float WeaponAiming::aimAmount() const {
    // Eased at both ends: the gun starts up gently and settles on the eye without a knock.
    return aim_ * aim_ * (3.0f - 2.0f * aim_);
}

void WeaponAiming::PlacePivot() {
    if (engine::GameObject* pivot = pivot_.Get())
        pivot->transform().SetLocalPosition(unzoomed_ + (zoomed_ - unzoomed_) * aimAmount());
}

}  // namespace shooter
