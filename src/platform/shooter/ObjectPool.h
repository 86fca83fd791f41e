#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace shooter {

// Reusable objects for things made many times a minute (grenades, bullet marks, tracers,
// impacts): each entry builds its objects once, up to its size, and hands out an inactive
// one; a full entry that may recycle takes back its oldest. Entries are numbered from 1 so
// that 0 can mean "no pool entry" in a weapon's tuning.
class ObjectPool : public engine::Component {
public:
    using Builder = std::function<engine::GameObject*(engine::World&)>;

    // The pool of the scene, or nullptr.
    static ObjectPool* Of(engine::World& world);

    int AddEntry(std::string name, Builder builder, int size, bool recycle = true);
    // A live object of the entry at a pose, or nullptr (an unknown entry, or a full one that
    // does not recycle).
    engine::GameObject* Spawn(int entry, const engine::Vec3& position,
                              const engine::Quat& rotation);
    // Puts an object back (deactivates it); objects not of this pool are left alone.
    void Release(engine::GameObject& object);
    int activeCount(int entry) const;
    int builtCount(int entry) const;

private:
    struct Entry {
        std::string name;
        Builder builder;
        int size = 0;
        bool recycle = true;
        std::vector<engine::Ref<engine::GameObject>> objects;
        std::vector<engine::Ref<engine::GameObject>> order;  // active ones, oldest first
    };
    Entry* Find(int entry);
    std::vector<Entry> entries_;
};

// Marks a pooled object with its entry and, when lifetime is above 0, puts it back after that
// many seconds of game time.
class PooledObject : public engine::Component {
public:
    engine::Ref<ObjectPool> pool;
    int entry = 0;
    float lifetime = 0.0f;

    void OnEnable() override { age_ = 0.0f; }
    void Update() override;
    float age() const { return age_; }

private:
    float age_ = 0.0f;
};

}  // namespace shooter
