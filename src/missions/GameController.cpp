#include "missions/GameController.h"

#include <cmath>
#include <string>

#include "platform/engine/World.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Slider.h"
#include "platform/services/Analytics.h"
#include "platform/services/Opener.h"
#include "platform/services/Settings.h"
#include "platform/shooter/MouseLook.h"
#include "platform/touch/Controls.h"
#include "play/MissionEvents.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "progress/Seeding.h"

namespace missions {

namespace key = progress::key;
using engine::Task;
using engine::WaitSeconds;

namespace {

constexpr int kMenuScene = 0;
constexpr int kEnergyPerMission = 5;
// Stars of the previous chapter that open the next-mission button at the end of chapters 1
// and 2 (out of 30 each).
constexpr int kStarsAfterChapter1 = 22;
constexpr int kStarsAfterChapter2 = 23;
constexpr float kSlowestLook = 0.1f;

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Write(const engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// The stars earned in missions first..last, the sum of their `L<n>S<k>` keys.
int StarsOf(const progress::ProgressStore& store, int first, int last) {
    int sum = 0;
    for (int n = first; n <= last; ++n)
        for (int k = 1; k <= 3; ++k)
            sum += store.GetInt(key::Star(n, k));
    return sum;
}

}  // namespace

GameController::GameController() {
    Expose("OnWinNext", &GameController::OnWinNext);
    Expose("OnWinRestart", &GameController::OnWinRestart);
    Expose("OnWinQuit", &GameController::OnWinQuit);
    Expose("OnLoseRestart", &GameController::OnLoseRestart);
    Expose("OnLooseQuit", &GameController::OnLooseQuit);
    Expose("OnFailUpgrade", &GameController::OnFailUpgrade);
    Expose("OnRate", &GameController::OnRate);
    Expose("Later", &GameController::Later);
    Expose("OnMoreGames", &GameController::OnMoreGames);
    Expose("OnGernade", &GameController::OnGernade);
    Expose("OnHealth", &GameController::OnHealth);
    Expose("OnFire", &GameController::OnFire);
    Expose("fireSimple", &GameController::fireSimple);
    Expose("OnPointerDown", &GameController::OnPointerDown);
    Expose("OnPointerUp", &GameController::OnPointerUp);
    Expose("OnCrouch", &GameController::OnCrouch);
    Expose("OnPause", &GameController::OnPause);
    Expose("OnPauseResume", &GameController::OnPauseResume);
    Expose("OnPauseCross", &GameController::OnPauseCross);
    Expose("OnPauseRestart", &GameController::OnPauseRestart);
    Expose("OnPauseQuit", &GameController::OnPauseQuit);
    Expose("OnSensClick", &GameController::OnSensClick);
    Expose("OnContinue", &GameController::OnContinue);
    Expose("OnSensitivityValueChange_Pause", &GameController::OnSensitivityValueChange_Pause);
    Expose("OnSensitivityValueChange_GamePlay", &GameController::OnSensitivityValueChange_GamePlay);
    Expose("TapClick", &GameController::TapClick);
}

GameController* GameController::Find(engine::World& world) {
    engine::GameObject* canvas = world.FindWithTag("canvas1");
    return canvas != nullptr ? canvas->GetComponent<GameController>() : nullptr;
}

float GameController::LookSensitivity(engine::World& world) {
    const float stored = progress::ProgressStore(world).GetFloat(key::kMouseSensitivity);
    return std::isfinite(stored) && stored > 0.0f ? stored : kSlowestLook;
}

// A mission number outside 1..30 would index past every per-mission array. Such a number (a
// damaged store, a mistyped test switch) is reported and mission 1 is played instead.
int GameController::Mended(int mission, std::string_view source) {
    if (IsMission(mission)) return mission;
    world().log().Warning(std::string(source) + " holds " + std::to_string(mission) +
                          ", which is no mission (1.." + std::to_string(data::kMissionCount) +
                          "); mission 1 is played instead");
    return 1;
}

// Registered before any Start of the scene, so that the first magazine a weapon shows when it
// starts already reaches the label.
void GameController::Awake() {
    play::MissionEvents& events = play::MissionEvents::Of(world());
    events.OnKillReported(*this, [this] { SetKillCounter(); });
    events.OnAmmoChanged(*this, [this](const play::MissionEvents::Ammo& ammo) {
        Write(reloadText,
              std::to_string(ammo.bulletsLeft) + " / " + std::to_string(ammo.bulletsPerClip));
        Write(reserveText, ammo.spare ? "SPARE " + std::to_string(*ammo.spare) : std::string());
    });
}

void GameController::Start() {
    progress::ProgressStore store(world());
    once2 = false;
    once3 = false;
    SetTimeScale(1.0f);
    // A bad stored number is put right in the store too, so that everything else that reads
    // `LevelCount` this run (the player's hit points, the loading screen, the next-mission
    // rule, the analytics events) agrees on the mission played.
    const int stored = store.GetInt(key::kLevelCount);
    if (Mended(stored, "LevelCount") != stored) store.SetInt(key::kLevelCount, 1);
    store.SetInt(key::kLastBulletHeadShot, 0);
    ReportLevelEvent(services::LevelEventKind::Start);
    SetVolume(1.0f);
    Show(Dummy_Cam, false);
    SetControls(false);

    levelNumber = Testing_Level_ID ? Mended(Testing_LevelID, "the test mission switch")
                                   : store.GetInt(key::kLevelCount);
    play::MissionEvents::Of(world()).SetMission(*this, levelNumber);
    const int n = levelNumber;
    if (FPS_Player) {
        const PlayerPose& pose = PlayerPositions[n - 1];
        FPS_Player->transform().SetPositionAndRotation(pose.position,
                                                       engine::math::Euler(0.0f, pose.yaw, 0.0f));
        // The look keeps its own yaw and would turn the player back to it.
        if (auto* look = FPS_Player->GetComponentInChildren<shooter::MouseLook>(true))
            look->SetView(pose.yaw, 0.0f);
    }
    const float sensitivity = store.GetFloat(key::kMouseSensitivity);
    if (mouseSens) mouseSens->SetValueWithoutNotify(sensitivity);
    if (mouseSens1) mouseSens1->SetValueWithoutNotify(sensitivity);
    store.SetInt(key::kStar2, 0);
    store.SetInt(key::kStar3, 0);
    store.SetInt(key::kHeadShots, 0);
    health1 = true;
    once = true;
    FinalSniper = FinalSniper_Triggers[n - 1];

    store.SetInt(key::kTotalEnemies, Levels_TotalEnemies[n - 1]);
    SwitchOnMissionScene(missionScenes[n - 1]);
    Show(FPS_Player, true);
    progress::SeedHealthKits(store);
    progress::SeedGrenades(store);

    store.SetInt(key::kEnemyKilled, 0);
    totalEnemies = store.GetInt(key::kTotalEnemies);
    DisplayLevel_Missions();
    ShowGrenadeStock();
    Write(healthCount, std::to_string(store.GetInt(key::kHealth)));
    SetKillCounter();
    SetControls(true);
    Show(burstFire, false);
    Show(simpleFire, true);
    if (!store.HasKey(key::kTutorialOnce)) StartTask(tapper());
}

void GameController::SwitchOnMissionScene(const data::MissionScene& scene) {
    const ObjectRef areas[] = {chapter1, chapter2, chapter3};
    Show(areas[static_cast<int>(scene.area)], true);
    engine::RenderSystem::Of(world()).SetSkybox(scene.sky == data::Sky::Day ? day : night);
    StartTask(SpawnAtEndOfFrame());
    if (auto block = blocks.find(scene.block); block != blocks.end()) Show(block->second, true);
}

// The spawner copies levelNumber when it starts; switching it on only at the end of the
// set-up frame lets every start-up handler of that frame see the number first.
Task GameController::SpawnAtEndOfFrame() {
    co_await engine::WaitEndOfFrame{};
    Show(spawner, true);
}

void GameController::Update() {
    progress::ProgressStore store(world());
    if (store.GetInt(key::kGernade) != shownGrenades) ShowGrenadeStock();
    PauseKey();
    if (totalEnemies == enemiesKilled + 1 && !once2) {
        once2 = true;
        Show(FinalSniper, true);
    }
    HideForTheFinalShot();
    if (totalEnemies == enemiesKilled && once) {
        once = false;
        StartTask(winPanelScene());
        StartTask(rateUs());
    }
}

// The final shot's cinematic shows the world alone: the controls, the look pad and the
// final-shot banner (and with it the marker over the enemy) go the frame the bullet is
// launched, and stay gone. Checked after every update as well, so that a launch late in a frame
// is not drawn with them.
void GameController::HideForTheFinalShot() {
    if (once3 || progress::ProgressStore(world()).GetInt(key::kFinalBulletFired) != 1) return;
    once3 = true;
    Show(InGameUI, false);
    Show(InGameUI2, false);
    Show(LookPad, false);
    Show(FinalSniper, false);
}

void GameController::LateUpdate() {
    HideForTheFinalShot();
}

void GameController::SetKillCounter() {
    progress::ProgressStore store(world());
    totalEnemies = store.GetInt(key::kTotalEnemies);
    enemiesKilled = store.GetInt(key::kEnemyKilled);
    Write(numberEnemies, std::to_string(enemiesKilled) + " / " + std::to_string(totalEnemies));
}

void GameController::DisplayLevel_Missions() {
    Write(mission1, std::string(kFirstObjective));
    Write(mission2, std::string(SecondObjective(levelNumber)));
    Write(mission3, std::string(ThirdObjective(levelNumber)));
}

// --- the result ---

Task GameController::winPanelScene() {
    progress::ProgressStore store(world());
    SetTimeScale(1.0f);
    playerHealth = store.GetFloat(key::kPlayerHealth);
    playerMaxHealth = store.GetFloat(key::kPlayerMax);
    headShot_kills = store.GetInt(key::kHeadShots);
    // A maximum of 0 means the player never set one; no health share can be earned then.
    healthP = playerMaxHealth > 0.0f ? playerHealth / playerMaxHealth * 100.0f : 0.0f;

    const int n = levelNumber;
    if (IsMission(n)) {
        if (n < data::kMissionCount) store.SetInt(key::Level(n), 1);
        SetEarnedStars(key::Star(n, 1), key::Star(n, 2), key::Star(n, 3));
        const data::MissionReward reward = missionRewards[n - 1];
        store.Add(key::kCash, reward.cash);
        Write(cash, std::to_string(reward.cash));
        store.Add(key::kGold, reward.gold);
        Write(gold, std::to_string(reward.gold));
    }
    co_await WaitSeconds(2.0);
    Show(InGameUI, false);
    Show(InGameUI2, false);
    Show(LookPad, false);
    SetMouseLook(false);
    ReportLevelEvent(services::LevelEventKind::Complete);
    co_await WaitSeconds(0.5);
    Show(winPanel, true);
    Show(star1, true);
    ChimeStar(1);
    if (store.GetInt(key::kStar2) == 1) StartTask(star2Wait());
    if (store.GetInt(key::kStar3) == 1) StartTask(star3Wait());
}

void GameController::ChimeStar(int star) {
    if (engine::AudioSource* source = starSound.Get())
        source->PlayOneShot(engine::GeneratedSounds::StarChime(star));
}

Task GameController::star2Wait() {
    co_await WaitSeconds(0.5);
    Show(star2, true);
    ChimeStar(2);
}

Task GameController::star3Wait() {
    co_await WaitSeconds(1.0);
    Show(star3, true);
    ChimeStar(3);
    StartTask(waitListern());
}

Task GameController::waitListern() {
    co_await WaitSeconds(1.0);
    SetVolume(0.0f);
}

void GameController::SetEarnedStars(const std::string& LevelxStar1_prefString,
                                    const std::string& LevelxStar2_prefString,
                                    const std::string& LevelxStar3_prefString) {
    progress::ProgressStore store(world());
    const int n = levelNumber;
    store.SetInt(LevelxStar1_prefString, 1);
    if (headShot_kills >= HeadShots_ForStar_Two[n - 1]) {
        store.SetInt(key::kStar2, 1);
        store.SetInt(LevelxStar2_prefString, 1);
    }
    if (healthP >= static_cast<float>(Health_Ps_ForStar_Three[n - 1])) {
        store.SetInt(key::kStar3, 1);
        store.SetInt(LevelxStar3_prefString, 1);
    }
}

Task GameController::rateUs() {
    co_await WaitSeconds(2.0);
    progress::ProgressStore store(world());
    const int n = levelNumber;
    if ((store.GetInt(key::kRated) != 1 && n == 2) || n == 6) {
        store.SetInt(key::kRated, 1);
        Show(rateU, true);
    }
}

void GameController::OnWinNext() {
    progress::ProgressStore store(world());
    Show(InGameUI, false);
    int level = store.GetInt(key::kLevelCount);
    if (level == data::kMissionCount) {
        Show(winPanel, false);
        Show(coming_soon_panel, true);
        return;
    }
    const int energy = store.GetInt(key::kEnergy);
    auto advance = [&] {
        if (energy <= kEnergyPerMission - 1) store.SetInt(key::kInGame, 1);
        store.SetInt(key::kLevelCount, ++level);
    };
    auto gate = [&](int first, int needed) {
        totalStarsC1 = StarsOf(store, first, first + 9);
        if (totalStarsC1 >= needed)
            advance();
        else if (energy <= kEnergyPerMission - 1)
            store.SetInt(key::kInGameL, 1);
    };
    if (level <= 9)
        advance();
    else if (level <= 19)
        gate(1, kStarsAfterChapter1);
    else if (level <= 29)
        gate(11, kStarsAfterChapter2);

    if (energy < kEnergyPerMission) {
        SetVolume(0.0f);
        LoadMenu();
        return;
    }
    store.SetInt(key::kEnergy, energy - kEnergyPerMission);
    ShowLoading();
}

void GameController::Restart() {
    progress::ProgressStore store(world());
    Show(InGameUI, false);
    SetVolume(0.0f);
    const int energy = store.GetInt(key::kEnergy);
    if (energy < kEnergyPerMission) {
        store.SetInt(key::kInGame, 1);
        LoadMenu();
        return;
    }
    store.SetInt(key::kEnergy, energy - kEnergyPerMission);
    ShowLoading();
}

void GameController::Quit() {
    SetTimeScale(1.0f);
    SetVolume(0.0f);
    Show(InGameUI, false);
    LoadMenu();
}

void GameController::OnWinRestart() {
    Restart();
}

void GameController::OnLoseRestart() {
    Restart();
}

void GameController::OnWinQuit() {
    Quit();
}

void GameController::OnLooseQuit() {
    Quit();
}

void GameController::OnFailUpgrade() {
    SetTimeScale(1.0f);
    SetVolume(0.0f);
    Show(InGameUI, false);
    progress::ProgressStore(world()).SetInt(key::kUpgradeFromGameplay, 1);
    LoadMenu();
}

void GameController::OnRate() {
    Show(rateU, false);
    progress::ProgressStore(world()).SetInt(key::kRated, 1);
    if (auto* opener = world().FindSystem<services::Opener>())
        opener->Open(services::Settings::Of(world()).addresses.gameStorePage);
}

void GameController::Later() {
    Show(rateU, false);
}

void GameController::OnMoreGames() {
    if (auto* opener = world().FindSystem<services::Opener>())
        opener->Open(services::Settings::Of(world()).addresses.makerStorePage);
}

// --- in-mission controls ---

// The grenade and health-kit buttons alike: a press while the button is unlocked takes one
// from the stock into a request for the player and locks the button for 2 s; with an empty
// stock it only shows the stock again.
void GameController::UseConsumable(bool unlocked, std::string_view stockKey, const LabelRef& label,
                                   bool& request, Task (GameController::*lock)()) {
    if (!unlocked) return;
    progress::ProgressStore store(world());
    const int stock = store.GetInt(stockKey);
    if (stock > 0) {
        store.SetInt(stockKey, stock - 1);
        Write(label, std::to_string(stock - 1));
        request = true;
        StartTask((this->*lock)());
    } else {
        Write(label, std::to_string(stock));
    }
}

// The grenade button holds the player's grenade control, like the keyboard's key: the throw
// charges the stock when the grenade leaves the hand, whichever control threw it, so a press
// that throws nothing (during a weapon switch, with none left) costs nothing. The press itself
// only shows the stock again.
void GameController::OnGernade() {
    ShowGrenadeStock();
}

void GameController::ShowGrenadeStock() {
    shownGrenades = progress::ProgressStore(world()).GetInt(key::kGernade);
    Write(grenadeCount, std::to_string(shownGrenades));
}

void GameController::OnHealth() {
    UseConsumable(health1, key::kHealth, healthCount, healthInc, &GameController::Waiter2);
}

Task GameController::Waiter2() {
    health1 = false;
    co_await WaitSeconds(2.0);
    health1 = true;
}

void GameController::SetControls(bool shown) {
    for (const ObjectRef* control :
         {&gernader, &sit, &reloader, &zoom, &gunChange, &bulleteCount, &gernadeCount})
        Show(*control, shown);
}

void GameController::OnFire() {
    SetControls(true);
}

void GameController::fireSimple() {
    SetControls(true);
}

void GameController::OnPointerDown() {
    SetControls(true);
}

void GameController::OnPointerUp() {
    Show(burstFire, false);
    Show(simpleFire, true);
}

void GameController::OnCrouch() {
    SetControls(false);
}

// --- pause and settings ---

void GameController::OnPause() {
    if (paused) return;
    paused = true;
    Show(InGameUI2, false);
    Show(LookPad, false);
    SetTimeScale(0.0f);
    Show(pausePanell, true);
    Show(InGameUI, false);
    SetMainListener(false);
    if (BGMusic) BGMusic->SetMute(true);
}

void GameController::OnPauseResume() {
    if (!paused) return;
    paused = false;
    Show(InGameUI, true);
    Show(InGameUI2, true);
    Show(LookPad, true);
    SetTimeScale(1.0f);
    Show(pausePanell, false);
    SetMainListener(true);
    if (BGMusic) BGMusic->SetMute(false);
}

// The pause key (Esc, P, a pad's Start) does what the pause button does, and resumes from
// the pause panel. It pauses only while the pause button is on screen: not over the
// tap-to-start hint, the settings panel, the result panels or the final shot's cinematic.
void GameController::PauseKey() {
    const touch::Controls* controls = touch::Controls::Of(world());
    if (controls == nullptr || !controls->GetButtonDown(touch::control::kPause)) return;
    if (paused)
        OnPauseResume();
    else if (InGameUI && InGameUI->activeInHierarchy() && world().time().timeScale() > 0.0f)
        OnPause();
}

void GameController::OnPauseCross() {
    SetTimeScale(1.0f);
    Show(pausePanell, false);
}

void GameController::OnPauseRestart() {
    SetTimeScale(1.0f);
    Restart();
}

void GameController::OnPauseQuit() {
    Quit();
}

void GameController::OnSensClick() {
    SetTimeScale(0.0f);
    Show(sensPanel, true);
}

void GameController::OnContinue() {
    SetTimeScale(1.0f);
    Show(sensPanel, false);
}

void GameController::OnSensitivityValueChange_Pause() {
    if (!mouseSens) return;
    progress::ProgressStore store(world());
    store.SetFloat(key::kMouseSensitivity, mouseSens->value());
    if (mouseSens1) mouseSens1->SetValueWithoutNotify(store.GetFloat(key::kMouseSensitivity));
}

void GameController::OnSensitivityValueChange_GamePlay() {
    if (!mouseSens1) return;
    progress::ProgressStore store(world());
    store.SetFloat(key::kMouseSensitivity, mouseSens1->value());
    if (mouseSens) mouseSens->SetValueWithoutNotify(store.GetFloat(key::kMouseSensitivity));
}

// --- the tap-to-start hint ---

Task GameController::tapper() {
    co_await engine::WaitEndOfFrame{};
    SetTimeScale(0.0f);
    Show(tapStart, true);
}

void GameController::TapClick() {
    Show(tapStart, false);
    SetTimeScale(1.0f);
    progress::ProgressStore(world()).SetInt(key::kTutorialOnce, 1);
}

// --- platform ---

void GameController::ShowLoading() {
    Show(LoadingBG, true);
    Show(LoadingControl, true);
}

void GameController::LoadMenu() {
    world().scenes().LoadScene(kMenuScene);
}

void GameController::SetTimeScale(float scale) {
    world().time().SetTimeScale(scale, &world().log());
}

void GameController::SetVolume(float volume) {
    engine::AudioSystem::Of(world()).SetVolume(volume);
}

void GameController::SetMainListener(bool enabled) {
    if (engine::GameObject* camera = world().FindWithTag("MainCamera"))
        if (auto* listener = camera->GetComponent<engine::AudioListener>())
            listener->SetEnabled(enabled);
}

void GameController::SetMouseLook(bool enabled) {
    if (engine::GameObject* camera = world().Find("FPS Camera"))
        if (auto* look = camera->GetComponent<shooter::MouseLook>()) look->SetEnabled(enabled);
}

void GameController::ReportLevelEvent(services::LevelEventKind kind) {
    auto* analytics = world().FindSystem<services::Analytics>();
    if (analytics == nullptr) return;
    const std::string& scene = world().scenes().activeName();
    const int mission = progress::ProgressStore(world()).GetInt(key::kLevelCount);
    switch (kind) {
        case services::LevelEventKind::Start:
            analytics->LevelStart(scene, mission);
            break;
        case services::LevelEventKind::Complete:
            analytics->LevelComplete(scene, mission);
            break;
        case services::LevelEventKind::Fail:
            analytics->LevelFail(scene, mission);
            break;
    }
}

}  // namespace missions
