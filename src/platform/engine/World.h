#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/System.h"
#include "platform/engine/TaskScheduler.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimedCalls.h"
#include "platform/engine/Transform.h"

namespace engine {

struct WorldOptions {
    std::uint64_t seed = 1;
};

// Everything of one running game: objects, scenes, time, tasks, random numbers, the wall clock,
// the log and the systems (physics, audio, input, store, renderer) that plug into the frame.
// Nothing is global, so two worlds in one process never see each other.
//
// One frame (Step):
//   systems' BeginFrame (input) -> pending Starts -> fixed steps owed by scaled time, each
//   FixedUpdate then the systems' FixedStep (physics) -> pending Starts -> Update -> timed
//   calls and tasks waiting on time, frames or conditions -> LateUpdate -> systems' Render ->
//   tasks waiting for the end of the frame -> deferred destroys, then a due scene load ->
//   systems' EndFrame (the store's commit).
class World {
public:
    explicit World(WorldOptions options = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    virtual ~World();

    // Runs one frame of realDelta seconds of real time.
    void Step(float realDelta);

    // --- objects ---
    // A new active object at the origin, under parent when given.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Queues the object (with its children) or the component for destruction at the end of
    // this frame, or after delay game seconds.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // Keeps the object's whole hierarchy across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // Active objects only, oldest first.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Every live object, oldest first, active or not.
    std::vector<GameObject*> AllObjects() const;
    int objectCount() const;

    // Builds an object template registered under path at the given pose; nullptr (with a
    // message) for an unknown path.
    GameObject* Instantiate(std::string_view path, const Vec3& position = Vec3{0.0f},
                            const Quat& rotation = math::kIdentity, Transform* parent = nullptr);
    GameObject* Instantiate(const Resources::Builder& builder, const Vec3& position,
                            const Quat& rotation, Transform* parent = nullptr);

    // While a build scope is open, objects created in it get no hooks; when the outermost
    // scope closes, each of them that is active runs Awake and OnEnable, oldest first, and
    // their Starts follow before their first update. Scenes and templates are built this way
    // so that Awake sees the finished scene.
    class BuildScope {
    public:
        explicit BuildScope(World& world);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };

    // --- services of the world ---
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Log& log() const { return log_; }
    SceneManager& scenes() { return scenes_; }
    const SceneManager& scenes() const { return scenes_; }
    Resources& resources() { return resources_; }
    TaskScheduler& tasks() { return tasks_; }
    TimedCalls& timedCalls() { return timedCalls_; }

    // Systems, one of each type, called in the order added.
    template <class T, class... Args>
    T& AddSystem(Args&&... args);
    template <class T>
    T* FindSystem() const;

    // State "shared by a class" (a singleton's instance, a class-wide counter) kept per world:
    // one default-constructed T for this world, made on first use.
    template <class T>
    T& Shared();

    // Bumped whenever any transform of this world changes. A system that mirrors transforms
    // (physics) compares it with the value it last saw and skips its scan when nothing moved.
    std::uint64_t transformEpoch() const { return transforms_.epoch; }
    // The transforms changed since the last take, each once, oldest change first (destroyed ones
    // left out), for the one system that mirrors transforms: it then visits what moved instead
    // of everything. Nothing is recorded until the first take.
    std::vector<Transform*> TakeMovedTransforms();
    // Bumped whenever any object of this world changes its layer, for the same purpose.
    std::uint64_t layerEpoch() const { return layerEpoch_; }

    // Asks the front end to end the program after this frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Ends the world: OnApplicationQuit hooks, systems' Shutdown, then every object goes.
    // Runs once; the destructor calls it.
    void Shutdown();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct Phase {
        std::vector<Component*> list;
        bool dirty = false;
    };

    void Attached(Component& c, std::uint8_t hooks);
    void RefreshActivation(GameObject& go);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void WakeBuilt();
    void RunStarts();
    void RunPhase(Phase& phase, void (Component::*hook)());
    void QueueStart(Component& c);
    void QueueDestroyTree(GameObject& go);
    void ProcessDestroys();
    void DestroyNow(std::vector<GameObject*>& objects, std::vector<Component*>& components);
    void LoadSceneNow(int index);
    void TagChanged(GameObject& go, const std::string& oldTag);
    void Dispatch(Component& c, void (Component::*hook)(), const char* hookName);
    template <class Visit>
    void ForEachSystem(Visit&& visit);

    // The live components of one concrete type, in the order a walk over the objects (oldest
    // first) and their components (in the order added) would meet them. Buckets are never
    // erased, so pointers to them stay valid.
    struct TypeBucket {
        std::vector<Component*> members;
        // Whether this type converts to a requested type, learned from a member once.
        std::unordered_map<std::type_index, bool> convertsTo;
    };
    // The buckets whose type converts to one requested type; remade when a bucket gains its
    // first member (a type the answer may not yet cover).
    struct TypeMatches {
        std::uint64_t version = ~std::uint64_t{0};
        std::vector<TypeBucket*> buckets;
    };
    void IndexComponent(Component& c);
    void UnindexComponent(Component& c);
    template <class T>
    const std::vector<TypeBucket*>& BucketsOf() const;
    static bool Passes(const Component& c, bool includeInactive);
    // Oldest object first, then the order the object's components were added in.
    static bool IndexOrder(const Component* a, const Component* b) {
        std::uint64_t ia = a->gameObject_->id(), ib = b->gameObject_->id();
        return ia != ib ? ia < ib : a->order_ < b->order_;
    }

    mutable Log log_;
    Time time_;
    Random random_;
    Clock clock_;
    SceneManager scenes_;
    Resources resources_;
    TaskScheduler tasks_;
    TimedCalls timedCalls_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<std::string, std::vector<GameObject*>> tags_;
    std::vector<GameObject*> built_;
    std::vector<Component*> startQueue_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    Phase fixedUpdate_, update_, lateUpdate_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemIndex_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> shared_;
    std::unordered_map<std::type_index, TypeBucket> byType_;
    mutable std::unordered_map<std::type_index, TypeMatches> matches_;
    std::uint64_t bucketsVersion_ = 0;
    TransformChanges transforms_;
    std::uint64_t layerEpoch_ = 0;
    std::uint64_t nextObjectId_ = 1;
    std::uint64_t nextComponentOrder_ = 1;
    int buildDepth_ = 0;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

inline bool World::Passes(const Component& c, bool includeInactive) {
    const GameObject& go = *c.gameObject_;
    if (c.dead_ || go.dead_) return false;
    return includeInactive || (go.activeInHierarchy() && c.enabled());
}

template <class T>
const std::vector<World::TypeBucket*>& World::BucketsOf() const {
    TypeMatches& m = matches_[std::type_index(typeid(T))];
    if (m.version == bucketsVersion_) return m.buckets;
    m.buckets.clear();
    for (auto& [type, bucket] : const_cast<World*>(this)->byType_) {
        if (bucket.members.empty()) continue;
        auto [answer, fresh] = bucket.convertsTo.try_emplace(std::type_index(typeid(T)), false);
        if (fresh) answer->second = dynamic_cast<T*>(bucket.members.front()) != nullptr;
        if (answer->second) m.buckets.push_back(&bucket);
    }
    m.version = bucketsVersion_;
    return m.buckets;
}

// Both finds touch only the components of matching types: the per-type index replaces a walk
// over every object and a dynamic_cast on each of its components.
template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    Component* best = nullptr;
    for (const TypeBucket* bucket : BucketsOf<T>())
        for (Component* c : bucket->members) {
            if (!Passes(*c, includeInactive)) continue;
            if (best == nullptr || IndexOrder(c, best)) best = c;
            break;
        }
    return best != nullptr ? static_cast<T*>(dynamic_cast<T*>(best)) : nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    const auto& buckets = BucketsOf<T>();
    std::vector<Component*> found;
    for (const TypeBucket* bucket : buckets)
        for (Component* c : bucket->members)
            if (Passes(*c, includeInactive)) found.push_back(c);
    if (buckets.size() > 1) std::sort(found.begin(), found.end(), IndexOrder);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found)
        out.push_back(dynamic_cast<T*>(c));
    return out;
}

template <class T, class... Args>
T& World::AddSystem(Args&&... args) {
    static_assert(std::is_base_of_v<System, T>);
    if (T* existing = FindSystem<T>()) return *existing;
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    systemIndex_[std::type_index(typeid(T))] = system.get();
    systems_.push_back(std::move(system));
    return ref;
}

template <class T>
T* World::FindSystem() const {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T>
T& World::Shared() {
    auto& slot = shared_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
}

}  // namespace engine
