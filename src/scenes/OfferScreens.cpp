/*
 * Adds the rewarded-video offers to the menu: the ad script, an object with the offers' component,
 * two cooldown timers and a canvas of their own for the offers screen. Components come first and
 * the screen after, so widget references and timer labels are filled in once it is built. The hub
 * and the offers are linked both ways, and that link has to be in place before the menu binds its
 * own buttons.
 */
#include "scenes/OfferScreens.h"

#include <string>

#include "ads/AdScript.h"
#include "ads/RewardedVid.h"
#include "ads/StaticTime.h"
#include "ads/VideoTime.h"
#include "data/ScreenSet.h"
#include "menu/MainMenuUI.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Ui.h"
#include "platform/services/Settings.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuPanels.h"

namespace scenes {

namespace {

// The cooldowns of the free reward and of the currency videos, in seconds of menu time.
constexpr float kFreeRewardCooldown = 180.0f;
// Five minutes, against three for the free reward; each timer gets its own value, so they run
// independently.
constexpr float kVideoCooldown = 300.0f;
// Above the menu's canvas, below the ads themselves.
constexpr int kAboveMenu = 5;

}  // namespace

void InstallOffers(MenuContext& ctx) {
    engine::World& world = ctx.world;
    // Every menu load brings an ad script; only the first one of the run stays.
    world.CreateObject("AdScript")
        ->AddComponent<ads::AdScript>()
        ->UseSettings(services::Settings::Of(world).ads);

    engine::GameObject* holder = world.CreateObject("rewardedScene");
    auto* offers = holder->AddComponent<ads::RewardedVid>();
    offers->Mainui = &ctx.hub;
    // Taken at install time, so the hub's clickSound has to be set by then; a later change there
    // is not followed here.
    offers->clickSound = ctx.hub.clickSound;
    // MenuScene::Build reads this after the installers to give hub and pop-up buttons their
    // rewardedScene target.
    ctx.hub.rewardedScene = holder;
    auto* freeTimer =
        world.CreateObject("StaticTime", &holder->transform())->AddComponent<ads::StaticTime>();
    freeTimer->Delay_Time = kFreeRewardCooldown;
    auto* videoTimer =
        world.CreateObject("VideoTime", &holder->transform())->AddComponent<ads::VideoTime>();
    videoTimer->Delay_Time = kVideoCooldown;

    engine::GameObject* canvas = world.CreateObject("Offers");
    // With the menu at order 0 the offers get 5. A menu object without a canvas component counts
    // as 0.
    const auto* menuCanvas = ctx.canvas->GetComponent<engine::Canvas>();
    canvas->AddComponent<engine::Canvas>()->sortOrder =
        (menuCanvas != nullptr ? menuCanvas->sortOrder : 0) + kAboveMenu;
    canvas->AddComponent<engine::RectTransform>();

    BuiltScreen screen = ctx.builder.Build(ctx.data.screens.Get("offers"), canvas);
    offers->rewardedPanel = screen.Object("rewardedPanel");
    offers->cash1 = screen.Object("cash1");
    offers->cash2 = screen.Object("cash2");
    offers->gold1 = screen.Object("gold1");
    offers->gold2 = screen.Object("gold2");
    offers->energy1 = screen.Object("energy1");
    offers->energy2 = screen.Object("energy2");
    offers->genre = screen.Get<engine::Label>("genre");
    offers->collectionPanel = screen.Object("collectionPanel");
    offers->particle = screen.Object("particle");
    // The award objects have other names in the file than the fields they fill: cashAward goes to
    // cash, and the next three follow suit.
    offers->cash = screen.Object("cashAward");
    offers->gold = screen.Object("goldAward");
    offers->energy = screen.Object("energyAward");
    offers->spin = screen.Object("spinAward");
    offers->cashR = screen.Get<engine::Label>("cashR");
    offers->goldR = screen.Get<engine::Label>("goldR");
    offers->energyR = screen.Get<engine::Label>("energyR");
    offers->labelNo = screen.Object("labelNo");
    // The timers were created before the screen, so their labels can be handed over only now.
    freeTimer->Statictext = screen.Get<engine::Label>("staticTimeLabel");
    videoTimer->Statictext = screen.Get<engine::Label>("videoTimeLabel");
    // The offers' buttons look for their handlers on the holder, which carries RewardedVid.
    ctx.builder.Bind(screen, {holder, {}});
    // MenuScene::Build collects problems from its own five screens only, so this screen's have to
    // be passed on here.
    for (const std::string& problem : screen.problems)
        ctx.problems.push_back(problem);
}

}  // namespace scenes
