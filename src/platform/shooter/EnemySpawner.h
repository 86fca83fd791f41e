#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/shooter/EnemyBuilder.h"

namespace shooter {

class EnemyAI;

// An enemy group: the first time its object is switched on it builds the enemies of its list
// under itself and keeps them; dying enemies take themselves off the list. The scene builder
// fills `enemies`; a mission's group stays off until the mission switches it on.
class EnemySpawner : public engine::Component {
public:
    std::vector<EnemySpec> enemies;
    // The game's additions to each enemy (its own damage, markers), made before he wakes.
    std::function<void(engine::GameObject& enemy)> outfit;
    std::vector<engine::Ref<EnemyAI>> spawnedEnemies;
    bool hasSpawned() const { return spawned_; }
    int totalSpawned() const { return totalSpawned_; }
    // The living enemies it built.
    int aliveCount() const;
    void Remove(const EnemyAI& enemy);

    void OnEnable() override;

private:
    bool spawned_ = false;
    int totalSpawned_ = 0;
};

}  // namespace shooter
