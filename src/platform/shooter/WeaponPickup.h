#pragma once

#include "platform/engine/Component.h"

namespace shooter {

// A weapon lying on the ground (a dead enemy's gun, a crate's rifle). The player walking into
// its trigger takes it: the weapon manager's slot becomes carried and is drawn. With a stay
// time above 0 the pickup destroys itself after that many seconds.
class WeaponPickup : public engine::Component {
public:
    int weaponIndex = -1;  // the slot in the player's weapon manager it gives
    float stayTime = -1.0f;

    bool taken() const { return taken_; }
    void OnEnable() override { age_ = 0.0f; }
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    float age_ = 0.0f;
    bool taken_ = false;
};

}  // namespace shooter
