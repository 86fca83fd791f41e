#pragma once

#include "platform/engine/Component.h"
#include "platform/shooter/Explosion.h"

namespace engine {
class World;
}

namespace shooter {

// A thrown grenade: a small ball that bounces about until its fuse burns down, then blows up
// as an Explosion. Pooled grenades go back to their pool; others are destroyed.
class Grenade : public engine::Component {
public:
    Explosion::Settings blast{6.0f, 250.0f, 12.0f, true, nullptr};
    float fuseTime = 2.0f;

    void SetFuse(float seconds) { fuseLeft_ = seconds; }
    float fuseLeft() const { return fuseLeft_; }
    bool exploded() const { return exploded_; }

    // Builds a grenade object (ball, collider, body); for the object pool or a throw.
    static engine::GameObject* Build(engine::World& world);
    // Throws one: a grenade from the pool entry (or a new one) at a point with a velocity.
    static Grenade* Throw(engine::World& world, int poolEntry, const engine::Vec3& from,
                          const engine::Vec3& velocity, float fuse);

    void OnEnable() override;
    void Update() override;

private:
    float fuseLeft_ = 2.0f;
    bool exploded_ = false;
};

}  // namespace shooter
