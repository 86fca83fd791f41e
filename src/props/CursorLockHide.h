#pragma once

#include "platform/engine/Component.h"

namespace engine {
class World;
}

namespace props {

// On the mission scene: while the mission is being played the pointer is hidden and held in
// the window, so on a desktop the mouse turns the view and fires like any shooter's. Whenever
// the in-mission controls are down or a panel is open over them (the tap-to-start hint,
// pause, sensitivity, rating, win, fail) the pointer is let go and shown, so the panel's
// buttons can be pressed; it is held again once play resumes. Leaving the scene frees it.
// All of it goes through the touch-controls layer, which the front end follows.
class CursorLockHide : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // The mission is being played: its in-mission controls show and no panel covers them.
    static bool Playing(engine::World& world);

private:
    void Hold(bool held);
};

}  // namespace props
