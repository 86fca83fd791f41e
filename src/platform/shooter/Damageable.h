#pragma once

#include "platform/engine/GameObject.h"
#include "platform/shooter/DamageInfo.h"

namespace shooter {

// The damage entry of everything a shot, a blast or an enemy can hurt: enemies, barrels,
// breakables, mines and the player. A component implements it beside engine::Component.
class Damageable {
public:
    virtual ~Damageable() = default;
    virtual void ApplyDamage(const DamageInfo& info) = 0;
    // A fallen body: its parts may still be struck and pushed, but it is no longer anyone to
    // aim at (the final shot must not fly to a corpse).
    virtual bool fallen() const { return false; }
    // What is left of its hit points, for what shows a hit (a soldier's flinch); a drop is a hit.
    virtual float health() const { return 0.0f; }
    // Whether a fall takes the gun out of its hands (it drops as a pickup, or goes with its
    // holder), so nothing should put it back in a dead hand.
    virtual bool dropsHeldGun() const { return false; }
};

// The first enabled damageable component on the object or its nearest ancestor that has one,
// or nullptr: what a hit on a collider (a body part, a barrel's mesh) reaches.
Damageable* FindDamageable(engine::GameObject& object);

}  // namespace shooter
