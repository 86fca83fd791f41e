#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestWorld.h"
#include "data/ContentSet.h"
#include "missions/GameController.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/RecordingLauncher.h"
#include "platform/shooter/PlayerController.h"
#include "platform/touch/Controls.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"

namespace missions_test {

namespace key = progress::key;

// The shipped data, loaded once for the whole test binary.
inline std::shared_ptr<const scenes::SceneData> ShippedData() {
    static const auto data = scenes::SceneData::Load(FS_DATA_DIR);
    return data;
}

inline const data::ContentSet& ShippedContent() {
    return ShippedData()->content;
}

// A world with the game's two scenes on the shipped data, the UI and the touch controls, and
// recording stand-ins for the analytics service and the browser. Missions start with the
// tap-to-start hint already dismissed unless a test asks for a first-ever mission.
class MissionWorld : public testing_support::TestWorld {
public:
    explicit MissionWorld(std::shared_ptr<const scenes::SceneData> data = ShippedData(),
                          bool tapHintSeen = true) {
        scenes::GameSystems systems;
        systems.data = std::move(data);
        auto recording = std::make_unique<services::RecordingSink>();
        sink = recording.get();
        systems.analytics = std::move(recording);
        auto browser = std::make_unique<services::RecordingLauncher>();
        launcher = browser.get();
        systems.launcher = std::move(browser);
        scenes::InstallGameSystems(*this, std::move(systems));
        ui = FindSystem<engine::UiSystem>();
        analytics = FindSystem<services::Analytics>();
        if (tapHintSeen) Store().SetInt(key::kTutorialOnce, 1);
    }

    progress::ProgressStore Store() { return progress::ProgressStore(*this); }

    // Loads the mission scene for mission n and runs its set-up frame.
    void StartMission(int n) {
        Store().SetInt(key::kLevelCount, n);
        LoadSceneNow(scenes::GameScenes::kMission);
        StepFrames(1);
    }

    missions::GameController& Controller() {
        missions::GameController* gc = missions::GameController::Find(*this);
        EXPECT_NE(gc, nullptr);
        return *gc;
    }

    shooter::PlayerController& Player() {
        auto* player = FindObjectOfType<shooter::PlayerController>();
        EXPECT_NE(player, nullptr);
        return *player;
    }

    // What the enemies' death handling does for `count` kills counted in one frame.
    void CountKills(int count) {
        Store().SetInt(key::kEnemyKilled, Store().GetInt(key::kEnemyKilled) + count);
        Controller().SetKillCounter();
    }

    // Kills every remaining enemy and waits until the win panel has shown its stars.
    void WinMission() {
        CountKills(Store().GetInt(key::kTotalEnemies) - Store().GetInt(key::kEnemyKilled));
        StepSeconds(4.0);
    }

    // Presses the button bound to handler as a finger would; fails the test when no such
    // button can be pressed now.
    void Press(std::string_view handler) {
        engine::UiClickResult result = ui->ClickButton(handler);
        EXPECT_TRUE(result.clicked) << handler << ": " << result.message;
        StepFrames(1);
    }

    bool Shown(std::string_view name) {
        engine::GameObject* object = Find(name);
        return object != nullptr && object->activeInHierarchy();
    }

    int SceneIndex() const { return scenes().activeIndex(); }

    engine::UiSystem* ui = nullptr;
    services::Analytics* analytics = nullptr;
    services::RecordingSink* sink = nullptr;
    services::RecordingLauncher* launcher = nullptr;
};

}  // namespace missions_test
