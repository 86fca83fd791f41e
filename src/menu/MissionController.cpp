/*
 * Runs the briefing screen on top of the progress store, which holds the balances, stocks, slots
 * and pending purchase, so the screen keeps little state itself. Update re-reads the store each
 * frame and rewrites the labels. A purchase passes through three presses: a buy button checks the
 * balance and records the item, OnPerYes takes the price, and OnCollect adds the item to the
 * stock. OnStart charges energy through a timed task, with click holding off further presses while
 * it runs.
 */
#include "menu/MissionController.h"

#include <string>

#include "menu/MainMenuUI.h"
#include "menu/MenuUi.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace menu {

namespace key = progress::key;
using progress::ProgressStore;
using ui::Show;

namespace {
// The item waiting between a buy button, its confirmation and the collect button.
constexpr int kBuyGrenade = 1;
constexpr int kBuyHealthKit = 2;
}  // namespace

MissionController::MissionController() {
    clickSound = engine::GeneratedSounds::ButtonClick();
    bonusSound = engine::GeneratedSounds::RewardChime();
    Expose("OnStart", &MissionController::OnStart);
    Expose("OnBack", &MissionController::OnBack);
    Expose("OnGernadeBuy", &MissionController::OnGernadeBuy);
    Expose("OnHealthBuy", &MissionController::OnHealthBuy);
    Expose("OnPerYes", &MissionController::OnPerYes);
    Expose("OnPerNo", &MissionController::OnPerNo);
    Expose("OnCollect", &MissionController::OnCollect);
    Expose("OnCashBuy", &MissionController::OnCashBuy);
    Expose("OnGoldBuy", &MissionController::OnGoldBuy);
    Expose("OnEnergyBuy", &MissionController::OnEnergyBuy);
    Expose("OnPWeaponUpgrade", &MissionController::OnPWeaponUpgrade);
    Expose("OnSWeaponUpgrade", &MissionController::OnSWeaponUpgrade);
    Expose("mainChange", &MissionController::mainChange);
}

void MissionController::Start() {
    world().time().SetTimeScale(1.0f);
    cam = ui::FindMainCamera(world());
    WriteCounts();
    levelNumber = ProgressStore(world()).GetInt(key::kLevelCount);
    DisplayLevel_Missions();
    SetCurrentWeaponsActive();
}

// Update does not refresh the weapon objects, so they are set again at each showing, in case the
// slots changed on another screen.
void MissionController::OnEnable() {
    SetCurrentWeaponsActive();
}

void MissionController::Update() {
    levelNumber = ProgressStore(world()).GetInt(key::kLevelCount);
    DisplayLevel_Missions();
    WriteCounts();
}

void MissionController::WriteCounts() {
    ProgressStore store(world());
    ui::WriteCount(gernadeCount, store, key::kGernade);
    ui::WriteCount(healthCount, store, key::kHealth);
    ui::WriteCount(cash, store, key::kCash);
    ui::WriteCount(gold, store, key::kGold);
    ui::WriteCount(energy, store, key::kEnergy);
}

void MissionController::Click() {
    ui::PlayOn(cam, clickSound);
}

// The hub has its own balance texts, which WriteCounts does not touch, so code here that spends
// calls this afterwards.
void MissionController::RefreshHub() {
    if (_MainMenuUI) _MainMenuUI->SetCashGoldEnergy_Texts();
}

// The first objective is the same for every level; the other two are looked up by levelNumber,
// which must therefore be read from the store before this is called.
void MissionController::DisplayLevel_Missions() {
    if (missionNumber) missionNumber->SetText("Mission " + std::to_string(levelNumber));
    if (mission1) mission1->SetText(std::string(kFirstObjective));
    if (mission2) mission2->SetText(std::string(SecondObjective(levelNumber)));
    if (mission3) mission3->SetText(std::string(ThirdObjective(levelNumber)));
}

void MissionController::SetCurrentWeaponsActive() {
    ProgressStore store(world());
    const int primary = store.GetInt(key::kPrimaryWeapon);
    const int secondary = store.GetInt(key::kSecondaryWeapon);
    for (int i = 0; i < 10; ++i) {
        // Slot numbers start at 1 and array positions at 0: a stored 3 shows entry 2 and hides the
        // other nine, while 0 or a number above 10 hides all ten.
        Show(primaryWeapon[static_cast<std::size_t>(i)], primary == i + 1);
        Show(secondaryWeapon[static_cast<std::size_t>(i)], secondary == i + 1);
    }
}

void MissionController::OnStart() {
    // click stays 1 from an accepted press until EnergyAnim finishes its wait, so a double press
    // is charged once.
    if (click != 0) return;
    Click();
    // Exactly 5 energy is enough and leaves 0; with 4 the top-up panel opens and click stays 0, so
    // the player can press again.
    if (ProgressStore(world()).GetInt(key::kEnergy) < kEnergyPerMission) {
        Show(energyBuy, true);
        return;
    }
    click = 1;
    StartTask(EnergyAnim());
}

engine::Task MissionController::EnergyAnim() {
    Show(missionStar, true);
    ProgressStore store(world());
    store.SetInt(key::kEnergy, store.GetInt(key::kEnergy) - kEnergyPerMission);
    RefreshHub();
    co_await engine::WaitSeconds(kStartWait);
    Show(missionStar, false);
    Show(loadingPanel, true);
    Show(LoadingCont, true);
    // Released before the hide below, which may end the sequence and would leave the start button
    // dead.
    click = 0;
    // Last: the briefing's own object may be the one that hides, which ends this sequence.
    Show(missionPanel, false);
}

void MissionController::OnBack() {
    Click();
    Show(levelPanel, true);
    Show(missionPanel, false);
    if (_MainMenuUI) _MainMenuUI->SetCurrentWeapons();
}

void MissionController::OnGernadeBuy() {
    Click();
    ProgressStore store(world());
    if (store.GetInt(key::kCash) < kGrenadePrice) {
        Show(cashBuy, true);
        return;
    }
    // Only the choice is recorded here; no cash leaves until OnPerYes. A later buy press
    // overwrites it.
    store.SetInt(key::kMissionBuy, kBuyGrenade);
    Show(permissionPanel, true);
}

void MissionController::OnHealthBuy() {
    Click();
    ProgressStore store(world());
    if (store.GetInt(key::kGold) < kHealthKitPrice) {
        Show(goldBuy, true);
        return;
    }
    store.SetInt(key::kMissionBuy, kBuyHealthKit);
    Show(permissionPanel, true);
}

void MissionController::OnPerYes() {
    Click();
    ProgressStore store(world());
    const int item = store.GetInt(key::kMissionBuy);
    // The balance was checked at the buy button; checked again here so that a price is never
    // taken from a balance that has gone below it since.
    if (item == kBuyGrenade && store.GetInt(key::kCash) >= kGrenadePrice) {
        // Cash of 450 becomes 150. kMissionBuy is kept, since OnCollect still needs it to know
        // what to deliver.
        store.SetInt(key::kCash, store.GetInt(key::kCash) - kGrenadePrice);
        Show(collectPanel, true);
        Show(gernadeCollect, true);
        Show(healthCollect, false);
    } else if (item == kBuyHealthKit && store.GetInt(key::kGold) >= kHealthKitPrice) {
        store.SetInt(key::kGold, store.GetInt(key::kGold) - kHealthKitPrice);
        Show(collectPanel, true);
        Show(healthCollect, true);
        Show(gernadeCollect, false);
    }
    Show(permissionPanel, false);
    RefreshHub();
}

void MissionController::OnPerNo() {
    Show(permissionPanel, false);
}

void MissionController::OnCollect() {
    Show(particle, true);
    ui::PlayOn(cam, bonusSound);
    ProgressStore store(world());
    const int item = store.GetInt(key::kMissionBuy);
    if (item == kBuyGrenade) {
        store.SetInt(key::kGernade, store.GetInt(key::kGernade) + 1);
        // Clearing the item makes delivery happen once: a second press before the panel hides
        // finds 0 and adds nothing.
        store.SetInt(key::kMissionBuy, 0);
    } else if (item == kBuyHealthKit) {
        store.SetInt(key::kMissionBuy, 0);
        store.SetInt(key::kHealth, store.GetInt(key::kHealth) + 1);
    }
    Show(permissionPanel, false);
    StartTask(waitParticle());
}

engine::Task MissionController::waitParticle() {
    co_await engine::WaitSeconds(kParticleWait);
    Show(particle, false);
    Show(collectPanel, false);
}

void MissionController::OnCashBuy() {
    Click();
    Show(cashBuy, true);
}

void MissionController::OnGoldBuy() {
    Click();
    Show(goldBuy, true);
}

void MissionController::OnEnergyBuy() {
    Click();
    Show(energyBuy, true);
}

void MissionController::OpenWorkshop(int weapon) {
    Click();
    ProgressStore store(world());
    // Both keys are written before the workshop object is shown, so whatever runs on its
    // activation already finds the weapon number and kMissionUp set.
    store.SetInt(key::kRifle, weapon);
    store.SetInt(key::kMissionUp, 1);
    Show(weaponUpgradation, true);
    Show(missionPanel, false);
}

void MissionController::OnPWeaponUpgrade() {
    OpenWorkshop(ProgressStore(world()).GetInt(key::kPrimaryWeapon));
}

void MissionController::OnSWeaponUpgrade() {
    OpenWorkshop(ProgressStore(world()).GetInt(key::kSecondaryWeapon));
}

void MissionController::mainChange() {
    Click();
    ProgressStore store(world());
    // primaryNumber and secondaryNumber carry the last valid slot numbers between swaps. The
    // display is refreshed after the store is written because it reads the slots from there.
    ui::SwapWeaponSlots(store, primaryNumber, secondaryNumber);
    SetCurrentWeaponsActive();
}

}  // namespace menu
