#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/shooter/Damageable.h"

namespace engine {
class AudioClip;
class Rigidbody;
class Transform;
}  // namespace engine

namespace shooter {
class EnemyAI;
}

namespace enemies {

class CharacterDamage;

// One body part of an enemy (the head, the chest, a limb). The player's hits are scaled by the
// part's multiplier and push the part's own body; anyone else's hit passes unscaled. A zone
// that carries a head-shot sound announces the player's killing hit on it: the sting at the
// part, the voice through the main camera, the "HEADSHOT" marker, and one more head shot for
// the mission's stars, at most once.
class HitZone : public engine::Component, public shooter::Damageable {
public:
    engine::Ref<shooter::EnemyAI> enemy;
    float damageMultiplier = 1.0f;
    float zoneForce = 0.0f;
    std::shared_ptr<const engine::AudioClip> headShotSound;
    std::shared_ptr<const engine::AudioClip> headShotVoice;
    bool headShotDone = false;
    float sloMoChance = 0.0f;
    float sloMoTime = 0.9f;
    engine::Ref<engine::Rigidbody> zoneBody;

    // Farther than this, a killing head hit is not announced.
    static constexpr float kHeadShotReach = 1000.0f;

    void ApplyDamage(float damage, const engine::Vec3& attackDir, const engine::Vec3& attackerPos,
                     engine::Transform* attacker, bool isPlayer, bool isExplosion);
    void ApplyDamage(const shooter::DamageInfo& info) override;

    CharacterDamage* enemyDamage() const;

private:
    void HeadShot();
};

}  // namespace enemies
