#pragma once

#include <array>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class AudioClip;
class Label;
class Slider;
}  // namespace engine

namespace menu {

// The main menu hub: the screen the menu scene starts on and every other menu screen returns
// to. Its start-up seeds a new player's store, brings sound and music back, shows the welcome
// reward until it is collected and opens the workshop or the daily bonus when they are due.
// It owns the currency bar, the settings panel (sound, music and notification toggles and the
// look sensitivity), credits, the quit confirmation, the energy-for-gold exchange, the weapon
// shortcuts into the store, the slot swap and the outside links.
//
// The daily bonus belongs to the hub too, but lives in a component of its own on the hub's
// object: the hub reaches it through the handlers DayCheck, ShowDailyState and
// ShowDailyRewardPanel_AtStart on its own object, and the calendar's buttons call that
// component by name. Without it the hub starts as well, with no calendar.
class MainMenuUI : public engine::Component {
public:
    static constexpr int kExchangeGold = 15;
    static constexpr int kExchangeEnergy = 50;
    static constexpr float kEnergyWait = 0.3f;
    static constexpr float kWelcomeWait = 1.5f;
    static constexpr float kLeastSensitivity = 0.1f;
    static constexpr float kMostSensitivity = 2.0f;

    MainMenuUI();

    engine::Ref<engine::GameObject> spinPanel;
    engine::Ref<engine::GameObject> MainPanel1, MainPanel2;
    engine::Ref<engine::GameObject> settingPanel;
    engine::Ref<engine::GameObject> buyCash, buyGold;
    engine::Ref<engine::GameObject> dailyBonus;
    engine::Ref<engine::GameObject> energyPanel;
    engine::Ref<engine::GameObject> shopPanel;
    engine::Ref<engine::GameObject> creditPanel;
    engine::Ref<engine::GameObject> LevelPanel;
    engine::Ref<engine::GameObject> permissionPanel;
    engine::Ref<engine::GameObject> particleGold;
    engine::Ref<engine::GameObject> collectEnergy;
    std::shared_ptr<const engine::AudioClip> bonusSound, clickSound;
    engine::Ref<engine::GameObject> cam;
    bool soundOn = true, musicOn = true, notifyOn = true;
    engine::Ref<engine::GameObject> soundOnImage, soundOffImage, musicOnImage, musicOffImage,
        notifyOnImage, notifyOffImage;
    engine::Ref<engine::Slider> mouseSens;
    engine::Ref<engine::Label> cashCount, energyCount, goldCount;
    std::array<engine::Ref<engine::GameObject>, 10> primaryWeapon, secondaryWeapon;
    engine::Ref<engine::GameObject> rifles, snipers;
    engine::Ref<engine::GameObject> particles;
    engine::Ref<engine::GameObject> backGroundMusic;
    engine::Ref<engine::GameObject> MainScript;
    engine::Ref<engine::GameObject> riflePanel, sniperPanel, vantoraPanel;
    engine::Ref<engine::GameObject> startReward;
    engine::Ref<engine::GameObject> quitPanel;
    engine::Ref<engine::GameObject> particless;
    engine::Ref<engine::GameObject> vantoraP, sniperP, asaultP;
    engine::Ref<engine::GameObject> rewardedScene;
    engine::Ref<engine::GameObject> RupgradePanel;
    int primaryNumber = 0, secondaryNumber = 0;

    void SetCashGoldEnergy_Texts();
    void SetCurrentWeapons();
    void OnPlay();
    void OnPlayFromWeaponPanel();
    void OnShop();
    void BackShop();
    void OnBuyWeaponP();
    void OnBuyWeaponS();
    void mainChange();
    void OnSpin();
    void OnBackSpin();
    void OnSetting();
    void crossSetting();
    void OnSound();
    void OnMusic();
    void OnNotify();
    void SetSensitivityValue_PerSliderChange();
    void OnCredits();
    void CrossCredit();
    void OnBuyCash();
    void crossCash();
    void OnBuyGold();
    void crossGold();
    void OnEnergy();
    void crossEnergy();
    void goldEnergy();
    void OnPerYes();
    void OnPerNo();
    void OnCollect();
    void OnEXitGame();
    void OnYesQuit();
    void OnNoQuit();
    void OnCollectOneTime();
    void OnMoreGames();
    void OnRateUs();
    void OnPrivacyPolicy();

    void Start() override;

private:
    void Click();
    void OpenAddress(const std::string& address);
    // Opens the store on the page of the class of weapon number `weapon`.
    void OpenStoreFor(int weapon);
    // Calls a handler of the daily-bonus component on this object; false without one.
    bool Daily(std::string_view handler);
    // The three toggles alike: flips the flag, swaps the pictures, writes the key.
    void Toggle(bool& on, const engine::Ref<engine::GameObject>& onImage,
                const engine::Ref<engine::GameObject>& offImage, std::string_view key);
    void ShowToggle(std::string_view key, const engine::Ref<engine::GameObject>& onImage,
                    const engine::Ref<engine::GameObject>& offImage);
    engine::Task fristTimeWait();
    engine::Task waitForEnergy();
};

}  // namespace menu
