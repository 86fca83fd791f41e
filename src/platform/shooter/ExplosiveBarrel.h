#pragma once

#include "platform/engine/Component.h"
#include "platform/shooter/Damageable.h"
#include "platform/shooter/Explosion.h"

namespace shooter {

// A barrel that blows up when shot enough or caught in a blast (a short delay lets chains of
// barrels go off one after another rather than all in one frame). It explodes once.
class ExplosiveBarrel : public engine::Component, public Damageable {
public:
    float hitPoints = 30.0f;
    float chainDelay = 0.15f;  // seconds from the fatal hit to the blast
    Explosion::Settings blast{7.0f, 300.0f, 14.0f, false, nullptr};

    bool exploded() const { return exploded_; }
    void ApplyDamage(const DamageInfo& info) override;
    void Update() override;

private:
    float fuse_ = -1.0f;
    bool exploded_ = false;
};

}  // namespace shooter
