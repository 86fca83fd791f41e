/*
 * Compares the touching pairs found after a physics step with the pairs kept from the step before
 * and turns the difference into enter, stay and exit calls on components. Update drives the work:
 * Gather reads Bullet's manifolds into a list sorted by key, the old list is matched against it,
 * and Send passes each event to both sides. pairs_ must stay sorted by key, because Update finds
 * pairs in it by binary search. Handlers run while pairs_ is being read, so Forget only queues a
 * collider until the last event has gone out.
 */
#include "platform/engine/physics/ContactTracker.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/World.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SafeHook.h"

namespace engine {

namespace {

// Closer than this counts as touching, a little more than Bullet's own contact margin.
constexpr float kTouchDistance = 0.01f;

// The order of the arguments does not matter: ids 7 and 3 give 3 in the upper half and 7 in the
// lower half either way. Sorting by key therefore sorts by the lower id, then by the higher.
std::uint64_t Key(std::uint32_t ia, std::uint32_t ib) {
    return (static_cast<std::uint64_t>(std::min(ia, ib)) << 32) | std::max(ia, ib);
}

// Where a collider's events go: its own object, and its body's object when that is another.
template <class Visit>
void ForEachReceiver(Collider& c, Visit&& visit) {
    GameObject& own = c.gameObject();
    GameObject* body =
        c.attachedRigidbody() != nullptr ? &c.attachedRigidbody()->gameObject() : nullptr;
    // The second entry is null when the body sits on the collider's own object, so a component
    // there hears the event once, not twice.
    for (GameObject* go : {&own, body == &own ? nullptr : body}) {
        if (go == nullptr) continue;
        // Components go only at the end of the frame, so indices hold while handlers add
        // more; those added now, and any a handler disabled, do not hear this event.
        const std::size_t count = go->components().size();
        for (std::size_t i = 0; i < count; ++i) {
            Component& r = *go->components()[i];
            if (r.isActiveAndEnabled()) visit(r);
        }
    }
}

// A collider without an attached body counts as standing still.
Vec3 VelocityAt(const Collider& c, const Vec3& point) {
    Rigidbody* body = c.attachedRigidbody();
    return body != nullptr ? body->GetPointVelocity(point) : Vec3{0.0f};
}

}  // namespace

// A collider standing alone is judged by its own Bullet object, a part of a body by the body's.
// Static objects count as asleep, so a crate sleeping on a fixed floor makes a pair with both
// sides asleep. So does a collider that has no object in Bullet at the moment.
bool ContactTracker::Asleep(const Collider& c) const {
    const btCollisionObject* object = nullptr;
    if (c.actor_.inWorld)
        object = c.actor_.object;
    else if (c.owner_ != nullptr && c.owner_->actor_.inWorld)
        object = c.owner_->actor_.object;
    return object == nullptr || !object->isActive() || object->isStaticObject();
}

void ContactTracker::Gather(btDispatcher& dispatcher, std::vector<Pair>& out) const {
    // Maps a pair's key to its position in out. Positions are kept rather than pointers because
    // out may reallocate as it grows, and one pair can collect points from more than one place in
    // the manifolds.
    std::unordered_map<std::uint64_t, std::size_t> index;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        auto* actorA = static_cast<const PhysicsActor*>(manifold->getBody0()->getUserPointer());
        auto* actorB = static_cast<const PhysicsActor*>(manifold->getBody1()->getUserPointer());
        if (actorA == nullptr || actorB == nullptr) continue;
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            // A positive distance is a gap: 0.004 still counts as touching, 0.02 does not.
            if (p.getDistance() > kTouchDistance) continue;
            // For a body the point's index names the part that was hit; a collider standing alone
            // needs no index and gets -1.
            Collider* a = physics_.ColliderAt(*actorA, actorA->body != nullptr ? p.m_index0 : -1);
            Collider* b = physics_.ColliderAt(*actorB, actorB->body != nullptr ? p.m_index1 : -1);
            if (a == nullptr || b == nullptr || a == b) continue;
            Vec3 normalOnB = bullet::ToVec3(p.m_normalWorldOnB);
            // The lower id always becomes a. The normal points from b towards a, so it must turn
            // round with the swap.
            if (a->id_ > b->id_) {
                std::swap(a, b);
                normalOnB = -normalOnB;
            }
            std::uint64_t key = Key(a->id_, b->id_);
            auto [slot, added] = index.emplace(key, out.size());
            if (added) {
                Pair& pair = out.emplace_back();
                pair.key = key;
                pair.a = a;
                pair.b = b;
                pair.trigger = a->isTrigger() || b->isTrigger();
            }
            Pair* it = &out[slot->second];
            // The reported point lies midway between the two surfaces.
            Vec3 point = (bullet::ToVec3(p.getPositionWorldOnA()) +
                          bullet::ToVec3(p.getPositionWorldOnB())) *
                         0.5f;
            it->points.push_back(Point{point, normalOnB, p.getDistance()});
            // Summed along the normals towards a, this is the impulse a received; SendCollision
            // negates it for b.
            it->impulse += normalOnB * p.getAppliedImpulse();
        }
    }
    // Update's binary searches and the fixed order of events both depend on this sort.
    std::sort(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

void ContactTracker::Update(btDispatcher& dispatcher) {
    std::vector<Pair> now;
    Gather(dispatcher, now);
    // Bullet stops testing two bodies once both sleep: their contact lasts, silently.
    std::vector<Pair> exits;
    // Sorts each old pair that was not found again into one of two fates: kept silently when both
    // sides sleep, or ended with an exit. Inserting at the lower bound keeps now sorted for the
    // searches that follow.
    for (Pair& old : pairs_) {
        auto it = std::lower_bound(now.begin(), now.end(), old.key,
                                   [](const Pair& p, std::uint64_t k) { return p.key < k; });
        if (it != now.end() && it->key == old.key) continue;
        if (Asleep(*old.a) && Asleep(*old.b)) {
            old.dormant = true;
            now.insert(it, std::move(old));
        } else {
            // An exit carries no contact points, so SendCollision leaves the relative velocity
            // unset for it.
            old.points.clear();
            exits.push_back(std::move(old));
        }
    }
    std::vector<std::pair<Phase, std::size_t>> events;
    for (std::size_t i = 0; i < now.size(); ++i) {
        Pair& pair = now[i];
        pair.dormant = pair.dormant || (Asleep(*pair.a) && Asleep(*pair.b));
        // Some pairs in pairs_ have been moved from by now, but a moved pair still holds its
        // integer key, so the search works. A pair that wakes up is found here as known and goes
        // on with stay events, without a second enter.
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), pair.key,
                                   [](const Pair& p, std::uint64_t k) { return p.key < k; });
        bool known = it != pairs_.end() && it->key == pair.key;
        if (!known)
            events.emplace_back(Phase::Enter, i);
        else if (!pair.dormant)
            events.emplace_back(Phase::Stay, i);
    }
    // The events hold indices into now, and these stay right because the whole list moves into
    // pairs_ before anything is sent.
    pairs_ = std::move(now);
    // Handlers may add, remove or disable colliders. What they forget is dropped once every
    // event has gone out, and a collider that has left the simulation hears nothing more.
    dispatching_ = true;
    auto send = [this](const Pair& pair, Phase phase) {
        if (pair.a->physics() == &physics_ && pair.b->physics() == &physics_) Send(pair, phase);
    };
    for (auto& [phase, index] : events)
        send(pairs_[index], phase);
    for (const Pair& pair : exits)
        send(pair, Phase::Exit);
    dispatching_ = false;
    // dispatching_ must be false by now, or Forget would add to the very list this loop is
    // walking.
    for (const Collider* c : forgotten_)
        Forget(*c);
    forgotten_.clear();
}

// While events go out the collider is only queued: erasing pairs at once would shift the ones the
// pending indices refer to.
void ContactTracker::Forget(const Collider& collider) {
    if (dispatching_) {
        forgotten_.push_back(&collider);
        return;
    }
    pairs_.erase(
        std::remove_if(pairs_.begin(), pairs_.end(),
                       [&](const Pair& p) { return p.a == &collider || p.b == &collider; }),
        pairs_.end());
}

void ContactTracker::Send(const Pair& pair, Phase phase) {
    if (pair.trigger) {
        SendTrigger(*pair.a, *pair.b, phase);
        SendTrigger(*pair.b, *pair.a, phase);
    } else {
        SendCollision(pair, true, phase);
        SendCollision(pair, false, phase);
    }
}

void ContactTracker::SendTrigger(Collider& self, Collider& other, Phase phase) {
    // The names are looked up by the value of Phase, so their order must follow the enum.
    static constexpr const char* kNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    const char* name = kNames[static_cast<int>(phase)];
    ForEachReceiver(self, [&](Component& r) {
        physics_detail::CallHook(physics_.world(), r, name, [&] {
            switch (phase) {
                case Phase::Enter:
                    r.OnTriggerEnter(other);
                    break;
                case Phase::Stay:
                    r.OnTriggerStay(other);
                    break;
                case Phase::Exit:
                    r.OnTriggerExit(other);
                    break;
            }
        });
    });
}

void ContactTracker::SendCollision(const Pair& pair, bool toA, Phase phase) {
    static constexpr const char* kNames[] = {"OnCollisionEnter", "OnCollisionStay",
                                             "OnCollisionExit"};
    Collider& self = toA ? *pair.a : *pair.b;
    Collider& other = toA ? *pair.b : *pair.a;
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.gameObject = &other.gameObject();
    collision.transform =
        collision.rigidbody != nullptr ? &collision.rigidbody->transform() : &other.transform();
    // A stored normal of (0, 1, 0) reaches a unchanged and reaches b as (0, -1, 0), so each
    // receiver sees normals pointing towards itself.
    const float sign = toA ? 1.0f : -1.0f;  // normals point from b towards a
    for (const Point& p : pair.points)
        collision.contacts.push_back(
            ContactPoint{p.point, p.normalOnB * sign, p.separation, &self, &other});
    collision.impulse = pair.impulse * sign;
    if (!pair.points.empty()) {
        const Vec3& at = pair.points.front().point;
        // Measured at the first contact point, as the other side's velocity minus the receiver's
        // own: 3 against 1 along x gives 2.
        collision.relativeVelocity = VelocityAt(other, at) - VelocityAt(self, at);
    }
    const char* name = kNames[static_cast<int>(phase)];
    ForEachReceiver(self, [&](Component& r) {
        physics_detail::CallHook(physics_.world(), r, name, [&] {
            switch (phase) {
                case Phase::Enter:
                    r.OnCollisionEnter(collision);
                    break;
                case Phase::Stay:
                    r.OnCollisionStay(collision);
                    break;
                case Phase::Exit:
                    r.OnCollisionExit(collision);
                    break;
            }
        });
    });
}

}  // namespace engine
