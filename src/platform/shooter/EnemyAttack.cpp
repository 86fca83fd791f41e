/*
 * Settles each shot by a roll against accuracy, not by following a bullet: a hit delivers damage
 * straight to the target, and a miss is cast into the world to find what it strikes. Both end in a
 * tracer. Range to the target, walls and rate of fire are not checked here, so the caller must do
 * so before Fire. Fire also lights the flash, which Update puts out.
 */
#include "platform/shooter/EnemyAttack.h"

#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/Damageable.h"
#include "platform/shooter/Effects.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/PlayerController.h"

namespace shooter {

namespace {
constexpr float kMissMin = 0.6f;  // how far past the target a miss goes, metres
constexpr float kMissMax = 1.6f;
}  // namespace

bool EnemyAttack::Fire(engine::GameObject& targetObject, const engine::Vec3& aimPoint) {
    engine::World& w = world();
    ++shotsFired_;
    engine::Vec3 from = muzzle ? muzzle->transform().position() : transform().position();
    if (muzzleFlash) {
        muzzleFlash->SetEnabled(true);
        flashLeft_ = flashTime;
    }
    if (fireSound)
        if (auto* source = GetComponent<engine::AudioSource>())
            source->PlayOneShot(fireSound, 0.8f);

    // With accuracy 0.35, a roll of 0.2 hits and one of 0.6 misses.
    bool hit = w.random().Value() < accuracy;
    engine::Vec3 end = aimPoint;
    if (hit) {
        ++hits_;
        DamageInfo info;
        info.amount = damage;
        info.direction = engine::math::NormalizedOrZero(aimPoint - from);
        info.attackerPosition = from;
        info.attacker = &transform();
        // The player's controller comes first; a Damageable is looked for only when there is none.
        if (auto* player = targetObject.GetComponent<PlayerController>())
            player->ApplyDamage(info);
        else if (Damageable* d = FindDamageable(targetObject))
            d->ApplyDamage(info);
    } else {
        // Past the target, off to one side, and on into whatever stops it.
        engine::Vec3 dir = engine::math::NormalizedOrZero(aimPoint - from);
        engine::Vec3 side = engine::math::NormalizedOrZero(glm::cross(dir, engine::math::kUp));
        // A shot straight up or down has no sideways direction from the cross product, so a fixed
        // one is used.
        if (glm::length(side) < 0.5f) side = engine::math::kRight;
        float sign = w.random().Value() < 0.5f ? -1.0f : 1.0f;
        // At least kMissMin to the side, so a miss passes visibly clear of the aim point.
        engine::Vec3 missPoint = aimPoint + side * (sign * w.random().Range(kMissMin, kMissMax)) +
                                 engine::Vec3{0.0f, w.random().Range(-0.5f, 0.5f), 0.0f};
        engine::Vec3 missDir = engine::math::NormalizedOrZero(missPoint - from);
        auto strike =
            engine::PhysicsWorld::Of(w).Raycast(from, missDir, range, layers::kSightBlockers);
        // With nothing struck, the tracer runs the full range and no impact is shown.
        end = strike ? strike.point : from + missDir * range;
        if (strike)
            if (Effects* fx = Effects::Of(w))
                fx->ImpactEffects(*strike.collider, strike.point, true, false, strike.normal);
    }
    if (Effects* fx = Effects::Of(w))
        fx->BulletTracers(engine::math::NormalizedOrZero(end - from), from, glm::length(end - from),
                          0.0f, false);
    return hit;
}

void EnemyAttack::Update() {
    if (flashLeft_ <= 0.0f) return;
    flashLeft_ -= world().time().deltaTime();
    if (flashLeft_ <= 0.0f && muzzleFlash) muzzleFlash->SetEnabled(false);
}

void EnemyAttack::OnDisable() {
    // Puts the flash out at once and clears its timer, so it does not stay lit while the gun is
    // disabled.
    if (muzzleFlash) muzzleFlash->SetEnabled(false);
    flashLeft_ = 0.0f;
}

}  // namespace shooter
