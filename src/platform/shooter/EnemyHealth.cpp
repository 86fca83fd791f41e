/*
 * Takes damage for one enemy and carries out his death. ApplyDamage either passes a survivable hit
 * to the behaviour or calls Die, which shuts the living parts down, hands the body to physics
 * through Ragdoll and starts the remover. Die runs once, because dead_ is set first and
 * ApplyDamage turns later hits away.
 */
#include "platform/shooter/EnemyHealth.h"

#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/shooter/BodyRemover.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyAttack.h"
#include "platform/shooter/EnemyRegistry.h"
#include "platform/shooter/EnemySpawner.h"
#include "platform/shooter/NavAgent.h"

namespace shooter {

void EnemyHealth::Awake() {
    ai_ = GetComponent<EnemyAI>();
    if (auto* remover = GetComponent<BodyRemover>()) remover->SetEnabled(false);
}

void EnemyHealth::ApplyDamage(const DamageInfo& info) {
    // Written as a negated comparison so that a NaN amount is refused along with zero and negative
    // ones.
    if (dead_ || !(info.amount > 0.0f)) return;
    lastHit_ = info;
    hitPoints -= info.amount;
    if (hitPoints > 0.0f) {
        if (EnemyAI* ai = ai_.Get(); ai != nullptr && ai->isActiveAndEnabled()) ai->OnDamaged(info);
        return;
    }
    hitPoints = 0.0f;
    Die(info);
}

void EnemyHealth::Die(const DamageInfo& info) {
    // Set before anything else, so damage dealt from within the steps below, such as by onDeath,
    // cannot start a second death.
    dead_ = true;
    if (EnemyAI* ai = ai_.Get()) {
        EnemyRegistry::Of(world()).Unregister(*ai);
        if (ai->spawned)
            if (EnemySpawner* s = ai->spawner.Get()) s->Remove(*ai);
        if (engine::AudioSource* voice = ai->vocalFx.Get()) voice->Stop();
        if (EnemyAttack* gun = ai->attack.Get()) gun->SetEnabled(false);
        if (NavAgent* nav = ai->agent.Get()) {
            nav->Stop();
            nav->SetEnabled(false);
        }
        ai->StopAllTasks();
        if (engine::GameObject* arrow = ai->indicationArrow.Get()) arrow->SetActive(false);
        ai->SetEnabled(false);
    }
    // The walking capsule goes before the parts are released, so it does not stand among the
    // falling bodies.
    if (auto* cc = GetComponent<engine::CharacterController>()) cc->SetEnabled(false);
    Ragdoll(info);
    if (auto* remover = GetComponent<BodyRemover>()) {
        remover->bodyStayTime = bodyStayTime;
        remover->SetEnabled(removeBody);
    }
    if (onDeath) onDeath(*this);
}

void EnemyHealth::Ragdoll(const DamageInfo& info) {
    // Lowering the origin tilts the push upwards: a part level with the blast and 2.5 away is
    // thrown at 45 degrees.
    engine::Vec3 origin = info.attackerPosition + engine::Vec3{0.0f, -2.5f, 0.0f};
    for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
        body->SetIsKinematic(false);
        if (info.explosion) {
            engine::Vec3 away =
                engine::math::NormalizedOrZero(body->transform().position() - origin);
            body->AddForce(away * explosionPush * world().random().Range(0.7f, 1.3f),
                           engine::ForceMode::VelocityChange);
        } else if (body == info.hitBody) {
            // A velocity change ignores mass. With attackForce 2.75, a bodyForce of 10 doubles the
            // push to 5.5.
            body->AddForce(info.direction * attackForce * (1.0f + info.bodyForce * 0.1f),
                           engine::ForceMode::VelocityChange);
        }
    }
}

}  // namespace shooter
