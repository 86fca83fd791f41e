#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Task.h"
#include "platform/shooter/Damageable.h"

namespace engine {
class AudioClip;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace shooter {
class BodyRemover;
class EnemyAI;
class PlayerController;
}  // namespace shooter

namespace enemies {

// An enemy soldier's health for the running level and his death. A hit alerts him when his
// health was already low, a melee blow from behind is a backstab, and the hit that takes his
// last point kills him: either as a ragdoll of his jointed body parts (his gun falls as a
// pickup and, 1.5 s of game time later, the kill is reported to the mission), or, for an enemy
// without body parts, by swapping him for a prepared corpse whose pose copies his. The ragdoll
// death is the only road by which a kill reaches the mission's count, and it counts once.
class CharacterDamage : public engine::Component, public shooter::Damageable {
public:
    engine::Ref<shooter::EnemyAI> BehaviourComponent;
    engine::Ref<shooter::BodyRemover> BodyRemoverComponent;
    std::vector<float> level_hitPoints;
    float hitPoints = 100.0f;
    float initialHitPoints = 100.0f;
    float attackForce = 2.75f;
    engine::Resources::Builder gunItem;
    engine::Ref<engine::GameObject> gunObj;  // the held gun's object
    engine::Ref<engine::GameObject> gunInst;
    std::vector<engine::Ref<engine::Rigidbody>> bodies;
    bool ragdollActive = false;
    bool ragdollState = false;
    engine::Resources::Builder deadReplacement;
    engine::Ref<engine::GameObject> dead;
    std::shared_ptr<const engine::AudioClip> dieSound;
    bool notParent = false;
    bool removeBody = false;
    float bodyStayTime = 15.0f;
    float gunStayTime = -1.0f;
    float sloMoDeathChance = 0.0f;
    bool sloMoBackstab = true;
    float sloMoDeathTime = 0.9f;
    float sloMoBackstabTime = 0.9f;
    engine::Vec3 attackerPos2{0.0f};
    engine::Vec3 attackDir2{0.0f};
    engine::Transform* myTransform = nullptr;
    bool explosionCheck = false;
    std::uint32_t raymask = 1u << 13;
    int levelNumber = 0;
    bool once = true;

    // How far the player's slow motion slows time on a chosen kill or a backstab.
    static constexpr float kSlowMotionScale = 0.3f;
    static constexpr double kKillReportDelay = 1.5;

    void ApplyDamage(float damage, const engine::Vec3& attackDir, const engine::Vec3& attackerPos,
                     engine::Transform* attacker, bool isPlayer, bool isExplosion,
                     engine::Rigidbody* hitBody = nullptr, float bodyForce = 0.0f);
    // The kit's damage entry (enemy shots, blasts, mines) reaches the same hit.
    void ApplyDamage(const shooter::DamageInfo& info) override;
    // The final shot's bullet drops its target as a ragdoll without taking his hit points: he
    // has fallen as much as one shot to nothing, or his pose would go on working his limbs
    // while the body falls away under them.
    bool fallen() const override { return hitPoints <= 0.0f || ragdollActive; }
    float health() const override { return hitPoints; }
    // The ragdoll switch hides the held gun's holder (and drops a pickup in its place).
    bool dropsHeldGun() const override { return gunObj.Get() != nullptr; }

    void RagDollDie(engine::Rigidbody* hitBody, float bodyForce);
    void Die();
    engine::Task waitDie();
    engine::Task ApplyForce(engine::Ref<engine::Rigidbody> body, float force);
    static void CopyTransformsRecurse(engine::Transform& src, engine::Transform& dst);

    void OnEnable() override;
    void Update() override;

private:
    void PlayDieSound();
    void LeaveRegistry();
    void SetRemover();
    void LivingSetUp();
    void RagdollSwitch();
    engine::Vec3 ExplosionAway() const;
    // The scene's player, found once it is active and kept: a search of every object costs
    // more than the rest of a hit.
    shooter::PlayerController* Player();

    engine::Ref<shooter::PlayerController> player_;
    std::int64_t blastFrame_ = -1;
    engine::Vec3 blastCenter_{0.0f};
};

}  // namespace enemies
