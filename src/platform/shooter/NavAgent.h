#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class CharacterController;
}

namespace shooter {

// Walks its object towards a destination on the character controller of the same object:
// straight across the ground, sliding along walls rather than through them, with gravity.
// Disabling it (a dying enemy) stops it where it is.
class NavAgent : public engine::Component {
public:
    float speed = 1.6f;
    float stoppingDistance = 0.3f;
    float gravity = 20.0f;

    void SetDestination(const engine::Vec3& point);
    void Stop();
    bool hasDestination() const { return hasDestination_; }
    const engine::Vec3& destination() const { return destination_; }
    float remainingDistance() const;
    // Progress stalled for a while against something in the way.
    bool stuck() const { return stuckTime_ > 1.0f; }
    const engine::Vec3& velocity() const { return velocity_; }

    void Update() override;

private:
    engine::Vec3 destination_{0.0f};
    engine::Vec3 velocity_{0.0f};
    float fallSpeed_ = 0.0f;
    float stuckTime_ = 0.0f;
    bool hasDestination_ = false;
};

}  // namespace shooter
