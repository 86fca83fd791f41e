#pragma once

#include "platform/engine/Component.h"
#include "platform/shooter/Damageable.h"

namespace shooter {

// Something hung up high (a sign, a lamp, a rock on a ledge): held still until enough damage
// shakes it loose, then it falls under gravity and hurts what it lands on.
class FallingObject : public engine::Component, public Damageable {
public:
    float hitPoints = 10.0f;
    float impactDamage = 150.0f;
    float minimumImpactSpeed = 3.0f;
    bool falling() const { return falling_; }
    void ApplyDamage(const DamageInfo& info) override;
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool falling_ = false;
    bool landed_ = false;
    bool fromPlayer_ = false;
};

}  // namespace shooter
