/*
 * Each frame this heads straight for the destination on the ground plane, and the character
 * controller settles what the walls and floor allow. Velocity is then measured from the ground
 * really covered, and the stuck timer runs on that measured speed.
 */
#include "platform/shooter/NavAgent.h"

#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/physics/CharacterController.h"

namespace shooter {

void NavAgent::SetDestination(const engine::Vec3& point) {
    destination_ = point;
    hasDestination_ = true;
    stuckTime_ = 0.0f;
}

void NavAgent::Stop() {
    hasDestination_ = false;
    velocity_ = engine::Vec3{0.0f};
}

float NavAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    engine::Vec3 d = destination_ - transform().position();
    return std::hypot(d.x, d.z);
}

void NavAgent::Update() {
    float dt = world().time().deltaTime();
    auto* cc = GetComponent<engine::CharacterController>();
    if (dt <= 0.0f || cc == nullptr || !cc->isActiveAndEnabled()) return;
    engine::Vec3 planar{0.0f};
    if (hasDestination_) {
        engine::Vec3 d = destination_ - transform().position();
        d.y = 0.0f;
        float dist = glm::length(d);
        if (dist <= stoppingDistance) {
            hasDestination_ = false;
        } else {
            // The second limit keeps a long frame from overshooting: with 0.4 left and a 0.5 s
            // frame, the speed is 0.8 instead of 1.6.
            planar = d / dist * std::min(speed, dist / dt);
        }
    }
    // Counted positive downwards; the steady 2 presses a grounded agent onto the floor.
    fallSpeed_ = cc->isGrounded() ? 2.0f : fallSpeed_ + gravity * dt;
    engine::Vec3 before = transform().position();
    cc->Move((planar + engine::Vec3{0.0f, -fallSpeed_, 0.0f}) * dt);
    engine::Vec3 moved = (transform().position() - before) / dt;
    velocity_ = engine::Vec3{moved.x, 0.0f, moved.z};
    bool blocked = hasDestination_ && glm::length(velocity_) < speed * 0.2f;
    stuckTime_ = blocked ? stuckTime_ + dt : 0.0f;
}

}  // namespace shooter
