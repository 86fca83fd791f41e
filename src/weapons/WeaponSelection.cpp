/*
 * Keeps only the weapon model matching the stored number active, at start and on each later call.
 */
#include "weapons/WeaponSelection.h"

#include "platform/engine/GameObject.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace weapons {

WeaponSelection::WeaponSelection() {
    Expose("SetCurrentWeaponActive", &WeaponSelection::SetCurrentWeaponActive);
}

void WeaponSelection::Start() {
    SetCurrentWeaponActive();
}

void WeaponSelection::SetCurrentWeaponActive() {
    int shown = progress::ProgressStore(world()).GetInt(progress::key::kRifle);
    // A stored 3 shows entry 2. An empty entry is skipped but still takes up its number.
    for (std::size_t i = 0; i < weapons.size(); ++i)
        if (engine::GameObject* model = weapons[i].Get())
            model->SetActive(static_cast<int>(i) + 1 == shown);
}

}  // namespace weapons
