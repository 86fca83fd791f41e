// The mission scene's set-up and per-frame rules, through the real scene built from the shipped
// data.

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "MissionWorld.h"
#include "data/SceneTable.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/ui/Label.h"

namespace missions_test {
namespace {

std::string LabelText(const engine::Ref<engine::Label>& label) {
    EXPECT_TRUE(label) << "a label the controller writes is not wired";
    return label ? label->text : std::string();
}

TEST(MissionSetUp, SwitchesOnTheMissionsOwnSceneAndSeedsTheRun) {
    const auto& data = ShippedContent().missions();
    for (int n : {1, 2, 4, 7, 16, 22, 30}) {
        SCOPED_TRACE("mission " + std::to_string(n));
        MissionWorld w;
        w.Store().SetInt(key::kEnemyKilled, 3);
        w.Store().SetInt(key::kStar3, 1);
        w.StartMission(n);
        w.StepFrames(1);  // the spawner starts in the frame after the set-up
        missions::GameController& gc = w.Controller();
        const data::MissionScene scene = *data::SceneOfMission(n);

        EXPECT_EQ(gc.levelNumber, n);
        for (data::MapArea area : data::kMapAreas)
            EXPECT_EQ(w.Shown(data::AreaName(area)), area == scene.area);
        for (const data::AreaObject& block : data::kBlocks)
            EXPECT_EQ(w.Shown(block.name), block.name == scene.block) << block.name;
        for (const data::AreaObject& group : data::kBarrelGroups)
            EXPECT_EQ(w.Shown(group.name), group.name == scene.barrels) << group.name;
        EXPECT_EQ(engine::RenderSystem::Of(w).settings().skybox->name,
                  scene.sky == data::Sky::Day ? "day" : "night");
        // The night sky comes with a dim moon for a sun.
        EXPECT_EQ(w.Find("Sun")->GetComponent<engine::Light>()->intensity < 0.5f,
                  scene.sky == data::Sky::Night);
        EXPECT_TRUE(w.Shown("spawner"));
        for (int m = 1; m <= data::kMissionCount; ++m)
            EXPECT_EQ(w.Shown("Level" + std::to_string(m) + "Enemies"), m == n);

        const int total = data.Levels_TotalEnemies[n - 1];
        EXPECT_EQ(w.Store().GetInt(key::kTotalEnemies), total);
        EXPECT_EQ(w.Store().GetInt(key::kEnemyKilled), 0);
        EXPECT_EQ(w.Store().GetInt(key::kStar3), 0);
        EXPECT_EQ(LabelText(gc.numberEnemies), "0 / " + std::to_string(total));
        EXPECT_EQ(LabelText(gc.mission1), "Mission Complete");
        EXPECT_EQ(LabelText(gc.mission2), data.mission2_strs[n - 1]);
        EXPECT_EQ(LabelText(gc.mission3), data.mission3_strs[n - 1]);

        EXPECT_TRUE(w.Shown("simpleFire"));
        EXPECT_FALSE(w.Shown("burstFire"));
        for (const char* control :
             {"gernader", "sit", "reloader", "zoom", "gunChange", "bulleteCount", "gernadeCount"})
            EXPECT_TRUE(w.Shown(control)) << control;
        EXPECT_FALSE(w.Shown("Dummy_Cam"));

        const engine::Vec3 start = data.PlayerPositions[n - 1].position;
        EXPECT_LT(glm::distance(w.Player().transform().position(), start), 1.0f);
        EXPECT_FLOAT_EQ(w.Player().maximumHitPoints, static_cast<float>(scene.playerHitPoints));
        EXPECT_FLOAT_EQ(w.Store().GetFloat(key::kPlayerMax),
                        static_cast<float>(scene.playerHitPoints));

        ASSERT_EQ(w.analytics->pending().size(), 1u);
        EXPECT_EQ(w.analytics->pending()[0].kind, services::LevelEventKind::Start);
        EXPECT_EQ(w.analytics->pending()[0].mission, n);
        EXPECT_EQ(w.analytics->pending()[0].scene, "mission");
    }
}

// A number past the 30 missions would index past every per-mission array.
TEST(MissionSetUp, AMissionNumberOutsideTheMissionsPlaysMissionOneAndSaysSoOnce) {
    for (int bad : {0, 31, -4, 1000}) {
        SCOPED_TRACE("LevelCount " + std::to_string(bad));
        MissionWorld w;
        w.StartMission(bad);
        EXPECT_EQ(w.Controller().levelNumber, 1);
        EXPECT_EQ(w.Store().GetInt(key::kLevelCount), 1);
        EXPECT_TRUE(w.Shown("chapter2"));
        EXPECT_FLOAT_EQ(w.Player().maximumHitPoints, 9999.0f);
        w.StepFrames(10);
        int reports = 0;
        for (const std::string& m : w.messages())
            reports += m.find("which is no mission") != std::string::npos;
        EXPECT_EQ(reports, 1);
    }
}

TEST(MissionSetUp, ATestSwitchOutsideTheMissionsPlaysMissionOne) {
    MissionWorld w;
    w.Store().SetInt(key::kLevelCount, 7);
    w.LoadSceneNow(scenes::GameScenes::kMission);
    w.Controller().Testing_Level_ID = true;
    w.Controller().Testing_LevelID = 44;
    w.StepFrames(2);
    EXPECT_EQ(w.Controller().levelNumber, 1);
    EXPECT_TRUE(w.Logged("test mission switch holds 44"));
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
    const data::PlayerPlacement& start = ShippedContent().missions().PlayerPositions[11];
    {
        auto p = w.Player().transform().position();
        printf("at %f %f %f want %f %f %f\n", p.x, p.y, p.z, start.position.x, start.position.y,
               start.position.z);
    }
    EXPECT_LT(glm::distance(w.Player().transform().position(), start.position), 1.0f);
    const engine::Vec3 facing = w.Player().transform().forward();
    const float yaw = glm::degrees(std::atan2(facing.x, facing.z));
    EXPECT_NEAR(std::remainder(yaw - start.yaw, 360.0f), 0.0f, 1.0f);
    EXPECT_TRUE(w.Shown("Level12Enemies"));
}

std::string ShippedFile(const std::string& name) {
    std::ifstream in(std::string(FS_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MissionSetUp, AMissionTheCheckerRefusesIsNotStarted) {
    nlohmann::json missions = nlohmann::json::parse(ShippedFile("missions.json"));
    missions["Levels_TotalEnemies"][4] = missions["Levels_TotalEnemies"][4].get<int>() + 1;
    auto broken = std::make_shared<const scenes::SceneData>(
        scenes::SceneData{data::ContentSet::Parse(ShippedFile("maps.json"), missions.dump()),
                          ShippedData()->enemyTypes});
    ASSERT_FALSE(broken->content.report().CanStart(5));

    MissionWorld w(broken);
    w.StartMission(5);
    EXPECT_EQ(missions::GameController::Find(w), nullptr);
    EXPECT_TRUE(w.Logged("mission 5 cannot be started"));
    EXPECT_TRUE(w.analytics->pending().empty());
    w.Press("BackMenu");
    EXPECT_EQ(w.SceneIndex(), scenes::GameScenes::kMenu);

    w.StartMission(4);
    EXPECT_NE(missions::GameController::Find(w), nullptr);
}

TEST(MissionSetUp, OneEnemyLeftArmsTheFinalShotOnce) {
    MissionWorld w;
    w.StartMission(1);  // one enemy: armed in the set-up frame
    EXPECT_TRUE(w.Shown("FinalSniper1"));

    MissionWorld w3;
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
    w.Controller().Levels_TotalEnemies[2] = 0;
    w.StepFrames(1);
    EXPECT_FALSE(w.Controller().once);
    w.StepSeconds(2.6);
    EXPECT_TRUE(w.Shown("winPanel"));
}

TEST(MissionSetUp, TwoDeathsCountedInOneFrameWinWithoutArmingTheFinalShot) {
    MissionWorld w;
    w.StartMission(2);
    const int cashBefore = w.Store().GetInt(key::kCash);
    w.CountKills(2);
    w.StepFrames(1);
    EXPECT_FALSE(w.Shown("FinalSniper2"));
    EXPECT_FALSE(w.Controller().once);
    // A stray third death (more enemies than the count) does not start the win again.
    w.CountKills(1);
    w.StepSeconds(4.0);
    EXPECT_TRUE(w.Shown("winPanel"));
    EXPECT_EQ(w.Store().GetInt(key::kCash), cashBefore + 120);
}

TEST(MissionSetUp, TheFinalBulletHidesTheControlsOnce) {
    MissionWorld w;
    w.StartMission(2);
    w.Store().SetInt(key::kFinalBulletFired, 1);
    w.StepFrames(1);
    EXPECT_FALSE(w.Shown("InGameUI"));
    EXPECT_FALSE(w.Shown("InGameUI2"));
    EXPECT_FALSE(w.Shown("LookPad"));
    EXPECT_TRUE(w.Controller().once3);
}

TEST(MissionSetUp, TheFirstMissionEverStartsWithFiveHealthKits) {
    MissionWorld w;
    w.Store().SetInt(key::kHealth, 12);
    w.StartMission(1);
    EXPECT_EQ(w.Store().GetInt(key::kHealth), 5);
    EXPECT_EQ(w.Store().GetInt(key::kHea), -1);
    EXPECT_EQ(w.Controller().healthCount->text, "5");
    w.Store().SetInt(key::kHealth, 12);
    w.StartMission(2);
    EXPECT_EQ(w.Store().GetInt(key::kHealth), 12);
}

TEST(MissionSetUp, TheMusicStaysOffWhenSoundIsOff) {
    for (int sound : {0, 1}) {
        MissionWorld w;
        w.Store().SetInt(key::kSound, sound);
        w.StartMission(2);
        EXPECT_EQ(w.Shown("BGMusic"), sound == 1);
    }
}

}  // namespace
}  // namespace missions_test
