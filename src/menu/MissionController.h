#pragma once

#include <array>
#include <memory>

#include "missions/MissionTexts.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class AudioClip;
class Label;
}  // namespace engine

namespace menu {

class MainMenuUI;

// The mission briefing between level selection and the mission: the chosen mission's number
// and objectives, both equipped weapons, the grenade and health-kit stocks with their
// purchases (one grenade for 300 cash, one kit for 30 gold: paid at the confirmation,
// delivered at the collect button), the slot swap, the two workshop shortcuts, and the start,
// which takes 5 energy, plays the energy animation for a second and opens the loading screen.
// The objective texts it carries are the ones the menu's loading screen shows.
class MissionController : public missions::MissionTexts {
public:
    static constexpr int kGrenadePrice = 300;
    static constexpr int kHealthKitPrice = 30;
    static constexpr int kEnergyPerMission = 5;
    static constexpr float kStartWait = 1.0f;
    static constexpr float kParticleWait = 1.2f;

    MissionController();

    engine::Ref<MainMenuUI> _MainMenuUI;
    engine::Ref<engine::GameObject> missionPanel;
    engine::Ref<engine::GameObject> loadingPanel, LoadingCont;
    engine::Ref<engine::GameObject> levelPanel;
    engine::Ref<engine::GameObject> permissionPanel;
    engine::Ref<engine::GameObject> gernadeCollect, collectPanel, healthCollect;
    engine::Ref<engine::GameObject> particle;
    engine::Ref<engine::GameObject> cashBuy, goldBuy, energyBuy;
    engine::Ref<engine::Label> gernadeCount, healthCount, cash, gold, energy;
    engine::Ref<engine::Label> mission1, mission2, mission3, missionNumber;
    std::array<engine::Ref<engine::GameObject>, 10> primaryWeapon, secondaryWeapon;
    engine::Ref<engine::GameObject> weaponUpgradation;
    int levelNumber = 0;
    std::shared_ptr<const engine::AudioClip> clickSound, bonusSound;
    engine::Ref<engine::GameObject> cam;
    engine::Ref<engine::GameObject> missionStar;
    int primaryNumber = 0, secondaryNumber = 0;
    int click = 0;

    void OnStart();
    void OnBack();
    void OnGernadeBuy();
    void OnHealthBuy();
    void OnPerYes();
    void OnPerNo();
    void OnCollect();
    void OnCashBuy();
    void OnGoldBuy();
    void OnEnergyBuy();
    void OnPWeaponUpgrade();
    void OnSWeaponUpgrade();
    void mainChange();
    void DisplayLevel_Missions();
    void SetCurrentWeaponsActive();

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void Click();
    void WriteCounts();
    void RefreshHub();
    void OpenWorkshop(int weapon);
    engine::Task EnergyAnim();
    engine::Task waitParticle();
};

}  // namespace menu
