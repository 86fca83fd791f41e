/*
 * Builds the spin screen from its layout, adds a menu::SpinWheel to the wheel object and fills
 * that component's references by looking widgets up by name. What the screen itself holds is wired
 * at once; the hub's panels and the video offer wait in a callback queued on context.afterWiring.
 * Problems reported by either layout end up in context.problems.
 */
#include "scenes/SpinWheelScreen.h"

#include "data/ScreenSet.h"
#include "menu/MainMenuUI.h"
#include "menu/PrizeBurst.h"
#include "menu/SpinWheel.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Ui.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuPanels.h"
#include "scenes/PrizeWheelArt.h"

namespace scenes {

using engine::GameObject;

void InstallSpinWheel(MenuContext& context) {
    engine::World& world = context.world;
    BuiltScreen screen = context.builder.Build(context.data.screens.Get("spin"), context.canvas);
    GameObject* wheelObject = screen.Object("wheel");
    // A layout without a wheel gets a bare, parentless object, so the component, the drawing and
    // the binding below still have something to work on.
    if (wheelObject == nullptr) wheelObject = world.CreateObject("wheel");
    auto* wheel = wheelObject->AddComponent<menu::SpinWheel>();
    wheel->MainUi = &context.hub;
    PrizeWheelArt::Draw(world, *wheelObject, wheel->prize);
    wheel->gold = screen.Object("goldPrize");
    wheel->cash = screen.Object("cashPrize");
    wheel->energy = screen.Object("energyPrize");
    wheel->gernade = screen.Object("gernadePrize");
    wheel->rewardPanel = screen.Object("rewardPanel");
    wheel->cashCount = screen.Get<engine::Label>("cashCount");
    wheel->goldCount = screen.Get<engine::Label>("goldCount");
    wheel->energyCount = screen.Get<engine::Label>("energyCount");
    wheel->time = screen.Get<engine::Label>("time");
    wheel->prizeAmount = screen.Get<engine::Label>("prizeAmount");
    wheel->pointer = screen.Object("pointer");
    wheel->freeSpinReady = screen.Object("spinReady");
    wheel->freeSpinWaiting = screen.Object("spinWaiting");
    wheel->freeSpinButton = screen.Get<engine::Button>("FreeSpin");
    wheel->freeSpinShade = screen.Object("freeSpinUsed");
    // The assignment inside the condition stores the reference and tests it in one go: a layout
    // lacking this object leaves the field null and gets no burst.
    if ((wheel->particles = screen.Object("particles"))) {
        auto* burst = wheel->particles->AddComponent<menu::PrizeBurst>();
        burst->icon = engine::Icon::Disc;
        burst->size = 14.0f;
        burst->pieces = 22;
    }
    if ((wheel->prizeBurst = screen.Object("prizeBurst"))) {
        auto* burst = wheel->prizeBurst->AddComponent<menu::PrizeBurst>();
        burst->pieces = 36;
        burst->speed = 640.0f;
    }
    context.hub.spinPanel = screen.Object("spinPanel");
    context.builder.Bind(screen, ScreenTargets{wheelObject, {{"hub", &context.hub.gameObject()}}});
    for (const std::string& problem : screen.problems)
        context.problems.push_back(problem);

    // The top-up panels are the hub's, and the spin video is the rewarded-video component's
    // offer: both are built after this screen.
    menu::MainMenuUI& hub = context.hub;
    GameObject* videoSlot = screen.Object("videoSlot");
    // The callback runs after this function has returned, so context and the hub, held by
    // reference, must still be alive then, as must the objects behind the copied wheel and
    // videoSlot pointers.
    context.afterWiring.push_back([&context, &hub, wheel, videoSlot] {
        wheel->goldPanel = hub.buyGold;
        wheel->cashPanel = hub.buyCash;
        wheel->energyPanel = hub.energyPanel;
        GameObject* videos = hub.rewardedScene.Get();
        // The panels are already set by now, so a missing slot, video object or layout costs only
        // the video offer.
        if (videoSlot == nullptr || videos == nullptr || !context.data.screens.Has("spinvideo"))
            return;
        BuiltScreen video = context.builder.Build(context.data.screens.Get("spinvideo"), videoSlot);
        context.builder.Bind(video, ScreenTargets{videos, {{"rewardedScene", videos}}});
        for (const std::string& problem : video.problems)
            context.problems.push_back(problem);
    });
}

}  // namespace scenes
