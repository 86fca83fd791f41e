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
    ThrowDebris(at);
    world().Destroy(&gameObject());
}

void ExplosiveBarrel::ThrowDebris(const engine::Vec3& at) {
    if (debrisTemplate.empty()) return;
    engine::Random& random = world().random();
    for (int i = 0; i < debrisPieces; ++i) {
        // Spread a little over the barrel's top so the pieces do not start inside each other.
        const engine::Vec2 spread = random.InsideUnitCircle() * 0.35f;
        const engine::Vec3 from = at + engine::Vec3{spread.x, 0.6f + 0.25f * float(i), spread.y};
        world().Instantiate(debrisTemplate, from,
                            engine::math::Euler(0.0f, random.Range(0.0f, 360.0f), 0.0f));
    }
}

}  // namespace shooter
