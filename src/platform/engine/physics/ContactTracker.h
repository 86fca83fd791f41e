#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

class btDispatcher;

namespace engine {

class Collider;
class PhysicsWorld;

// Turns the contacts Bullet holds after a step into enter, stay and exit events per pair of
// colliders, and sends them to the components of both sides (and of the bodies the colliders
// belong to). Pairs are kept sorted by the colliders' ids, so events go out in the same order
// on every run.
class ContactTracker {
public:
    explicit ContactTracker(PhysicsWorld& physics) : physics_(physics) {}

    // Reads the manifolds of the step just taken and sends the events.
    void Update(btDispatcher& dispatcher);
    // Drops every pair with this collider without an event (it left the simulation).
    void Forget(const Collider& collider);
    void Clear() { pairs_.clear(); }

private:
    struct Point {
        Vec3 point;
        Vec3 normalOnB;  // from b towards a
        float separation;
    };
    struct Pair {
        std::uint64_t key = 0;
        Collider* a = nullptr;  // the lower id
        Collider* b = nullptr;
        bool trigger = false;
        bool dormant = false;  // both sides asleep: kept, but no stay events
        std::vector<Point> points;
        Vec3 impulse{0.0f};
    };
    enum class Phase { Enter, Stay, Exit };

    void Gather(btDispatcher& dispatcher, std::vector<Pair>& out) const;
    bool Asleep(const Collider& c) const;
    void Send(const Pair& pair, Phase phase);
    void SendCollision(const Pair& pair, bool toA, Phase phase);
    void SendTrigger(Collider& self, Collider& other, Phase phase);

    PhysicsWorld& physics_;
    std::vector<Pair> pairs_;
    std::vector<const Collider*> forgotten_;  // while events go out
    bool dispatching_ = false;
};

}  // namespace engine
