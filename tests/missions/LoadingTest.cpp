// The loading screens of both scenes and the menu's way into a mission.

#include "MissionWorld.h"
#include "platform/engine/ui/Label.h"
#include "platform/shooter/WeaponManager.h"

namespace missions_test {
namespace {

std::string Text(MissionWorld& w, const char* path) {
    engine::GameObject* object = w.Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr ? object->GetComponent<engine::Label>()->text : std::string();
}

TEST(LoadingScreen, TheBarFillsInFiftyFramesAndTheLoadFollowsAfterOneAndAHalfSeconds) {
    MissionWorld w;
    w.Store().SetInt(key::kEnergy, 10);
    w.StartMission(3);
    w.WinMission();
    const int loads = w.scenes().loadCount();
    w.Press("OnWinRestart");  // the press's frame is the screen's first
    w.StepFrames(48);
    EXPECT_EQ(Text(w, "Canvas/LoadingBG/LoadingControl/percent"), "98%");
    w.StepFrames(1);
    EXPECT_EQ(Text(w, "Canvas/LoadingBG/LoadingControl/percent"), "100%");
    w.StepSeconds(0.5);
    EXPECT_EQ(w.scenes().loadCount(), loads);
    w.StepSeconds(0.25);
    EXPECT_EQ(w.scenes().loadCount(), loads + 1);
    EXPECT_EQ(w.SceneIndex(), scenes::GameScenes::kMission);
}

TEST(LoadingScreen, NextFromMissionNineShowsMissionTen) {
    MissionWorld w;
    w.Store().SetInt(key::kEnergy, 10);
    w.StartMission(9);
    w.WinMission();
    w.Press("OnWinNext");
    EXPECT_EQ(Text(w, "Canvas/LoadingBG/LoadingControl/LevelNo"), "10");
    EXPECT_EQ(Text(w, "Canvas/LoadingBG/LoadingControl/mission1"), "Mission Complete");
    EXPECT_EQ(Text(w, "Canvas/LoadingBG/LoadingControl/mission2"),
              ShippedContent().missions().Find(10)->objective2);
    EXPECT_EQ(Text(w, "Canvas/LoadingBG/LoadingControl/mission3"),
              ShippedContent().missions().Find(10)->objective3);
}

// The menu's way into a mission: level selection, the briefing's start, then the menu's own
// loading screen, which shows the chosen mission and its objectives.
TEST(MenuScene, TheBriefingsStartLoadsTheChosenMissionThroughItsLoadingScreen) {
    for (int chosen : {1, 7}) {
        SCOPED_TRACE("mission " + std::to_string(chosen));
        MissionWorld w;
        w.Store().SetInt(key::kStartReward, key::kMarkerDone);
        w.Store().SetInt(key::kEnergy, 10);
        if (chosen > 1) w.Store().SetInt(key::Level(chosen - 1), 1);
        w.LoadSceneNow(scenes::GameScenes::kMenu);
        w.StepFrames(1);
        // A new day's calendar opens over the hub first; the player closes it.
        w.Press("crossDaily");
        w.StepSeconds(0.3);
        w.Press("OnPlay");
        w.Press("OnLevel" + std::to_string(chosen));
        w.Press("OnStart");
        w.StepSeconds(1.05);
        const std::string screen = "Menu/loadingPanel/LoadingCont/";
        EXPECT_EQ(Text(w, (screen + "LevelNo").c_str()), std::to_string(chosen));
        EXPECT_EQ(Text(w, (screen + "mission3").c_str()),
                  ShippedContent().missions().Find(chosen)->objective3);
        w.StepSeconds(1.7);
        EXPECT_EQ(w.SceneIndex(), scenes::GameScenes::kMission);
        w.StepFrames(1);
        EXPECT_EQ(w.Controller().levelNumber, chosen);
        EXPECT_EQ(w.Store().GetInt(key::kEnergy), 5);
        EXPECT_FALSE(w.Logged("no mission"));
    }
}

// A new installation's first mission from the menu carries the starting rifle and sniper
// rifle at upgrade level 1, with the rifle drawn.
TEST(MenuScene, ANewPlayerEntersTheFirstMissionArmed) {
    MissionWorld w;
    w.LoadSceneNow(scenes::GameScenes::kMenu);
    w.StepFrames(1);
    EXPECT_EQ(w.Store().GetInt(key::kPrimaryWeapon), 1);
    EXPECT_EQ(w.Store().GetInt(key::kSecondaryWeapon), 6);
    EXPECT_EQ(w.Store().GetInt(key::DamageLevel(1)), 1);
    w.Press("OnCollectOneTime");
    w.StepSeconds(1.6);
    // The welcome reward is followed by the first day's calendar; the player closes it.
    w.Press("crossDaily");
    w.StepSeconds(0.3);
    w.Press("OnPlay");
    w.Press("OnLevel1");
    w.Press("OnStart");
    w.StepSeconds(1.05);
    w.StepSeconds(1.7);
    w.StepSeconds(2.5);
    ASSERT_EQ(w.SceneIndex(), scenes::GameScenes::kMission);
    shooter::WeaponManager* manager = w.Player().weaponManager.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->CurrentWeaponObject(), nullptr);
    EXPECT_EQ(manager->CurrentWeaponObject()->name(), "MP5");
    EXPECT_EQ(w.Controller().reloadText->text, "20 / 20");  // the MP5 at magazine level 1
}

}  // namespace
}  // namespace missions_test
