/*
 * Keeps one list per world of weak references to enemies, which register and unregister
 * themselves, and sweeps out expired entries on removal.
 */
#include "platform/shooter/EnemyRegistry.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/shooter/EnemyAI.h"

namespace shooter {

EnemyRegistry& EnemyRegistry::Of(engine::World& world) {
    return world.Shared<EnemyRegistry>();
}

void EnemyRegistry::Register(EnemyAI& enemy) {
    // Registering twice leaves a single entry, so Living never repeats an enemy.
    if (!Contains(enemy)) enemies_.emplace_back(&enemy);
}

void EnemyRegistry::Unregister(const EnemyAI& enemy) {
    std::erase_if(enemies_, [&](const engine::Ref<EnemyAI>& r) { return !r || r.Get() == &enemy; });
}

bool EnemyRegistry::Contains(const EnemyAI& enemy) const {
    return std::any_of(enemies_.begin(), enemies_.end(),
                       [&](const engine::Ref<EnemyAI>& r) { return r.Get() == &enemy; });
}

std::vector<EnemyAI*> EnemyRegistry::Living() const {
    std::vector<EnemyAI*> out;
    for (const auto& r : enemies_)
        if (EnemyAI* e = r.Get()) out.push_back(e);
    // Expired references are skipped, not erased, as this method is const.
    return out;
}

}  // namespace shooter
