#pragma once

#include <vector>

#include "platform/engine/Ref.h"

namespace engine {
class World;
}

namespace shooter {

class EnemyAI;

// The living enemies of a world (world.Shared<EnemyRegistry>()): an enemy joins when its
// behaviour wakes and leaves when it dies or is destroyed. The mission's kill arithmetic does
// not use it; it is for sight, backstabs, explosions and the demonstration yard's counter.
class EnemyRegistry {
public:
    static EnemyRegistry& Of(engine::World& world);
    void Register(EnemyAI& enemy);
    void Unregister(const EnemyAI& enemy);
    bool Contains(const EnemyAI& enemy) const;
    // Living, still existing enemies, in the order they joined.
    std::vector<EnemyAI*> Living() const;
    int count() const { return static_cast<int>(Living().size()); }

private:
    std::vector<engine::Ref<EnemyAI>> enemies_;
};

}  // namespace shooter
