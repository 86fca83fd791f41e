/*
 * Holds an object still by keeping its body kinematic, drains its hit points through ApplyDamage,
 * then hands it to physics and turns its first hard collision into one dose of damage.
 */
#include "platform/shooter/FallingObject.h"

#include "platform/engine/World.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"

namespace shooter {

void FallingObject::Awake() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (body == nullptr) body = gameObject().AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
}

void FallingObject::ApplyDamage(const DamageInfo& info) {
    // The negated test also refuses a NaN amount.
    if (falling_ || !(info.amount > 0.0f)) return;
    hitPoints -= info.amount;
    if (hitPoints > 0.0f) return;
    falling_ = true;
    // Kept because the blow lands in a later collision, which must still be credited to whoever
    // shook the object loose.
    fromPlayer_ = info.fromPlayer;
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
}

void FallingObject::OnCollisionEnter(const engine::Collision& collision) {
    if (!falling_ || landed_ || collision.gameObject == nullptr) return;
    // A slower touch returns before landed_ is set, so a harder one can still hurt; the first hard
    // one uses up the blow whatever it strikes.
    if (glm::length(collision.relativeVelocity) < minimumImpactSpeed) return;
    landed_ = true;
    if (Damageable* d = FindDamageable(*collision.gameObject)) {
        DamageInfo info;
        info.amount = impactDamage;
        info.direction = engine::math::kDown;
        info.attackerPosition = transform().position();
        info.attacker = &transform();
        info.fromPlayer = fromPlayer_;
        d->ApplyDamage(info);
    }
}

}  // namespace shooter
