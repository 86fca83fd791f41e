/*
 * Runs the menu hub: Start prepares the store, sound and first panels, and the button handlers
 * then switch panels or change stored values. Balances, weapon slots and settings live in the
 * progress store, which is opened afresh where needed, so a handler that changes a balance must
 * refresh the labels afterwards. Some flows span several handlers, such as goldEnergy, OnPerYes
 * and OnCollect for the energy exchange. Short waits run as tasks that hide the effects and panels
 * when they end.
 */
#include "menu/MainMenuUI.h"

#include "menu/MenuUi.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Slider.h"
#include "platform/services/Opener.h"
#include "platform/services/Settings.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "progress/Seeding.h"

namespace menu {

namespace key = progress::key;
using progress::ProgressStore;

MainMenuUI::MainMenuUI() {
    bonusSound = engine::GeneratedSounds::RewardChime();
    clickSound = engine::GeneratedSounds::ButtonClick();
    // These names are the contract with whatever calls the hub by text: renaming a method here
    // means changing its callers too. This first one is also what the daily bonus uses to refresh
    // the counts.
    Expose("SetCashGoldEnergy_Texts", &MainMenuUI::SetCashGoldEnergy_Texts);
    Expose("SetCurrentWeapons", &MainMenuUI::SetCurrentWeapons);
    Expose("OnPlay", &MainMenuUI::OnPlay);
    Expose("OnPlayFromWeaponPanel", &MainMenuUI::OnPlayFromWeaponPanel);
    Expose("OnShop", &MainMenuUI::OnShop);
    Expose("BackShop", &MainMenuUI::BackShop);
    Expose("OnBuyWeaponP", &MainMenuUI::OnBuyWeaponP);
    Expose("OnBuyWeaponS", &MainMenuUI::OnBuyWeaponS);
    Expose("mainChange", &MainMenuUI::mainChange);
    Expose("OnSpin", &MainMenuUI::OnSpin);
    Expose("OnBackSpin", &MainMenuUI::OnBackSpin);
    Expose("OnSetting", &MainMenuUI::OnSetting);
    Expose("crossSetting", &MainMenuUI::crossSetting);
    Expose("OnSound", &MainMenuUI::OnSound);
    Expose("OnMusic", &MainMenuUI::OnMusic);
    Expose("OnNotify", &MainMenuUI::OnNotify);
    Expose("SetSensitivityValue_PerSliderChange", &MainMenuUI::SetSensitivityValue_PerSliderChange);
    Expose("OnCredits", &MainMenuUI::OnCredits);
    Expose("CrossCredit", &MainMenuUI::CrossCredit);
    Expose("OnBuyCash", &MainMenuUI::OnBuyCash);
    Expose("crossCash", &MainMenuUI::crossCash);
    Expose("OnBuyGold", &MainMenuUI::OnBuyGold);
    Expose("crossGold", &MainMenuUI::crossGold);
    Expose("OnEnergy", &MainMenuUI::OnEnergy);
    Expose("crossEnergy", &MainMenuUI::crossEnergy);
    Expose("goldEnergy", &MainMenuUI::goldEnergy);
    Expose("OnPerYes", &MainMenuUI::OnPerYes);
    Expose("OnPerNo", &MainMenuUI::OnPerNo);
    Expose("OnCollect", &MainMenuUI::OnCollect);
    Expose("OnEXitGame", &MainMenuUI::OnEXitGame);
    Expose("OnYesQuit", &MainMenuUI::OnYesQuit);
    Expose("OnNoQuit", &MainMenuUI::OnNoQuit);
    Expose("OnCollectOneTime", &MainMenuUI::OnCollectOneTime);
    Expose("OnMoreGames", &MainMenuUI::OnMoreGames);
    Expose("OnRateUs", &MainMenuUI::OnRateUs);
    Expose("OnPrivacyPolicy", &MainMenuUI::OnPrivacyPolicy);
}

void MainMenuUI::Start() {
    ProgressStore store(world());
    // 1
    if (!store.HasKey(key::kUpgradeFromGameplay)) store.SetInt(key::kUpgradeFromGameplay, 0);
    // 2
    if (progress::OfferStartReward(store)) ui::Show(startReward, true);
    // 3
    if (Daily("DayCheck")) Daily("ShowDailyState");
    // 4: sound and music come back at every hub start, whatever was chosen before; leaving a
    // mission turned the volume down to nothing.
    notifyOn = soundOn = musicOn = true;
    engine::AudioSystem::Of(world()).SetVolume(1.0f);
    world().time().SetTimeScale(1.0f);
    // The keys are written along with the flags because the settings panel draws its pictures from
    // the store, while the toggles flip the flags.
    store.SetInt(key::kMusic, 1);
    store.SetInt(key::kSound, 1);
    // 5, 6, 7
    cam = ui::FindMainCamera(world());
    ui::Show(rifles, true);
    ui::Show(snipers, true);
    SetCashGoldEnergy_Texts();
    // 8 to 11: the first-run seeding, each step behind its own marker.
    progress::SeedSpin(store);
    progress::SeedPrimaryWeapons(store);
    progress::SeedSecondaryWeapons(store);
    progress::SeedMouseSensitivity(store);
    // 12
    if (mouseSens) {
        mouseSens->SetRange(kLeastSensitivity, kMostSensitivity);
        // Set without notifying, so that filling in the slider does not run the change handler and
        // write the value straight back. The seeding above comes first, so that a new player's
        // slider has a stored value to read.
        mouseSens->SetValueWithoutNotify(store.GetFloat(key::kMouseSensitivity));
    }
    // 13
    if (store.GetInt(key::kUpgradeFromGameplay) == 1) {
        // The request is cleared as soon as it is served, otherwise the workshop would open again
        // at the next hub start. It also takes precedence: the calendar is not opened in the same
        // start.
        ui::Show(RupgradePanel, true);
        store.SetInt(key::kUpgradeFromGameplay, 0);
    } else if (progress::IsDone(store, key::kStartReward) && store.GetInt(key::kSameDay) == 0) {
        Daily("ShowDailyRewardPanel_AtStart");
    }
    // 14
    SetCurrentWeapons();
}

// Asks the other components of this object in order and stops at the first that knows the handler.
// The hub skips itself, so a handler of the same name on the hub is never the one called. The
// result is whatever that handler call returns.
bool MainMenuUI::Daily(std::string_view handler) {
    for (const auto& c : gameObject().components())
        if (c.get() != this && c->HasHandler(handler)) return c->CallHandler(handler);
    return false;
}

void MainMenuUI::Click() {
    ui::PlayOn(cam, clickSound);
}

// The counts are not refreshed every frame here, so each change to a balance has to be followed by
// this call.
void MainMenuUI::SetCashGoldEnergy_Texts() {
    ProgressStore store(world());
    ui::WriteCount(cashCount, store, key::kCash);
    ui::WriteCount(goldCount, store, key::kGold);
    ui::WriteCount(energyCount, store, key::kEnergy);
}

void MainMenuUI::SetCurrentWeapons() {
    ProgressStore store(world());
    const int primary = store.GetInt(key::kPrimaryWeapon);
    const int secondary = store.GetInt(key::kSecondaryWeapon);
    // Weapon numbers start at 1 and elements at 0, and both slots share one numbering: weapon 7
    // shows element 6 and hides the other nine. A number outside 1 to 10 leaves the whole row
    // hidden.
    for (int i = 0; i < 10; ++i) {
        ui::Show(primaryWeapon[static_cast<std::size_t>(i)], primary == i + 1);
        ui::Show(secondaryWeapon[static_cast<std::size_t>(i)], secondary == i + 1);
    }
}

void MainMenuUI::OnPlay() {
    Click();
    ui::Show(MainPanel1, false);
    ui::Show(MainPanel2, false);
    ui::Show(LevelPanel, true);
}

void MainMenuUI::OnPlayFromWeaponPanel() {
    OnPlay();
    // OnPlay does not touch the shop, which is open when play is pressed from there, so it is
    // closed separately.
    ui::Show(shopPanel, false);
}

void MainMenuUI::OnShop() {
    Click();
    ui::Show(shopPanel, true);
    ui::Show(MainPanel1, false);
    ui::Show(MainPanel2, false);
}

void MainMenuUI::BackShop() {
    Click();
    ui::Show(shopPanel, false);
    ui::Show(MainPanel1, true);
    ui::Show(MainPanel2, true);
}

void MainMenuUI::OnBuyWeaponP() {
    OpenStoreFor(ProgressStore(world()).GetInt(key::kPrimaryWeapon));
}

void MainMenuUI::OnBuyWeaponS() {
    OpenStoreFor(ProgressStore(world()).GetInt(key::kSecondaryWeapon));
}

// Numbers 1 to 5 select the rifle page and 6 to 10 the sniper page, each hiding the other two
// pages. For another number the pages stay as they were, but the shop still opens.
void MainMenuUI::OpenStoreFor(int weapon) {
    if (weapon >= 1 && weapon <= 5) {
        ui::Show(riflePanel, true);
        ui::Show(asaultP, true);
        ui::Show(sniperP, false);
        ui::Show(vantoraP, false);
        ui::Show(sniperPanel, false);
        ui::Show(vantoraPanel, false);
    } else if (weapon >= 6 && weapon <= 10) {
        ui::Show(sniperPanel, true);
        ui::Show(sniperP, true);
        ui::Show(asaultP, false);
        ui::Show(vantoraP, false);
        ui::Show(riflePanel, false);
        ui::Show(vantoraPanel, false);
    }
    Click();
    ui::Show(shopPanel, true);
    ui::Show(MainPanel1, false);
    ui::Show(MainPanel2, false);
    ui::Show(MainScript, false);
}

void MainMenuUI::mainChange() {
    Click();
    ProgressStore store(world());
    ui::SwapWeaponSlots(store, primaryNumber, secondaryNumber);
    // The pictures are drawn from the store, so they must be redrawn once the swap is done.
    SetCurrentWeapons();
}

void MainMenuUI::OnSpin() {
    Click();
    ui::Show(spinPanel, true);
    ui::Show(MainPanel1, false);
    ui::Show(MainPanel2, false);
}

void MainMenuUI::OnBackSpin() {
    Click();
    ui::Show(spinPanel, false);
    ui::Show(MainPanel1, true);
    ui::Show(MainPanel2, true);
}

void MainMenuUI::OnSetting() {
    Click();
    ui::Show(settingPanel, true);
    // The flag is false to bring a panel in and true to send it away; crossSetting passes true.
    ui::AnimatePanel(settingPanel, false);
    ShowToggle(key::kMusic, musicOnImage, musicOffImage);
    ShowToggle(key::kSound, soundOnImage, soundOffImage);
    ShowToggle(key::kNotify, notifyOnImage, notifyOffImage);
}

void MainMenuUI::ShowToggle(std::string_view key, const engine::Ref<engine::GameObject>& onImage,
                            const engine::Ref<engine::GameObject>& offImage) {
    // Read from the store each time the panel opens; a value other than 1 counts as off.
    const bool on = ProgressStore(world()).GetInt(key) == 1;
    ui::Show(onImage, on);
    ui::Show(offImage, !on);
}

void MainMenuUI::crossSetting() {
    Click();
    ui::AnimatePanel(settingPanel, true);
}

void MainMenuUI::Toggle(bool& on, const engine::Ref<engine::GameObject>& onImage,
                        const engine::Ref<engine::GameObject>& offImage, std::string_view key) {
    // The old state decides everything below: from on, the off picture appears and 0 is stored;
    // from off, the on picture appears and 1 is stored.
    const bool wasOn = on;
    on = !on;
    ui::Show(offImage, wasOn);
    ui::Show(onImage, !wasOn);
    ProgressStore(world()).SetInt(key, wasOn ? 0 : 1);
}

void MainMenuUI::OnSound() {
    Click();
    // Taken before Toggle, which flips soundOn through its reference; reading it afterwards would
    // set the volume the wrong way round.
    const bool wasOn = soundOn;
    Toggle(soundOn, soundOnImage, soundOffImage, key::kSound);
    engine::AudioSystem::Of(world()).SetVolume(wasOn ? 0.0f : 1.0f);
}

void MainMenuUI::OnMusic() {
    Click();
    const bool wasOn = musicOn;
    Toggle(musicOn, musicOnImage, musicOffImage, key::kMusic);
    // Music is switched by hiding its object, so the overall volume, and with it the click and
    // reward sounds, is left to OnSound.
    ui::Show(backGroundMusic, !wasOn);
}

void MainMenuUI::OnNotify() {
    Click();
    Toggle(notifyOn, notifyOnImage, notifyOffImage, key::kNotify);
}

void MainMenuUI::SetSensitivityValue_PerSliderChange() {
    if (mouseSens) ProgressStore(world()).SetFloat(key::kMouseSensitivity, mouseSens->value());
}

void MainMenuUI::OnCredits() {
    Click();
    ui::Show(creditPanel, true);
    ui::AnimatePanel(creditPanel, false);
    // Settings are hidden while the credits show, and CrossCredit brings them back, so the player
    // returns to where the credits were opened.
    ui::Show(settingPanel, false);
}

void MainMenuUI::CrossCredit() {
    Click();
    ui::Show(settingPanel, true);
    ui::AnimatePanel(creditPanel, true);
    ui::Show(creditPanel, false);
    ui::AnimatePanel(settingPanel, false);
}

void MainMenuUI::OnBuyCash() {
    Click();
    ui::Show(buyCash, true);
}

void MainMenuUI::crossCash() {
    Click();
    ui::Show(buyCash, false);
}

void MainMenuUI::OnBuyGold() {
    Click();
    ui::Show(buyGold, true);
}

void MainMenuUI::crossGold() {
    Click();
    ui::Show(buyGold, false);
}

void MainMenuUI::OnEnergy() {
    Click();
    ui::Show(energyPanel, true);
}

void MainMenuUI::crossEnergy() {
    Click();
    ui::Show(energyPanel, false);
}

// First step of the exchange of 15 gold for 50 energy. With 14 gold the player is sent to the gold
// panel; with 15 the confirmation opens. Nothing is paid yet.
void MainMenuUI::goldEnergy() {
    Click();
    if (ProgressStore(world()).GetInt(key::kGold) < kExchangeGold)
        ui::Show(buyGold, true);
    else
        ui::Show(permissionPanel, true);
}

void MainMenuUI::OnPerYes() {
    Click();
    ProgressStore store(world());
    // The panel only opens with enough gold, but the gold may have gone since (another panel
    // spent it): the exchange never takes the balance below zero.
    if (store.GetInt(key::kGold) < kExchangeGold) {
        ui::Show(permissionPanel, false);
        ui::Show(buyGold, true);
        return;
    }
    // The gold goes here, but the energy is added only in OnCollect. Starting from 20 gold and 10
    // energy, this leaves 5 gold, and collecting then gives 60 energy.
    store.SetInt(key::kGold, store.GetInt(key::kGold) - kExchangeGold);
    SetCashGoldEnergy_Texts();
    ui::Show(permissionPanel, false);
    ui::Show(collectEnergy, true);
}

void MainMenuUI::OnPerNo() {
    Click();
    ui::Show(permissionPanel, false);
}

void MainMenuUI::OnCollect() {
    ui::PlayOn(cam, bonusSound);
    ui::Show(particleGold, true);
    ProgressStore store(world());
    store.SetInt(key::kEnergy, store.GetInt(key::kEnergy) + kExchangeEnergy);
    SetCashGoldEnergy_Texts();
    // The balance is already stored and shown; the task only leaves the particles visible for 0.3
    // seconds before closing the pop-up.
    StartTask(waitForEnergy());
}

engine::Task MainMenuUI::waitForEnergy() {
    co_await engine::WaitSeconds(kEnergyWait);
    ui::Show(particleGold, false);
    ui::Show(collectEnergy, false);
}

void MainMenuUI::OnEXitGame() {
    // The components of this object are switched off while the quit question is open, and OnNoQuit
    // switches them on again. Without such an object both handlers only move the panel.
    if (rewardedScene)
        for (const auto& c : rewardedScene->components())
            c->SetEnabled(false);
    Click();
    ui::Show(quitPanel, true);
}

void MainMenuUI::OnNoQuit() {
    if (rewardedScene)
        for (const auto& c : rewardedScene->components())
            c->SetEnabled(true);
    Click();
    ui::Show(quitPanel, false);
}

void MainMenuUI::OnYesQuit() {
    Click();
    // A desktop player who confirms quitting expects the game to close.
    world().Quit();
}

void MainMenuUI::OnCollectOneTime() {
    ui::PlayOn(cam, bonusSound);
    ui::Show(particless, true);
    ProgressStore store(world());
    // The reward is booked before the labels are refreshed, so they show the new balances while
    // the particles are still playing.
    progress::CollectStartReward(store);
    SetCashGoldEnergy_Texts();
    StartTask(fristTimeWait());
}

engine::Task MainMenuUI::fristTimeWait() {
    co_await engine::WaitSeconds(kWelcomeWait);
    ui::Show(particless, false);
    ui::Show(startReward, false);
    // Start held the calendar back while this reward was open, so its turn comes now, under the
    // same kSameDay condition.
    if (ProgressStore(world()).GetInt(key::kSameDay) == 0) Daily("ShowDailyRewardPanel_AtStart");
}

void MainMenuUI::OpenAddress(const std::string& address) {
    // Without an Opener among the world's systems the press has no effect beyond the click.
    if (auto* opener = world().FindSystem<services::Opener>()) opener->Open(address);
}

void MainMenuUI::OnMoreGames() {
    Click();
    OpenAddress(services::Settings::Of(world()).addresses.makerStorePage);
}

void MainMenuUI::OnRateUs() {
    Click();
    OpenAddress(services::Settings::Of(world()).addresses.gameStorePage);
    // Stored on the press itself; it does not depend on whether a page was opened.
    ProgressStore(world()).SetInt(key::kRated, 1);
}

void MainMenuUI::OnPrivacyPolicy() {
    Click();
    OpenAddress(services::Settings::Of(world()).addresses.privacyPolicy);
}

}  // namespace menu
