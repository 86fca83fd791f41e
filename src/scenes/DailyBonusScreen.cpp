/*
 * Builds two menu screens under the shared canvas and ties each to the hub. Both installers follow
 * the same path: build the screen, add a component and fill its references by widget name, move
 * one widget into a hub slot, bind the buttons, then pass the screen's problems to the menu's
 * list. The hub screen must already be built, since its slots and labels are looked up here.
 */
#include "scenes/DailyBonusScreen.h"

#include <string>

#include "data/ScreenSet.h"
#include "menu/DailyBonus.h"
#include "menu/EnergyTimer.h"
#include "menu/MainMenuUI.h"
#include "menu/PrizeBurst.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Ui.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuPanels.h"

namespace scenes {

namespace {

using engine::GameObject;

// Moves a widget into a slot of another screen, placed by its own anchors inside it.
void MoveInto(GameObject* widget, GameObject* slot) {
    // With either side missing nothing moves, and the widget stays where its own screen put it.
    if (widget != nullptr && slot != nullptr)
        widget->transform().SetParent(&slot->transform(), false);
}

}  // namespace

void InstallDailyBonus(MenuContext& context) {
    BuiltScreen screen = context.builder.Build(context.data.screens.Get("daily"), context.canvas);
    GameObject* hubObject = &context.hub.gameObject();
    auto* daily = hubObject->AddComponent<menu::DailyBonus>();
    daily->dailyBonus = screen.Object("dailyBonus");
    // Widget names count days from 1, the arrays from 0: receiveButton1 goes into element 0.
    for (int d = 1; d <= menu::DailyBonus::kDays; ++d) {
        const auto i = static_cast<std::size_t>(d - 1);
        daily->receiveButton[i] = screen.Object("receiveButton" + std::to_string(d));
        daily->awardedButton[i] = screen.Object("awardedButton" + std::to_string(d));
        daily->mainDaily[i] = screen.Object("mainDaily" + std::to_string(d));
        daily->todayMark[i] = screen.Object("todayMark" + std::to_string(d));
    }
    daily->rewardedPanel = screen.Object("rewardedPanel");
    daily->dailyCasher = screen.Object("dailyCasher");
    daily->dailyGolder = screen.Object("dailyGolder");
    daily->dailyCashR = screen.Get<engine::Label>("dailyCashR");
    daily->dailyGoldR = screen.Get<engine::Label>("dailyGoldR");
    // The assignment is the test as well: a screen without this widget simply gets no burst.
    if ((daily->particles = screen.Object("particles")))
        daily->particles->AddComponent<menu::PrizeBurst>()->pieces = 32;
    context.hub.dailyBonus = daily->dailyBonus;
    MoveInto(screen.Object("dailyButton"), context.hubScreen.Object("dailySlot"));
    context.builder.Bind(screen, ScreenTargets{hubObject, {{"hub", hubObject}}});
    // Copied after Bind, so that problems found while binding are passed on too.
    for (const std::string& problem : screen.problems)
        context.problems.push_back(problem);
}

void InstallEnergyTimer(MenuContext& context) {
    BuiltScreen screen = context.builder.Build(context.data.screens.Get("energy"), context.canvas);
    // The timer gets an object of its own, so hiding the refill widget does not switch the timer's
    // object off.
    GameObject* holder = context.world.CreateObject("EnergyTimer");
    auto* timer = holder->AddComponent<menu::EnergyTimer>();
    timer->cashCount = context.hubScreen.Get<engine::Label>("cashCount");
    timer->goldCount = context.hubScreen.Get<engine::Label>("goldCount");
    timer->energyCount = context.hubScreen.Get<engine::Label>("energyCount");
    timer->time = screen.Get<engine::Label>("energyRefillTime");
    timer->refillShown = screen.Object("energyRefill");
    // Only the parent changes; the timer's reference above still points at this same widget.
    MoveInto(screen.Object("energyRefill"), context.hubScreen.Object("energyPill"));
    context.builder.Bind(screen, ScreenTargets{holder, {}});
    for (const std::string& problem : screen.problems)
        context.problems.push_back(problem);
}

}  // namespace scenes
