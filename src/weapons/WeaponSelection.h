#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

namespace weapons {

// The upgrade workshop's model display: of its ten weapon models (weapon-number order, entry
// i showing weapon i + 1) only the one the workshop is looking at, store `Rifle`, is shown.
class WeaponSelection : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> weapons;

    WeaponSelection();
    // Shows the model of the weapon in `Rifle` and hides the rest; none for a number outside
    // 1..10. The workshop calls it each time its screen opens.
    void SetCurrentWeaponActive();
    void Start() override;
};

}  // namespace weapons
