#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace shooter {

// A blast: every damageable thing within the radius that the blast can reach (a line from
// the centre to one of its colliders not stopped by walls, crates or blocking objects) takes
// the damage, falling off linearly to nothing at the radius, marked as an explosion; loose
// bodies in range are thrown outwards. Detonate does the work at once and sets off the scene's
// blast effects (fire, smoke, sparks); the component on a spawned object is its sound, gone
// after a second.
class Explosion : public engine::Component {
public:
    struct Settings {
        float radius = 6.0f;
        float damage = 200.0f;
        float force = 12.0f;  // change of velocity at the centre, metres per second
        bool fromPlayer = false;
        engine::Transform* attacker = nullptr;
    };

    // Detonates at a point and shows the blast there; returns how many damageable things were
    // hurt.
    static int Detonate(engine::World& world, const engine::Vec3& center, const Settings& settings);

    void Update() override;

private:
    float age_ = 0.0f;
};

}  // namespace shooter
