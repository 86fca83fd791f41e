#include "platform/shooter/ExplosiveBarrel.h"

#include "platform/engine/World.h"

namespace shooter {

void ExplosiveBarrel::ApplyDamage(const DamageInfo& info) {
    if (exploded_ || fuse_ >= 0.0f || !(info.amount > 0.0f)) return;
    hitPoints -= info.amount;
    if (hitPoints > 0.0f) return;
    // Whoever set it off owns the blast: a player's shot makes it the player's kill.
    blast.fromPlayer = info.fromPlayer;
    fuse_ = chainDelay;
}

void ExplosiveBarrel::Update() {
    if (exploded_ || fuse_ < 0.0f) return;
    fuse_ -= world().time().deltaTime();
    if (fuse_ > 0.0f) return;
    exploded_ = true;
    engine::Vec3 at = transform().position();
    gameObject().SetActive(false);  // out of the blast's own reach and of sight
    Explosion::Detonate(world(), at, blast);
    world().Destroy(&gameObject());
}

}  // namespace shooter
