/*
 * Ages the pickup until its stay time runs out, or gives its slot to the first living player whose
 * collider enters the trigger; both paths end in World::Destroy, and taken_ stops either from
 * running after a take.
 */
#include "platform/shooter/WeaponPickup.h"

#include "platform/engine/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/shooter/PlayerController.h"
#include "platform/shooter/WeaponManager.h"

namespace shooter {

void WeaponPickup::Update() {
    // A stay time of 0 or less, such as the default -1, never expires.
    if (stayTime <= 0.0f || taken_) return;
    age_ += world().time().deltaTime();
    if (age_ >= stayTime && !gameObject().destroyQueued()) world().Destroy(&gameObject());
}

void WeaponPickup::OnTriggerEnter(engine::Collider& other) {
    if (taken_) return;
    auto* player = other.gameObject().GetComponentInParent<PlayerController>();
    if (player == nullptr || player->dead() || !player->weaponManager) return;
    WeaponManager& manager = *player->weaponManager;
    if (weaponIndex < 0 || weaponIndex >= static_cast<int>(manager.weaponOrder.size())) return;
    // Set first, so another collider entering before the object is gone does nothing.
    taken_ = true;
    manager.weaponOrder[weaponIndex].carried = true;
    manager.SelectWeapon(weaponIndex);
    world().Destroy(&gameObject());
}

}  // namespace shooter
