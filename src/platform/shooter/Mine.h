#pragma once

#include "platform/engine/Component.h"
#include "platform/shooter/Damageable.h"
#include "platform/shooter/Explosion.h"

namespace shooter {

// A buried mine: a trigger that blows up when the player or an enemy steps into it, or when
// it is shot. It explodes once.
class Mine : public engine::Component, public Damageable {
public:
    Explosion::Settings blast{4.0f, 350.0f, 10.0f, false, nullptr};
    bool exploded() const { return exploded_; }
    void Detonate(bool byPlayer);
    void ApplyDamage(const DamageInfo& info) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool exploded_ = false;
};

}  // namespace shooter
