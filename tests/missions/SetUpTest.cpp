// The mission scene's set-up and per-frame rules, through the real scene built from the shipped
// data.

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "MissionWorld.h"
#include "ShippedData.h"
#include "data/MissionScene.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/ui/Label.h"

namespace missions_test {
namespace {

// Reads a label without ending the test when it is missing: the failure is recorded and an empty
// text returned, so the remaining checks still run and no null reference is followed.
std::string LabelText(const engine::Ref<engine::Label>& label) {
    EXPECT_TRUE(label) << "a label the controller writes is not wired";
    return label ? label->text : std::string();
}

TEST(MissionSetUp, SwitchesOnTheMissionsOwnSceneAndSeedsTheRun) {
    const auto& shipped = ShippedContent().missions();
    for (int n : {1, 2, 4, 7, 16, 22, 30}) {
        SCOPED_TRACE("mission " + std::to_string(n));
        MissionWorld w;
        // These are leftovers of an earlier run. The set-up must clear both, or the mission would
        // begin with three kills and a star already counted.
        w.Store().SetInt(key::kEnemyKilled, 3);
        w.Store().SetInt(key::kStar3, 1);
        w.StartMission(n);
        w.StepFrames(1);  // the spawner starts in the frame after the set-up
        missions::GameController& gc = w.Controller();
        const data::MissionScene& scene = shipped.Find(n)->scene;

        EXPECT_EQ(gc.levelNumber, n);
        // Comparing for equality checks both directions: the mission's own area is on and each
        // other area is off. The loops over blocks, barrel groups and enemy groups work the same
        // way.
        for (data::MapArea area : data::kMapAreas)
            EXPECT_EQ(w.Shown(data::AreaName(area)), area == scene.area);
        for (std::string_view block : data::kBlockNames)
            EXPECT_EQ(w.Shown(block), block == scene.block) << block;
        for (std::string_view group : data::kBarrelGroupNames)
            EXPECT_EQ(w.Shown(group), group == scene.barrels) << group;
        EXPECT_EQ(engine::RenderSystem::Of(w).settings().skybox->name,
                  scene.sky == data::Sky::Day ? "day" : "night");
        // The night sky comes with a dim moon for a sun.
        EXPECT_EQ(w.Find("Sun")->GetComponent<engine::Light>()->intensity < 0.5f,
                  scene.sky == data::Sky::Night);
        EXPECT_TRUE(w.Shown("spawner"));
        for (int m = 1; m <= data::kMissionCount; ++m)
            EXPECT_EQ(w.Shown("Level" + std::to_string(m) + "Enemies"), m == n);

        const int total = static_cast<int>(shipped.Find(n)->enemies.size());
        // The controller's total comes from its own per-mission table, so it has to agree with the
        // number of enemies listed in the data; otherwise the win would come too early or not at
        // all.
        EXPECT_EQ(w.Store().GetInt(key::kTotalEnemies), total);
        EXPECT_EQ(w.Store().GetInt(key::kEnemyKilled), 0);
        EXPECT_EQ(w.Store().GetInt(key::kStar3), 0);
        EXPECT_EQ(LabelText(gc.numberEnemies), "0 / " + std::to_string(total));
        // The first objective reads the same in each mission; the other two come from the data.
        EXPECT_EQ(LabelText(gc.mission1), "Mission Complete");
        EXPECT_EQ(LabelText(gc.mission2), shipped.Find(n)->objective2);
        EXPECT_EQ(LabelText(gc.mission3), shipped.Find(n)->objective3);

        EXPECT_TRUE(w.Shown("simpleFire"));
        EXPECT_FALSE(w.Shown("burstFire"));
        for (const char* control :
             {"gernader", "sit", "reloader", "zoom", "gunChange", "bulleteCount", "gernadeCount"})
            EXPECT_TRUE(w.Shown(control)) << control;
        EXPECT_FALSE(w.Shown("Dummy_Cam"));

        const engine::Vec3 start = shipped.Find(n)->start.position;
        // The player has already lived through two frames, so the check allows up to a metre
        // instead of asking for the exact position.
        EXPECT_LT(glm::distance(w.Player().transform().position(), start), 1.0f);
        EXPECT_FLOAT_EQ(w.Player().maximumHitPoints, static_cast<float>(scene.playerHitPoints));
        EXPECT_FLOAT_EQ(w.Store().GetFloat(key::kPlayerMax),
                        static_cast<float>(scene.playerHitPoints));

        // The event is still waiting here because nothing has flushed the analytics. There must be
        // exactly one before index 0 is read.
        ASSERT_EQ(w.analytics->pending().size(), 1u);
        EXPECT_EQ(w.analytics->pending()[0].kind, services::LevelEventKind::Start);
        EXPECT_EQ(w.analytics->pending()[0].mission, n);
        EXPECT_EQ(w.analytics->pending()[0].scene, "mission");
    }
}

// A number past the 30 missions would index past every per-mission array.
TEST(MissionSetUp, AMissionNumberOutsideTheMissionsPlaysMissionOneAndSaysSoOnce) {
    // 0 and 31 are the nearest numbers outside 1 to 30; -4 and 1000 lie well beyond on either
    // side.
    for (int bad : {0, 31, -4, 1000}) {
        SCOPED_TRACE("LevelCount " + std::to_string(bad));
        MissionWorld w;
        w.StartMission(bad);
        EXPECT_EQ(w.Controller().levelNumber, 1);
        // The stored number is corrected as well, so later readers of the store do not meet the
        // bad one.
        EXPECT_EQ(w.Store().GetInt(key::kLevelCount), 1);
        EXPECT_TRUE(w.Shown("chapter2"));
        EXPECT_FLOAT_EQ(w.Player().maximumHitPoints, 9999.0f);
        // Ten more frames would expose a message that is logged again in each frame.
        w.StepFrames(10);
        int reports = 0;
        // Each matching message adds 1, since the comparison yields a bool.
        for (const std::string& m : w.messages())
            reports += m.find("which is no mission") != std::string::npos;
        EXPECT_EQ(reports, 1);
    }
}

TEST(MissionSetUp, ATestSwitchOutsideTheMissionsPlaysMissionOne) {
    MissionWorld w;
    w.Store().SetInt(key::kLevelCount, 7);
    // StartMission would run the set-up frame at once. Loading by hand leaves a gap between the
    // load and the first frame in which the switch can be set.
    w.LoadSceneNow(scenes::GameScenes::kMission);
    w.Controller().Testing_Level_ID = true;
    w.Controller().Testing_LevelID = 44;
    w.StepFrames(2);
    EXPECT_EQ(w.Controller().levelNumber, 1);
    EXPECT_TRUE(w.Logged("test mission switch holds 44"));
    // The fallback is mission 1, not the stored mission 7.
    EXPECT_TRUE(w.Shown("Level1Enemies"));
}

// The scene was built for the stored mission 7; the test switch plays mission 12, whose start
// and facing the player takes.
TEST(MissionSetUp, TheTestSwitchPlacesThePlayerAtItsMissionsStart) {
    MissionWorld w;
    w.Store().SetInt(key::kLevelCount, 7);
    w.LoadSceneNow(scenes::GameScenes::kMission);
    w.Controller().Testing_Level_ID = true;
    w.Controller().Testing_LevelID = 12;
    w.StepFrames(3);
    const data::PlayerPlacement& start = ShippedContent().missions().Find(12)->start;
    const engine::Vec3 at = w.Player().transform().position();
    EXPECT_LT(glm::distance(at, start.position), 1.0f)
        << "the player stands at " << at.x << ", " << at.y << ", " << at.z
        << "; mission 12 starts at " << start.position.x << ", " << start.position.y << ", "
        << start.position.z;
    const engine::Vec3 facing = w.Player().transform().forward();
    // The yaw is measured from +z towards +x, so facing along +z gives 0 and along +x gives 90
    // degrees.
    const float yaw = glm::degrees(std::atan2(facing.x, facing.z));
    // The remainder brings the difference into -180 to 180, so that equal directions written
    // differently agree: atan2 gives -90 where the data may say 270, and the difference of -360
    // becomes 0.
    EXPECT_NEAR(std::remainder(yaw - start.yaw, 360.0f), 0.0f, 1.0f);
    EXPECT_TRUE(w.Shown("Level12Enemies"));
}

TEST(MissionSetUp, AMissionTheCheckerRefusesIsNotStarted) {
    nlohmann::json missions = nlohmann::json::parse(ShippedFile("missions.json"));
    // Index 4 is the fifth mission. One enemy now names a post that does not exist, which is
    // enough for the checker to refuse the mission.
    missions["missions"][4]["enemies"][0]["post"] = "nowhere";
    auto broken = std::make_shared<const scenes::SceneData>(scenes::SceneData{
        ParseWithShipped(ShippedFile("maps.json"), missions.dump()), ShippedData()->screens});
    // Without this refusal the rest of the test would prove nothing, so it stops here.
    ASSERT_FALSE(broken->content.report().CanStart(5));

    MissionWorld w(broken);
    w.StartMission(5);
    // Find is asked directly because Controller() records a failure when there is none and then
    // dereferences the null pointer.
    EXPECT_EQ(missions::GameController::Find(w), nullptr);
    EXPECT_TRUE(w.Logged("mission 5 cannot be started"));
    EXPECT_TRUE(w.analytics->pending().empty());
    w.Press("BackMenu");
    EXPECT_EQ(w.SceneIndex(), scenes::GameScenes::kMenu);

    // The fault stays with mission 5: the same data in the same world still plays mission 4.
    w.StartMission(4);
    EXPECT_NE(missions::GameController::Find(w), nullptr);
}

// A data set that would send the player in unarmed, or against enemies he could never
// head-shoot, is not played: the refusal screen comes up and the log names file and place.
TEST(MissionSetUp, NoMissionStartsWithoutWeaponsOrAHeadToShoot) {
    // Each case names the text to break through a member pointer, a function that changes the
    // parsed JSON, and the message expected in the log.
    const struct {
        std::string data::DataTexts::*file;
        void (*breakIt)(nlohmann::json&);
        const char* logged;
    } cases[] = {
        {&data::DataTexts::weapons,
         [](nlohmann::json& w) { w["weapons"] = nlohmann::json::array(); },
         "weapons.json: weapons: no weapons"},
        {&data::DataTexts::hitzones, [](nlohmann::json& h) { h["zones"][0]["part"] = "Neck"; },
         "hitzones.json: zones[0].part: \"Neck\" is not a part of the soldier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        // Each case works on its own copy, so one broken file does not carry over into the next
        // case.
        data::DataTexts texts = ShippedTexts();
        nlohmann::json file = nlohmann::json::parse(texts.*c.file);
        c.breakIt(file);
        texts.*c.file = file.dump();
        // Only the content is given here; the screens keep their default value.
        auto broken = std::make_shared<const scenes::SceneData>(
            scenes::SceneData{data::ContentSet::Parse(texts)});
        MissionWorld w(broken);
        w.StartMission(3);
        EXPECT_EQ(missions::GameController::Find(w), nullptr);
        EXPECT_TRUE(w.Logged("mission 3 cannot be started"));
        EXPECT_TRUE(w.Logged(c.logged));
    }
}

TEST(MissionSetUp, OneEnemyLeftArmsTheFinalShotOnce) {
    MissionWorld w;
    w.StartMission(1);  // one enemy: armed in the set-up frame
    EXPECT_TRUE(w.Shown("FinalSniper1"));

    MissionWorld w3;
    // The first kill leaves two enemies and the second leaves one. Only then may the final shot be
    // armed, and once2 records that it has been.
    w3.StartMission(4);
    EXPECT_FALSE(w3.Shown("FinalSniper4"));
    w3.CountKills(1);
    w3.StepFrames(1);
    EXPECT_FALSE(w3.Shown("FinalSniper4"));
    w3.CountKills(1);
    w3.StepFrames(1);
    EXPECT_TRUE(w3.Shown("FinalSniper4"));
    EXPECT_TRUE(w3.Controller().once2);
}

TEST(MissionSetUp, AMissionWithoutEnemiesIsWonAtOnce) {
    MissionWorld w;
    w.Store().SetInt(key::kLevelCount, 3);
    w.LoadSceneNow(scenes::GameScenes::kMission);
    // Index 2 is mission 3. The total has to change before the first frame, because the set-up
    // reads it then.
    w.Controller().Levels_TotalEnemies[2] = 0;
    w.StepFrames(1);
    // once is cleared when the win starts, the opposite of once2 and once3, which are set when
    // their step has happened.
    EXPECT_FALSE(w.Controller().once);
    w.StepSeconds(2.6);
    EXPECT_TRUE(w.Shown("winPanel"));
}

TEST(MissionSetUp, TwoDeathsCountedInOneFrameWinWithoutArmingTheFinalShot) {
    MissionWorld w;
    w.StartMission(2);
    const int cashBefore = w.Store().GetInt(key::kCash);
    // Both kills arrive in one count, so the number left drops from 2 to 0 and no frame ever sees
    // exactly one enemy.
    w.CountKills(2);
    w.StepFrames(1);
    EXPECT_FALSE(w.Shown("FinalSniper2"));
    EXPECT_FALSE(w.Controller().once);
    // A stray third death (more enemies than the count) does not start the win again.
    w.CountKills(1);
    w.StepSeconds(4.0);
    EXPECT_TRUE(w.Shown("winPanel"));
    // 120 is mission 2's cash reward, paid a single time; a second win sequence would make it 240.
    EXPECT_EQ(w.Store().GetInt(key::kCash), cashBefore + 120);
}

TEST(MissionSetUp, TheFinalBulletHidesTheControlsOnce) {
    MissionWorld w;
    w.StartMission(2);
    // The shot is announced through the store, and the controller picks it up in its next frame.
    w.Store().SetInt(key::kFinalBulletFired, 1);
    w.StepFrames(1);
    EXPECT_FALSE(w.Shown("InGameUI"));
    EXPECT_FALSE(w.Shown("InGameUI2"));
    EXPECT_FALSE(w.Shown("LookPad"));
    EXPECT_TRUE(w.Controller().once3);
}

TEST(MissionSetUp, TheFirstMissionEverStartsWithFiveHealthKits) {
    MissionWorld w;
    // 12 is more than the starting gift, so the 5 below shows that the first mission replaces the
    // stock instead of topping it up.
    w.Store().SetInt(key::kHealth, 12);
    w.StartMission(1);
    EXPECT_EQ(w.Store().GetInt(key::kHealth), 5);
    EXPECT_EQ(w.Store().GetInt(key::kHea), -1);
    EXPECT_EQ(w.Controller().healthCount->text, "5");
    // A later mission in the same world must leave the stock alone, so 12 stays 12.
    w.Store().SetInt(key::kHealth, 12);
    w.StartMission(2);
    EXPECT_EQ(w.Store().GetInt(key::kHealth), 12);
}

TEST(MissionSetUp, TheMusicStaysOffWhenSoundIsOff) {
    for (int sound : {0, 1}) {
        MissionWorld w;
        // The setting is stored before the mission loads, so the set-up already finds it. With
        // sound off the music object itself is inactive, not just silent.
        w.Store().SetInt(key::kSound, sound);
        w.StartMission(2);
        EXPECT_EQ(w.Shown("BGMusic"), sound == 1);
    }
}

}  // namespace
}  // namespace missions_test
