/*
 * Sets off one explosion when the mine is damaged or a player or enemy enters its trigger, then
 * destroys the mine.
 */
#include "platform/shooter/Mine.h"

#include "platform/engine/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/shooter/Layers.h"

namespace shooter {

void Mine::Detonate(bool byPlayer) {
    if (exploded_) return;
    // Set before the blast so that damage coming back to this mine cannot set it off again.
    exploded_ = true;
    blast.fromPlayer = byPlayer;
    engine::Vec3 at = transform().position();
    gameObject().SetActive(false);
    Explosion::Detonate(world(), at, blast);
    world().Destroy(&gameObject());
}

void Mine::ApplyDamage(const DamageInfo& info) {
    if (info.amount > 0.0f) Detonate(info.fromPlayer);
}

void Mine::OnTriggerEnter(engine::Collider& other) {
    int layer = other.gameObject().layer();
    if (layer == layers::kPlayer || layer == layers::kEnemy) Detonate(false);
}

}  // namespace shooter
