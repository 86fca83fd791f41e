/*
 * Picks the menu's first screen from flags in the progress store. Start tests them in a fixed
 * order and takes only the first that is set, so a lower one waits for a later start; with none
 * set, both hub objects are shown. The hub object is activated last, after the panels are settled.
 */
#include "menu/MainUIController.h"

#include "menu/MainMenuUI.h"
#include "menu/MenuUi.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace menu {

namespace key = progress::key;

MainUIController::MainUIController() {
    Expose("CloseLoadingPanel", &MainUIController::CloseLoadingPanel);
}

void MainUIController::CloseLoadingPanel() {
    ui::Show(LoadingPanel, false);
}

void MainUIController::Start() {
    world().time().SetTimeScale(1.0f);
    progress::ProgressStore store(world());
    if (store.GetInt(key::kInGame) == 1) {
        store.SetInt(key::kInGame, 0);
        ui::Show(Main1, false);
        ui::Show(Main2, false);
        ui::Show(MissionPanel, true);
    } else if (store.GetInt(key::kInGameL) == 1) {
        ui::Show(LoadingPanel, true);
        store.SetInt(key::kInGameL, 0);
    } else if (store.GetInt(key::kUpgradeFromGameplay) != 0) {
        store.SetInt(key::kRifle, 1);
        ui::Show(Main1, false);
        ui::Show(Main2, false);
    } else {
        ui::Show(Main1, true);
        ui::Show(Main2, true);
    }
    if (!MainS) {
        world().log().Error("MainUIController: no hub object (MainS) to start");
        return;
    }
    MainS->SetActive(true);
    // An active object can still carry a disabled component, so the hub script is enabled as well.
    if (auto* hub = MainS->GetComponent<MainMenuUI>()) hub->SetEnabled(true);
}

}  // namespace menu
