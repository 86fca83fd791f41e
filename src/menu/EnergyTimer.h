#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {
class Label;
}

namespace menu {

// Brings a low energy balance back up: one hour after the timer started, a balance below 40
// is set to 40 (never more: a balance of 40 or above is left alone). The start stamp is
// renewed whenever the screen that carries the timer starts, so leaving and coming back starts
// the hour again. It also keeps the three currency counts and the time left on its labels.
class EnergyTimer : public engine::Component {
public:
    static constexpr int kRefillLevel = 40;
    static constexpr int kRefillSeconds = 3600;

    engine::Ref<engine::Label> cashCount, goldCount, energyCount;
    engine::Ref<engine::Label> time;
    // Shown only while a refill is on its way (the countdown and its caption); optional.
    engine::Ref<engine::GameObject> refillShown;

    void Start() override;
    void Update() override;

private:
    void Stamp();
};

}  // namespace menu
