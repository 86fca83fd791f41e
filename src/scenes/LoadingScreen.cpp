/*
 * Finds or makes the object that carries the loading controller, then hands the controller its
 * labels and bar by widget name. The caller gets the controller back for its own wiring.
 */
#include "scenes/LoadingScreen.h"

#include "menu/TextArray1.h"
#include "missions/LoadingController.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Ui.h"
#include "scenes/ScreenBuilder.h"

namespace scenes {

missions::LoadingController* AddLoadingController(BuiltScreen& screen, engine::GameObject* parent) {
    engine::GameObject* holder = screen.Object("LoadingCont");
    // `parent` is used only in this fallback, where it must not be null.
    if (holder == nullptr) {
        engine::World& world = parent->world();
        holder = world.CreateObject("LoadingCont", &parent->transform());
        holder->AddComponent<engine::RectTransform>()->Stretch();
        // Switched off before the controller is added below.
        holder->SetActive(false);
    }
    auto* loading = holder->AddComponent<missions::LoadingController>();
    loading->LevelNo = screen.Get<engine::Label>("LevelNo");
    loading->mission1 = screen.Get<engine::Label>("mission1");
    loading->mission2 = screen.Get<engine::Label>("mission2");
    loading->mission3 = screen.Get<engine::Label>("mission3");
    loading->percent = screen.Get<engine::Label>("percent");
    // A missing bar leaves the controller's slider unset; a present one starts empty.
    if (engine::Image* fill = screen.Get<engine::Image>("slider")) {
        fill->SetFillAmount(0.0f);
        loading->slider = fill;
    }
    if (engine::GameObject* tip = screen.Object("loadingTip"))
        tip->AddComponent<menu::TextArray1>();
    return loading;
}

}  // namespace scenes
