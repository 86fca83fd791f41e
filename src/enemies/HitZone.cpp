/*
 * Takes hits on one body part and hands them to the CharacterDamage of the linked enemy, which
 * keeps the hit points. Blasts go on whole, while other hits carry the part's body and force
 * along, scaled first if the player fired. After a player's hit the zone reads the hit points back
 * to decide whether to announce a head shot.
 */
#include "enemies/HitZone.h"

#include "enemies/CharacterDamage.h"
#include "enemies/EnemySounds.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/PlayerController.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace enemies {

// Resolved at each call through the enemy's AI. The result is null when the link is empty or the
// enemy has no CharacterDamage, so callers must check it.
CharacterDamage* HitZone::enemyDamage() const {
    shooter::EnemyAI* ai = enemy.Get();
    return ai != nullptr ? ai->GetComponent<CharacterDamage>() : nullptr;
}

void HitZone::ApplyDamage(const shooter::DamageInfo& info) {
    if (info.explosion) {
        // A blast is the soldier's, not the part's: it reaches him once, however many parts
        // it overlaps, through his own damage entry.
        if (CharacterDamage* damage = enemyDamage()) damage->ApplyDamage(info);
        return;
    }
    ApplyDamage(info.amount, info.direction, info.attackerPosition, info.attacker, info.fromPlayer,
                info.explosion);
}

void HitZone::ApplyDamage(float damage, const engine::Vec3& attackDir,
                          const engine::Vec3& attackerPos, engine::Transform* attacker,
                          bool isPlayer, bool isExplosion) {
    CharacterDamage* target = enemyDamage();
    if (target == nullptr) {
        world().log().Error(DebugName() + ": this body part has no link to its enemy's damage");
        return;
    }
    if (!isPlayer) {
        target->ApplyDamage(damage, attackDir, attackerPos, attacker, false, isExplosion,
                            zoneBody.Get(), zoneForce);
        return;
    }
    target->ApplyDamage(damage * damageMultiplier, attackDir, attackerPos, attacker, true,
                        isExplosion, zoneBody.Get(), zoneForce);
    // Tested after the damage call, since only then do the hit points include this hit.
    // headShotDone keeps later hits on the same zone from counting again.
    if (headShotSound && !headShotDone && target->hitPoints <= 0.0f &&
        glm::distance(attackerPos, transform().position()) < kHeadShotReach && !isExplosion)
        HeadShot();
}

void HitZone::HeadShot() {
    PlaySoundAt(world(), headShotSound, transform().position(), 0.6f, 0.0f);
    if (sloMoChance >= world().random().Value())
        if (auto* player = world().FindObjectOfType<shooter::PlayerController>())
            player->StartSlowMotion(sloMoTime, CharacterDamage::kSlowMotionScale);
    if (engine::Camera* main = engine::Camera::main(world()); main != nullptr && headShotVoice) {
        engine::GameObject& cam = main->gameObject();
        // A source added here stays on the camera, so the next head shot finds it instead of
        // adding another.
        auto* source = cam.GetComponent<engine::AudioSource>();
        if (source == nullptr) source = cam.AddComponent<engine::AudioSource>();
        source->PlayOneShot(headShotVoice);
    }
    if (shooter::EnemyAI* ai = enemy.Get()) {
        // Activation is what starts the marker: its OnEnable detaches it from the enemy and begins
        // its short life.
        if (engine::GameObject* marker = ai->headShotMarker.Get()) marker->SetActive(true);
        if (engine::GameObject* arrow = ai->indicationArrow.Get()) arrow->SetActive(false);
    }
    // Reached even when the player, camera, marker or arrow is absent, so the count does not
    // depend on what could be shown or played.
    progress::ProgressStore store(world());
    store.SetInt(progress::key::kHeadShots, store.GetInt(progress::key::kHeadShots) + 1);
    headShotDone = true;
}

}  // namespace enemies
