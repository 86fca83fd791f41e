#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/render/PartModel.h"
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
    // The same grenade drawn as the model of these parts (metres, as the one in the hand) on a
    // child of its own, so the one the player throws is the one he held; its collider and
    // body are Build's, so it flies and bounces the same. No parts: Build's ball.
    static engine::GameObject* BuildModelled(engine::World& world,
                                             const std::vector<engine::ModelPart>& parts);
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
