#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace menu {

// Decides, when the menu scene starts, which screen the player lands on: a mission that asked
// for its briefing (restart with too little energy) gets the briefing, one that asked for the
// loading screen gets it, the fail panel's upgrade button gets the workshop, and everything
// else the hub. Each request is cleared as it is taken, so it is answered once. Then it
// switches on the hub's object, whose own start-up runs next.
class MainUIController : public engine::Component {
public:
    engine::Ref<engine::GameObject> MissionPanel;
    engine::Ref<engine::GameObject> Main1, Main2;
    engine::Ref<engine::GameObject> MainS;
    engine::Ref<engine::GameObject> LoadingPanel;

    MainUIController();

    // The loading panel's way back to the hub: it tells a player whom the chapter's star gate
    // stopped, with too little energy left to replay, what to do next.
    void CloseLoadingPanel();

    void Start() override;
};

}  // namespace menu
