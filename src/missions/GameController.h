#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "data/MissionScene.h"
#include "missions/MissionTexts.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/services/AnalyticsEvent.h"

namespace engine {
class AudioSource;
class Label;
class Material;
class Slider;
}  // namespace engine

namespace missions {

// Where the player stands at the start of a mission, feet on position, facing yaw degrees.
struct PlayerPose {
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;
};

// The mission scene's controller, on the in-mission canvas (tag "canvas1"). It turns the stored
// mission number into a concrete mission when the scene starts (map area, sky, blocking object,
// spawner, player start, per-run store keys, labels), watches the kill counter every frame to
// arm the final shot and to start the win, pays and reveals the result, and answers every
// button of the in-mission controls, the pause and settings panels, the win, fail and
// coming-soon panels and the rating prompt.
//
// It never counts kills itself: the enemies' death handling adds to `EnemyKilled` and reports
// the kill on the mission's events, which the controller answers with SetKillCounter, the only
// way it learns of a kill. The drawn weapon's magazine reaches `reloadText` the same way.
//
// Field names are the scene's own and stay as the scene has always named them, misspellings
// included (`gernade`, `pausePanell`, `OnLooseQuit`).
class GameController : public MissionTexts {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using LabelRef = engine::Ref<engine::Label>;
    template <class T>
    using PerMission = std::array<T, data::kMissionCount>;

    GameController();

    // --- the scene's data and references ---
    // Test switch: when set, the mission played is Testing_LevelID instead of `LevelCount`.
    bool Testing_Level_ID = false;
    int Testing_LevelID = 1;
    ObjectRef Dummy_Cam;
    PerMission<ObjectRef> FinalSniper_Triggers;
    ObjectRef FinalSniper;
    // One-shot request: apply one health kit (the player controller handles and clears it).
    // Grenades need no request: the grenade button holds the player's grenade control.
    bool healthInc = false;
    int levelNumber = 0;
    PerMission<int> Levels_TotalEnemies{};
    PerMission<PlayerPose> PlayerPositions{};
    ObjectRef FPS_Player;
    int totalEnemies = 0;
    int enemiesKilled = 0;
    // Latches: the win has not started yet; the final-shot object is not yet on; the controls
    // are not yet hidden for the final shot.
    bool once = false;
    bool once2 = false;
    bool once3 = false;
    engine::Ref<engine::AudioSource> BGMusic;
    // Chimes as each star lands on the win panel, one higher than the last.
    engine::Ref<engine::AudioSource> starSound;
    ObjectRef winPanel, coming_soon_panel;
    // The blocking objects by their scene names (`roadblock1`, `roadblock2`, `blockC2_1` ...
    // `blockC3_5`); a mission switches on the one its record names.
    std::map<std::string, ObjectRef, std::less<>> blocks;
    ObjectRef spawner;
    ObjectRef chapter1, chapter2, chapter3;
    ObjectRef InGameUI, InGameUI2, LookPad;
    ObjectRef rateU;
    ObjectRef pausePanell;
    std::shared_ptr<engine::Material> day, night;
    LabelRef numberEnemies, grenadeCount, healthCount, reloadText;
    // The drawn weapon's spare rounds, under its magazine.
    LabelRef reserveText;
    // The health-kit button takes a press (it locks itself for 2 s after use).
    bool health1 = false;
    // mission2_strs and mission3_strs (the second and third objective of each mission) come
    // from MissionTexts.
    LabelRef mission1, mission2, mission3;
    LabelRef cash, gold;
    PerMission<int> HeadShots_ForStar_Two{};
    PerMission<int> Health_Ps_ForStar_Three{};
    // What each mission switches on (map area, sky, block, barrels, player hit points) and what
    // it pays when won, from the mission data.
    PerMission<data::MissionScene> missionScenes{};
    PerMission<data::MissionReward> missionRewards{};
    ObjectRef star1, star2, star3;
    engine::Ref<engine::Slider> mouseSens, mouseSens1;
    ObjectRef tapStart;
    ObjectRef burstFire, simpleFire;
    ObjectRef sit, zoom, reloader, gunChange, gernader, gernadeCount, bulleteCount;
    ObjectRef sensPanel;
    ObjectRef LoadingBG, LoadingControl;
    float playerHealth = 0.0f;
    float playerMaxHealth = 0.0f;
    float healthP = 0.0f;
    int headShot_kills = 0;
    bool paused = false;
    int totalStarsC1 = 0;
    // The grenade stock last written on the grenade label.
    int shownGrenades = -1;

    // --- operations other components call ---
    // Re-reads `TotalEnemies` and `EnemyKilled` and writes the counter as "killed / total".
    void SetKillCounter();
    // The three objective lines of the current mission.
    void DisplayLevel_Missions();
    // Applies the star rule for the current mission with these three store keys.
    void SetEarnedStars(const std::string& LevelxStar1_prefString,
                        const std::string& LevelxStar2_prefString,
                        const std::string& LevelxStar3_prefString);

    // --- buttons: result panels and rating prompt ---
    void OnWinNext();
    void OnWinRestart();
    void OnWinQuit();
    void OnLoseRestart();
    void OnLooseQuit();
    void OnFailUpgrade();
    void OnRate();
    void Later();
    void OnMoreGames();
    // --- buttons: in-mission controls, pause, settings, tap-to-start hint ---
    void OnGernade();
    void OnHealth();
    void OnFire();
    void fireSimple();
    void OnPointerDown();
    void OnPointerUp();
    void OnCrouch();
    void OnPause();
    void OnPauseResume();
    void OnPauseCross();
    void OnPauseRestart();
    void OnPauseQuit();
    void OnSensClick();
    void OnContinue();
    void OnSensitivityValueChange_Pause();
    void OnSensitivityValueChange_GamePlay();
    void TapClick();

    // The look sensitivity the player's input component applies: `MouseSensitivity`, with a
    // stored 0 (or an absent key) counting as 0.1.
    static float LookSensitivity(engine::World& world);
    // The controller of the running mission scene: the one on the object tagged "canvas1".
    static GameController* Find(engine::World& world);
    // Sends the analytics service a level event of this scene and the stored mission number.
    void ReportLevelEvent(services::LevelEventKind kind);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Task SpawnAtEndOfFrame();
    engine::Task winPanelScene();
    engine::Task star2Wait();
    engine::Task star3Wait();
    engine::Task waitListern();
    void ChimeStar(int star);
    engine::Task rateUs();
    engine::Task Waiter2();
    engine::Task tapper();

    int Mended(int mission, std::string_view source);
    void UseConsumable(bool unlocked, std::string_view stockKey, const LabelRef& label,
                       bool& request, engine::Task (GameController::*lock)());
    void SwitchOnMissionScene(const data::MissionScene& scene);
    void SetControls(bool shown);
    void ShowGrenadeStock();
    void PauseKey();
    void HideForTheFinalShot();
    void Restart();
    void Quit();
    void ShowLoading();
    void LoadMenu();
    void SetTimeScale(float scale);
    void SetVolume(float volume);
    void SetMainListener(bool enabled);
    void SetMouseLook(bool enabled);
};

}  // namespace missions
