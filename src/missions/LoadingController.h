#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace missions {

class GameController;
class MissionTexts;

// The loading screen in front of the mission scene: it shows the stored mission's number and
// objectives, fills a progress bar in 50 frames, and loads the mission scene 1.5 s after it is
// switched on, in the background from the menu, directly when the mission scene reloads
// itself. The bar is only a show: the load starts on time whether it is full or not.
class LoadingController : public engine::Component {
public:
    static constexpr int kMissionSceneIndex = 1;

    // Set on the menu's loading screen, clear on the mission scene's own.
    bool MissionScene = false;
    int levelNumber = 0;
    // Where the objectives come from: the briefing in the menu, the mission controller in the
    // mission scene.
    engine::Ref<MissionTexts> _missionController;
    engine::Ref<GameController> _gameController;
    engine::Ref<engine::Label> LevelNo;
    engine::Ref<engine::Label> mission1, mission2, mission3;
    engine::Ref<engine::Label> percent;
    engine::Ref<engine::Image> slider;
    int value = 0;

    void DisplayLevel_Missions();

    void Start() override;
    void Update() override;

private:
    engine::Task Waiter();
};

}  // namespace missions
