/*
 * Shows the stored mission on the loading screen and starts the scene load from a timed task.
 * Start launches Waiter, which writes the texts before it waits and loads afterwards, while Update
 * advances the bar by itself. The task and the bar share no state, so neither can hold up the
 * other.
 */
#include "missions/LoadingController.h"

#include <cmath>
#include <string>

#include "missions/GameController.h"
#include "missions/MissionTexts.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace missions {

namespace {
constexpr float kFillPerFrame = 0.02f;
}

void LoadingController::Start() {
    levelNumber = progress::ProgressStore(world()).GetInt(progress::key::kLevelCount);
    StartTask(Waiter());
}

engine::Task LoadingController::Waiter() {
    levelNumber = progress::ProgressStore(world()).GetInt(progress::key::kLevelCount);
    DisplayLevel_Missions();
    co_await engine::WaitSeconds(1.5);
    if (MissionScene)
        world().scenes().LoadSceneAsync(kMissionSceneIndex);
    else
        world().scenes().LoadScene(kMissionSceneIndex);
}

void LoadingController::Update() {
    if (!slider || slider->fillAmount() == 1.0f) return;
    slider->SetFillAmount(slider->fillAmount() + kFillPerFrame);
    // Rounded, not truncated, because sums of 0.02 are inexact in float: a fill a hair under 0.58
    // still shows 58%.
    value = static_cast<int>(std::lround(slider->fillAmount() * 100.0f));
    if (percent) percent->SetText(std::to_string(value) + "%");
}

void LoadingController::DisplayLevel_Missions() {
    const MissionTexts* texts =
        MissionScene ? _missionController.Get() : static_cast<MissionTexts*>(_gameController.Get());
    if (LevelNo) LevelNo->SetText(std::to_string(levelNumber));
    if (mission1) mission1->SetText(std::string(MissionTexts::kFirstObjective));
    // Number and first objective need no text source; without one, the other two labels keep their
    // text.
    if (texts == nullptr) return;
    if (mission2) mission2->SetText(std::string(texts->SecondObjective(levelNumber)));
    if (mission3) mission3->SetText(std::string(texts->ThirdObjective(levelNumber)));
}

}  // namespace missions
