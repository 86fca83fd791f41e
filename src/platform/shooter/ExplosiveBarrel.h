#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/shooter/Damageable.h"
#include "platform/shooter/Explosion.h"

namespace shooter {

// A barrel that blows up when shot enough or caught in a blast (a short delay lets chains of
// barrels go off one after another rather than all in one frame). It explodes once, and may
// throw debris: debrisPieces objects built from the template registered under debrisTemplate,
// each at the blast turned a random way about the up axis, so the game decides what flies.
class ExplosiveBarrel : public engine::Component, public Damageable {
public:
    float hitPoints = 30.0f;
    float chainDelay = 0.15f;  // seconds from the fatal hit to the blast
    Explosion::Settings blast{7.0f, 300.0f, 14.0f, false, nullptr};
    std::string debrisTemplate;  // empty: no debris
    int debrisPieces = 0;

    bool exploded() const { return exploded_; }
    void ApplyDamage(const DamageInfo& info) override;
    void Update() override;

private:
    void ThrowDebris(const engine::Vec3& at);

    float fuse_ = -1.0f;
    bool exploded_ = false;
};

}  // namespace shooter
