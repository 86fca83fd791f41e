/*
 * Drives the frame and owns the life of every object in it. Step runs the clocks, systems, starts,
 * update phases, timed calls and tasks in a fixed order, and frees destroyed objects only at set
 * points, so raw pointers held during a phase stay valid. Components pass through Awake, OnEnable,
 * Start, OnDisable and OnDestroy, with flags on each component recording how far it has come.
 * Objects made inside a BuildScope stay asleep until the outermost scope closes. Hooks can
 * re-enter nearly all of this, so loops here walk by index, by a saved count or over a copy.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <exception>

namespace engine {

World::World(WorldOptions options) : random_(options.seed), tasks_(time_, log_) {
    scenes_.world_ = this;
}

World::~World() {
    Shutdown();
}

// --- frame ---

template <class Hook>
static void SafeCall(Log& log, Component& c, const char* hookName, Hook&& hook) {
    // Nothing may escape a hook into the frame loop: a failing component is reported and the
    // frame goes on.
    try {
        hook();
    } catch (const std::exception& e) {
        log.Error(c.DebugName() + " " + hookName + " failed: " + e.what());
    } catch (...) {
        log.Error(c.DebugName() + " " + hookName + " failed");
    }
}

void World::Dispatch(Component& c, void (Component::*hook)(), const char* hookName) {
    SafeCall(log_, c, hookName, [&] { (c.*hook)(); });
}

void World::RunPhase(Phase& phase, void (Component::*hook)()) {
    // Components added during the phase wait for the next frame (they have not started).
    const size_t count = phase.list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = phase.list[i];
        // Checked for each component as its turn comes, so one that an earlier component disabled
        // in this same phase is skipped.
        if (c->dead_ || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_)
            continue;
        SafeCall(log_, *c, "update", [&] { (c->*hook)(); });
    }
}

template <class Visit>
void World::ForEachSystem(Visit&& visit) {
    // By index: a system may add another while it runs (a front end that creates the render
    // system on first use), which reallocates the list; the new one joins from the next call.
    const size_t count = systems_.size();
    for (size_t i = 0; i < count; ++i)
        visit(*systems_[i]);
}

void World::Step(float realDelta) {
    time_.BeginFrame(realDelta);
    clock_.Tick(time_.unscaledDeltaTime());
    ForEachSystem([&](System& s) { s.BeginFrame(); });
    // Components woken since the last frame get Start before their first FixedUpdate. The second
    // RunStarts, after the fixed steps, does the same for those created by physics code before
    // Update.
    RunStarts();
    while (time_.TakeFixedStep()) {
        RunPhase(fixedUpdate_, &Component::FixedUpdate);
        ForEachSystem([&](System& s) { s.FixedStep(time_.fixedDeltaTime()); });
    }
    time_.EndFixedSteps();
    RunStarts();
    RunPhase(update_, &Component::Update);
    timedCalls_.Run(time_.time());
    tasks_.RunTimeWaits();
    RunPhase(lateUpdate_, &Component::LateUpdate);
    ForEachSystem([&](System& s) { s.Render(); });
    tasks_.RunEndOfFrame();
    // Destruction waits until rendering and end-of-frame tasks are done, so an object destroyed in
    // Update can still be used for the rest of the frame.
    ProcessDestroys();
    int load = scenes_.TakeDueLoad();
    // A negative index means no load is due. The switch happens here, where no component phase is
    // running.
    if (load >= 0) {
        LoadSceneNow(load);
        // Objects the new scene destroyed while waking (a duplicate singleton) never start.
        ProcessDestroys();
    }
    ForEachSystem([&](System& s) { s.EndFrame(); });
}

// --- lifecycle ---

void World::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

void World::RunStarts() {
    // A Start may enable or create components; they start in this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // A component can be in the queue twice if it was dropped while inactive and queued again;
        // the flag lets the pending entry count once.
        if (!c->startQueued_) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;  // re-queued when enabled
        // Set before the call, so enabling the component again from inside its own Start cannot
        // queue a second one.
        c->started_ = true;
        Dispatch(*c, &Component::Start, "Start");
    }
    startQueue_.clear();
}

// Takes a component as far as its state allows. Awake runs once in its life, while OnEnable runs
// once per enabling, paired with OnDisable through enabledCalled_. Both flags are set before their
// hook, so a nested activation from inside the hook does not call it again.
void World::ActivateComponent(Component& c) {
    GameObject& go = *c.gameObject_;
    if (!c.awoken_) {
        c.awoken_ = true;
        Dispatch(c, &Component::Awake, "Awake");
    }
    // Awake may have disabled the component or deactivated its object.
    if (c.dead_ || !c.enabled_ || c.enabledCalled_ || !go.activeInHierarchy_) return;
    c.enabledCalled_ = true;
    Dispatch(c, &Component::OnEnable, "OnEnable");
    QueueStart(c);
}

void World::DeactivateComponent(Component& c) {
    // A component that never got OnEnable gets no OnDisable, which lets callers pass any
    // component.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    Dispatch(c, &Component::OnDisable, "OnDisable");
}

// The first call turns the journal on and returns an empty list, since nothing was recorded before
// it; a caller has to take in existing transforms by other means. Clearing each index lets the
// transform be journaled again at its next change.
std::vector<Transform*> World::TakeMovedTransforms() {
    transforms_.journal = true;
    std::vector<Transform*> moved;
    moved.swap(transforms_.moved);
    std::erase(moved, nullptr);
    for (Transform* t : moved)
        t->journalIndex_ = Transform::kNotJournaled;
    return moved;
}

void World::IndexComponent(Component& c) {
    TypeBucket& bucket = byType_[std::type_index(typeid(c))];
    // An empty bucket is either new or emptied by UnindexComponent, which leaves buckets in the
    // map, so refilling one also bumps the version.
    if (bucket.members.empty()) ++bucketsVersion_;
    auto& m = bucket.members;
    // Nearly always the newest object's newest component: an append.
    auto at = m.empty() || IndexOrder(m.back(), &c)
                  ? m.end()
                  : std::upper_bound(m.begin(), m.end(), &c, IndexOrder);
    m.insert(at, &c);
}

void World::UnindexComponent(Component& c) {
    auto it = byType_.find(std::type_index(typeid(c)));
    if (it == byType_.end()) return;
    auto& m = it->second.members;
    // The binary search gives only a place in the order; the pointer comparison makes sure that
    // this very component is there before erasing.
    auto at = std::lower_bound(m.begin(), m.end(), &c, IndexOrder);
    if (at != m.end() && *at == &c) m.erase(at);
}

void World::Attached(Component& c, std::uint8_t hooks) {
    c.order_ = nextComponentOrder_++;
    IndexComponent(c);
    c.hooks_ = hooks;
    // Listed at once, even when inactive or still in a build; RunPhase passes over it until it has
    // started.
    if (hooks & detail::kFixedUpdate) fixedUpdate_.list.push_back(&c);
    if (hooks & detail::kUpdate) update_.list.push_back(&c);
    if (hooks & detail::kLateUpdate) lateUpdate_.list.push_back(&c);
    GameObject& go = *c.gameObject_;
    // During a build nothing wakes here: WakeBuilt does it when the outermost scope closes.
    if (!go.inBuild_ && go.activeInHierarchy_) ActivateComponent(c);
}

// Works out whether the object is active from its own switch, its parent and dead_, and walks the
// subtree only when the answer changed. A child switched off itself stays inactive when its parent
// comes on, and its subtree is not visited.
void World::RefreshActivation(GameObject& go) {
    const Transform* parent = go.transform_.parent();
    bool parentActive = parent == nullptr || parent->gameObject().activeInHierarchy_;
    bool active = go.activeSelf_ && parentActive && !go.dead_;
    if (active == go.activeInHierarchy_) return;
    // Set before the hooks run, so they read the new state and a hook that flips it back ends the
    // loop below.
    go.activeInHierarchy_ = active;
    if (!go.inBuild_) {
        // Hooks may add components (handled as they attach) or flip the object again.
        const size_t count = go.components_.size();
        for (size_t i = 0; i < count && go.activeInHierarchy_ == active; ++i) {
            Component& c = *go.components_[i];
            if (c.dead_) continue;
            if (active) {
                ActivateComponent(c);
            } else {
                DeactivateComponent(c);
                tasks_.StopOwnedBy(&c);
            }
        }
    }
    // Copied because hooks in the subtree may reparent or add children while it is walked.
    std::vector<Transform*> children = go.transform_.children();
    for (Transform* child : children)
        RefreshActivation(child->gameObject());
}

World::BuildScope::BuildScope(World& world) : world_(world) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    // Scopes nest, and only the last to close wakes the batch. The depth is already 0 by then, so
    // objects created from an Awake are not held back.
    if (--world_.buildDepth_ == 0) world_.WakeBuilt();
}

void World::WakeBuilt() {
    std::vector<GameObject*> batch;
    // Swapped out first, so a build started by an Awake collects and wakes its own batch without
    // disturbing this one.
    batch.swap(built_);
    // Every object of the batch leaves the build first, so an Awake that activates or finds
    // another object of the batch sees it as a normal object.
    for (GameObject* go : batch)
        go->inBuild_ = false;
    for (GameObject* go : batch) {
        if (go->dead_) continue;
        // Components added by these hooks are not counted, because Attached activates them itself
        // now that inBuild_ is false.
        const size_t count = go->components_.size();
        for (size_t i = 0; i < count && go->activeInHierarchy_; ++i)
            if (!go->components_[i]->dead_) ActivateComponent(*go->components_[i]);
    }
}

// --- objects ---

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name), nextObjectId_++);
    GameObject* go = owned.get();
    objects_.push_back(std::move(owned));
    // Marked before the activation below, which would otherwise treat the object as an ordinary
    // one.
    if (buildDepth_ > 0) {
        go->inBuild_ = true;
        built_.push_back(go);
    }
    if (parent != nullptr)
        go->transform_.SetParent(parent, false);  // also settles its activation
    else
        RefreshActivation(*go);
    return go;
}

void World::Destroy(GameObject* go, float delay) {
    if (go == nullptr || go->dead_) return;
    // The object is not marked as queued, so an immediate Destroy can still overtake the delayed
    // one. The call has no owner, so cancelling a component's calls does not drop it. At game time
    // 10 a delay of 2 falls due at 12.
    if (delay > 0.0f) {
        Ref<GameObject> ref(go);
        timedCalls_.Add(
            nullptr, {}, [this, ref] { Destroy(ref.Get()); }, time_.time() + delay, 0.0f, false);
        return;
    }
    if (go->destroyQueued_) return;
    go->destroyQueued_ = true;
    destroyObjects_.push_back(go);
}

void World::Destroy(Component* c) {
    if (c == nullptr || c->dead_ || c->destroyQueued_) return;
    c->destroyQueued_ = true;
    destroyComponents_.push_back(c);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (go == nullptr) return;
    // The flag goes on the root because a scene load looks at parentless objects only and takes
    // whole subtrees with them.
    GameObject& root = go->transform_.root().gameObject();
    if (&root != go)
        log_.Warning("'" + go->name() + "' is kept across scene loads with its root '" +
                     root.name() + "'");
    root.persistent_ = true;
}

void World::ProcessDestroys() {
    // OnDisable and OnDestroy may destroy more, which lands in the member lists while the
    // swapped-out locals are worked on; the loop goes on until nothing new is queued.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<GameObject*> objects;
        std::vector<Component*> components;
        objects.swap(destroyObjects_);
        components.swap(destroyComponents_);
        DestroyNow(objects, components);
    }
}

// Works in stages over the whole batch: mark and collect, run all the hooks, unhook components
// from every list, then unlink and free the objects. Raw pointers have to leave the lists before
// their owners are erased.
void World::DestroyNow(std::vector<GameObject*>& roots, std::vector<Component*>& lone) {
    // Whole subtrees die, parents before children.
    std::vector<GameObject*> dying;
    std::vector<GameObject*> stack;
    for (GameObject* root : roots) {
        if (root->dead_) continue;
        stack.push_back(root);
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            // An object queued together with its ancestor is reached twice; dead_ makes it count
            // once.
            if (go->dead_) continue;
            go->dead_ = true;  // also keeps RefreshActivation from waking it again
            dying.push_back(go);
            const auto& kids = go->transform_.children();
            // Pushed in reverse so the stack pops them in sibling order: for children A and B, B
            // is pushed first and A comes out first.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back(&(*it)->gameObject());
        }
    }
    // Components whose object is dying are collected with that object, so keeping them here would
    // handle them twice.
    lone.erase(std::remove_if(lone.begin(), lone.end(),
                              [](Component* c) { return c->dead_ || c->gameObject_->dead_; }),
               lone.end());

    std::vector<Component*> components;
    for (GameObject* go : dying)
        for (auto& c : go->components_)
            components.push_back(c.get());
    components.insert(components.end(), lone.begin(), lone.end());

    // Every object goes inactive before the first hook, so no OnDisable sees part of the batch
    // still active. All OnDisable calls then come before any OnDestroy.
    for (GameObject* go : dying)
        go->activeInHierarchy_ = false;
    for (Component* c : components)
        DeactivateComponent(*c);
    // A component that never woke, for example on an object that was never active, gets no
    // OnDestroy either.
    for (Component* c : components)
        if (c->awoken_) Dispatch(*c, &Component::OnDestroy, "OnDestroy");

    // Runs after the hooks, so tasks and timed calls that a component started in its own OnDisable
    // or OnDestroy are ended too.
    for (Component* c : components) {
        UnindexComponent(*c);
        c->dead_ = true;
        tasks_.StopOwnedBy(c);
        timedCalls_.Cancel(c, nullptr);
        c->ClearAnchor();
        if (c->startQueued_) {
            c->startQueued_ = false;
            startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), c),
                              startQueue_.end());
        }
    }
    // The filter reads dead_ through the pointers, so it must run before the components are freed
    // below.
    if (!components.empty()) {
        for (Phase* p : {&fixedUpdate_, &update_, &lateUpdate_})
            p->list.erase(std::remove_if(p->list.begin(), p->list.end(),
                                         [](Component* c) { return c->dead_; }),
                          p->list.end());
    }
    for (Component* c : lone) {
        auto& list = c->gameObject_->components_;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [c](const auto& owned) { return owned.get() == c; }),
                   list.end());
    }
    if (dying.empty()) return;

    for (GameObject* go : dying) {
        go->ClearAnchor();
        Transform* parent = go->transform_.parent();
        // Only the top of a dying subtree can hang from a living parent; links inside the subtree
        // are cut by Sever.
        if (parent != nullptr && !parent->gameObject().dead_) {
            auto& siblings = parent->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), &go->transform_),
                           siblings.end());
        }
    }
    // objects_ is freed in list order, not tree order. With the links cut, no Transform destructor
    // reaches a parent or child that is already gone.
    for (GameObject* go : dying)
        go->transform_.Sever();
    for (auto& [tag, bucket] : tags_)
        bucket.erase(
            std::remove_if(bucket.begin(), bucket.end(), [](GameObject* go) { return go->dead_; }),
            bucket.end());
    built_.erase(
        std::remove_if(built_.begin(), built_.end(), [](GameObject* go) { return go->dead_; }),
        built_.end());
    // Frees the objects with their components. The survivors keep their creation order, which is
    // the order Find searches in.
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [](const auto& go) { return go->dead_; }),
        objects_.end());
}

void World::TagChanged(GameObject& go, const std::string& oldTag) {
    if (oldTag != "Untagged") {
        auto it = tags_.find(oldTag);
        if (it != tags_.end()) {
            auto& b = it->second;
            b.erase(std::remove(b.begin(), b.end(), &go), b.end());
        }
    }
    // "Untagged" objects are kept out of the index, so a lookup for that tag finds nothing.
    if (go.tag_ == "Untagged") return;
    auto& bucket = tags_[go.tag_];
    // Ids grow with creation, so each bucket runs from oldest to newest whatever order tags were
    // set in, and FindWithTag returns the oldest active match.
    auto at = std::lower_bound(bucket.begin(), bucket.end(), &go,
                               [](GameObject* a, GameObject* b) { return a->id_ < b->id_; });
    bucket.insert(at, &go);
}

// Matches the last path part against every active object, then climbs the parents for the rest.
// "a/b" finds a "b" directly under an "a" at any depth; "/a/b" also requires that "a" has no
// parent.
GameObject* World::Find(std::string_view path) const {
    bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    if (parts.empty()) return nullptr;
    for (const auto& owned : objects_) {
        GameObject* go = owned.get();
        if (go->dead_ || !go->activeInHierarchy_ || go->name_ != parts.back()) continue;
        const Transform* t = &go->transform_;
        bool match = true;
        // For three parts, i goes 1 then 0, since the last part is already matched; a single part
        // skips the loop.
        for (size_t i = parts.size() - 1; i-- > 0;) {
            t = t->parent();
            if (t == nullptr || t->gameObject().name() != parts[i]) {
                match = false;
                break;
            }
        }
        if (match && rooted && t->parent() != nullptr) match = false;
        if (match) return go;
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto it = tags_.find(std::string(tag));
    if (it == tags_.end()) return nullptr;
    for (GameObject* go : it->second)
        if (go->activeInHierarchy_ && !go->dead_) return go;
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = tags_.find(std::string(tag));
    if (it == tags_.end()) return out;
    for (GameObject* go : it->second)
        if (go->activeInHierarchy_ && !go->dead_) out.push_back(go);
    return out;
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& go : objects_)
        if (!go->dead_) out.push_back(go.get());
    return out;
}

// Counts objects queued for destruction too, until ProcessDestroys frees them.
int World::objectCount() const {
    return static_cast<int>(objects_.size());
}

GameObject* World::Instantiate(std::string_view path, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    const Resources::Builder* builder = resources_.Find(path);
    if (builder == nullptr) {
        log_.Error("no object template at '" + std::string(path) + "'");
        return nullptr;
    }
    return Instantiate(*builder, position, rotation, parent);
}

GameObject* World::Instantiate(const Resources::Builder& builder, const Vec3& position,
                               const Quat& rotation, Transform* parent) {
    // Holds back Awake until this function returns, so the hooks already see the final parent and
    // pose. An outer scope delays them further.
    BuildScope scope(*this);
    GameObject* root = builder(*this);
    if (root == nullptr) {
        log_.Error("an object template built nothing");
        return nullptr;
    }
    // The template's local pose need not be preserved in world space, because the next line
    // overwrites position and rotation with world values. Scale stays local and so combines with
    // the parent's.
    if (parent != nullptr) root->transform_.SetParent(parent, false);
    root->transform_.SetPositionAndRotation(position, rotation);
    return root;
}

// --- scenes and shutdown ---

void World::LoadSceneNow(int index) {
    ForEachSystem([&](System& s) { s.SceneUnloading(); });
    // Destroy only queues here, so objects_ does not change while it is walked.
    for (const auto& go : objects_)
        if (!go->dead_ && go->transform_.parent() == nullptr && !go->persistent_) Destroy(go.get());
    // The old scene is fully gone, hooks included, before the new one builds, so searches made by
    // the builder find only kept objects and newly made ones.
    ProcessDestroys();
    time_.LevelLoaded();
    scenes_.active_ = index;
    ++scenes_.loadCount_;
    {
        // The inner block ends the scope, and so wakes the new objects, before the systems hear
        // SceneLoaded. Objects built before a builder threw are kept and woken as well.
        BuildScope scope(*this);
        try {
            scenes_.scenes_.at(index).builder(*this);
        } catch (const std::exception& e) {
            log_.Error("building scene " + std::to_string(index) + " failed: " + e.what());
        }
    }
    ForEachSystem([&](System& s) { s.SceneLoaded(); });
}

void World::Shutdown() {
    if (shutDown_) return;
    // Set first, so a hook that calls back in, or the destructor after an explicit call, does
    // nothing.
    shutDown_ = true;
    // Hooks may create objects: walk by index over the objects that existed.
    const size_t count = objects_.size();
    for (size_t i = 0; i < count; ++i) {
        GameObject& go = *objects_[i];
        if (go.dead_ || !go.activeInHierarchy_) continue;
        for (size_t k = 0; k < go.components_.size(); ++k) {
            Component& c = *go.components_[k];
            if (c.enabledCalled_) Dispatch(c, &Component::OnApplicationQuit, "OnApplicationQuit");
        }
    }
    // Persistent objects go too, unlike on a scene load.
    for (const auto& go : objects_)
        if (!go->dead_ && go->transform_.parent() == nullptr) Destroy(go.get());
    ProcessDestroys();
    // Clears what belongs to no component, such as tasks owned by the world and delayed destroys,
    // which DestroyNow does not reach.
    tasks_.StopAll();
    timedCalls_.Clear();
    // Reverse order of adding; a system added by another's Shutdown is not shut down itself.
    for (size_t i = systems_.size(); i-- > 0;)
        systems_[i]->Shutdown();
}

}  // namespace engine
