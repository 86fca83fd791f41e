/*
 * Hands out reusable objects by entry number, building them only as demand grows. Spawn looks for
 * an inactive object first, then builds one if the entry has room, and last takes back the oldest
 * active one. Each built object carries a PooledObject tag, through which Release finds its entry
 * and an expired lifetime finds its way back here.
 */
#include "platform/shooter/ObjectPool.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace shooter {

ObjectPool* ObjectPool::Of(engine::World& world) {
    return world.FindObjectOfType<ObjectPool>();
}

int ObjectPool::AddEntry(std::string name, Builder builder, int size, bool recycle) {
    Entry e;
    e.name = std::move(name);
    e.builder = std::move(builder);
    // A size of 0 or less becomes 1, so an entry can hold at least one object.
    e.size = std::max(1, size);
    e.recycle = recycle;
    entries_.push_back(std::move(e));
    // The new count is the entry's number, one above its index: the first entry gets 1.
    return static_cast<int>(entries_.size());
}

ObjectPool::Entry* ObjectPool::Find(int entry) {
    if (entry < 1 || entry > static_cast<int>(entries_.size())) return nullptr;
    return &entries_[entry - 1];
}

engine::GameObject* ObjectPool::Spawn(int entry, const engine::Vec3& position,
                                      const engine::Quat& rotation) {
    Entry* e = Find(entry);
    if (e == nullptr) {
        world().log().Error("ObjectPool: no pool entry " + std::to_string(entry));
        return nullptr;
    }
    std::erase_if(e->objects, [](const auto& r) { return !r; });
    // Objects can also be switched off without Release, so the order is cleared of them before its
    // front is taken as the oldest.
    std::erase_if(e->order, [](const auto& r) { return !r || !r->activeSelf(); });
    engine::GameObject* go = nullptr;
    for (const auto& r : e->objects)
        if (!r->activeSelf()) {
            go = r.Get();
            break;
        }
    if (go == nullptr && static_cast<int>(e->objects.size()) < e->size) {
        engine::World::BuildScope scope(world());
        go = e->builder(world());
        if (go == nullptr) return nullptr;
        go->transform().SetParent(&transform(), false);
        auto* tag = go->GetComponent<PooledObject>();
        if (tag == nullptr) tag = go->AddComponent<PooledObject>();
        tag->pool = this;
        tag->entry = entry;
        // Off until it has its pose, so that new and reused objects both come to life in the
        // SetActive(true) below.
        go->SetActive(false);
        e->objects.emplace_back(go);
    }
    if (go == nullptr) {
        if (!e->recycle || e->order.empty()) return nullptr;
        go = e->order.front().Get();
        go->SetActive(false);  // restarts its life: OnDisable, then OnEnable below
    }
    // A recycled object is still at the front; removing it first keeps it in the order once, now
    // as the newest.
    std::erase_if(e->order, [go](const auto& r) { return r.Get() == go; });
    // Brings back an object that was attached elsewhere during its last use.
    go->transform().SetParent(&transform(), false);
    go->transform().SetPositionAndRotation(position, rotation);
    go->SetActive(true);
    e->order.emplace_back(go);
    return go;
}

void ObjectPool::Release(engine::GameObject& object) {
    auto* tag = object.GetComponent<PooledObject>();
    if (tag == nullptr || tag->pool.Get() != this) return;
    object.SetActive(false);
    if (Entry* e = Find(tag->entry))
        std::erase_if(e->order, [&](const auto& r) { return !r || r.Get() == &object; });
}

int ObjectPool::activeCount(int entry) const {
    if (entry < 1 || entry > static_cast<int>(entries_.size())) return 0;
    const Entry& e = entries_[entry - 1];
    return static_cast<int>(std::count_if(e.objects.begin(), e.objects.end(),
                                          [](const auto& r) { return r && r->activeSelf(); }));
}

// May still count objects destroyed since the entry's last Spawn, as dead references are dropped
// there.
int ObjectPool::builtCount(int entry) const {
    if (entry < 1 || entry > static_cast<int>(entries_.size())) return 0;
    return static_cast<int>(entries_[entry - 1].objects.size());
}

// A lifetime of 0 or less leaves the object out until someone puts it back. If the pool is gone,
// the object just switches itself off.
void PooledObject::Update() {
    if (lifetime <= 0.0f) return;
    age_ += world().time().deltaTime();
    if (age_ < lifetime) return;
    if (ObjectPool* p = pool.Get())
        p->Release(gameObject());
    else
        gameObject().SetActive(false);
}

}  // namespace shooter
