/*
 * Builds its list of enemies once, ties each to this spawner, and tracks the survivors through
 * references that Remove prunes when EnemyHealth reports a death.
 */
#include "platform/shooter/EnemySpawner.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/shooter/EnemyAI.h"

namespace shooter {

void EnemySpawner::OnEnable() {
    if (spawned_) return;
    // Set before building and never cleared, so switching the object off and on again adds no
    // second group.
    spawned_ = true;
    // One scope for the group: the game's outfit is on each enemy before any of them wakes.
    engine::World::BuildScope scope(world());
    for (const EnemySpec& spec : enemies) {
        engine::GameObject* enemy = BuildEnemy(world(), spec, &transform());
        if (enemy == nullptr) continue;
        auto* ai = enemy->GetComponent<EnemyAI>();
        ai->spawner = this;
        ai->spawned = true;
        if (outfit) outfit(*enemy);
        spawnedEnemies.emplace_back(ai);
        ++totalSpawned_;
    }
}

int EnemySpawner::aliveCount() const {
    // Destroyed enemies leave an empty reference behind until the next Remove, so the list's size
    // could be too high.
    return static_cast<int>(std::count_if(spawnedEnemies.begin(), spawnedEnemies.end(),
                                          [](const engine::Ref<EnemyAI>& r) { return bool(r); }));
}

void EnemySpawner::Remove(const EnemyAI& enemy) {
    std::erase_if(spawnedEnemies,
                  [&](const engine::Ref<EnemyAI>& r) { return !r || r.Get() == &enemy; });
}

}  // namespace shooter
