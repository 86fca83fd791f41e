#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {
class Label;
}

namespace missions {

// The menu scene's way into a mission until the full hub exists: it shows the stored mission
// and its play button opens the menu's loading screen, which loads the mission scene. Entering
// the menu brings the sound back that leaving a mission turned off, and a new player's store
// gets the hub's first-run seeding (the free spin, the equipped rifle and sniper rifle with
// their upgrade levels, the look sensitivity).
class MissionStartScreen : public engine::Component {
public:
    MissionStartScreen() { Expose("OnPlay", &MissionStartScreen::OnPlay); }

    engine::Ref<engine::GameObject> LoadingCont;
    engine::Ref<engine::Label> missionLabel;

    // Plays the stored mission; with none stored yet (a new installation), mission 1.
    void OnPlay();

    void Start() override;
};

}  // namespace missions
