#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/shooter/Damageable.h"

namespace engine {
class Rigidbody;
}

namespace shooter {

class EnemyAI;

// An enemy's hit points and death. A hit alerts the behaviour; the hit that takes the last
// hit point kills him: he leaves the registry and his spawner's list, his behaviour, gun and
// walking stop, his body parts fall as a ragdoll (the struck part pushed by the hit, every
// part by a blast), `onDeath` is told, and the body remover takes the corpse away after its
// stay time. Hits on a dead enemy are ignored.
class EnemyHealth : public engine::Component, public Damageable {
public:
    float hitPoints = 100.0f;
    float maximumHitPoints = 100.0f;
    float attackForce = 2.75f;   // push on the struck part per unit of the hit's force
    float explosionPush = 3.5f;  // push on every part from a blast
    bool removeBody = true;
    float bodyStayTime = 15.0f;
    std::function<void(EnemyHealth&)> onDeath;

    bool dead() const { return dead_; }
    bool fallen() const override { return dead_; }
    float health() const override { return hitPoints; }
    const DamageInfo& lastHit() const { return lastHit_; }
    EnemyAI* behaviour() const { return ai_.Get(); }

    void ApplyDamage(const DamageInfo& info) override;

    void Awake() override;

private:
    void Die(const DamageInfo& info);
    void Ragdoll(const DamageInfo& info);

    engine::Ref<EnemyAI> ai_;
    DamageInfo lastHit_;
    bool dead_ = false;
};

}  // namespace shooter
