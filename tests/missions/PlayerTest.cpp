// What the game adds to the kit's player: the mission's hit points, the stored health and the
// fail sequence.

#include "MissionWorld.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/shooter/MouseLook.h"

namespace missions_test {
namespace {

// The damage of 100 stays below the lowest value in the table, mission 30's 400, so the player
// survives each case. The frame after the hit is needed because the stored health follows in a
// frame update, not straight from the call.
TEST(MissionPlayer, TakesTheMissionsHitPointsAndStoresThemEveryFrame) {
    for (auto [mission, hp] : {std::pair{1, 9999.0f}, {7, 450.0f}, {16, 650.0f}, {30, 400.0f}}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        MissionWorld w;
        w.StartMission(mission);
        EXPECT_FLOAT_EQ(w.Player().hitPoints, hp);
        EXPECT_FLOAT_EQ(w.Store().GetFloat(key::kPlayerMax), hp);
        EXPECT_FLOAT_EQ(w.Store().GetFloat(key::kPlayerHealth), hp);
        w.Player().ApplyDamage(100.0f);
        w.StepFrames(1);
        EXPECT_FLOAT_EQ(w.Store().GetFloat(key::kPlayerHealth), hp - 100.0f);
    }
}

TEST(MissionPlayer, MissionOnesNineThousandHitPointsCountForStarThree) {
    MissionWorld w;
    w.StartMission(1);
    // 9999 - 999.9 leaves 8999.1, which puts the share right on the threshold and tests the
    // boundary itself.
    w.Player().ApplyDamage(999.9f);  // 90% left; mission 1 needs 90
    // One frame puts the reduced health in the store before the last kills are counted.
    w.StepFrames(1);
    w.WinMission();
    EXPECT_NEAR(w.Controller().healthP, 90.0f, 0.01f);
    EXPECT_EQ(w.Store().GetInt(key::Star(1, 3)), 1);
}

TEST(MissionPlayer, ALossShowsTheFailPanelAndGrantsNothing) {
    MissionWorld w;
    w.Store().SetInt(key::kCash, 40);
    w.StartMission(7);
    w.Player().ApplyDamage(100000.0f);
    // No frame has run since the hit, so the mute and the hidden weapons must come from
    // ApplyDamage itself.
    EXPECT_FLOAT_EQ(engine::AudioSystem::Of(w).volume(), 0.0f);
    EXPECT_FALSE(w.Shown("FPS Weapons"));
    // The two waits bracket the fail panel: still hidden at 1.9 s after death, up by 2.1 s.
    w.StepSeconds(1.9);
    EXPECT_FALSE(w.Shown("loosePan"));
    EXPECT_TRUE(w.Shown("InGameUI"));
    w.StepSeconds(0.2);
    EXPECT_TRUE(w.Shown("loosePan"));
    EXPECT_FALSE(w.Shown("InGameUI"));
    EXPECT_FALSE(w.Shown("InGameUI2"));
    EXPECT_FALSE(w.Shown("FPS Body"));
    EXPECT_FALSE(w.Find("FPS Camera")->GetComponent<shooter::MouseLook>()->enabled());
    w.analytics->Flush();
    // Event 0 is the mission's start, so the failure is event 1.
    ASSERT_EQ(w.sink->events.size(), 2u);
    EXPECT_EQ(w.sink->events[1].kind, services::LevelEventKind::Fail);
    EXPECT_EQ(w.sink->events[1].mission, 7);

    // Further hits change nothing, and the loss paid nothing.
    w.Player().ApplyDamage(10.0f);
    w.StepSeconds(3.0);
    EXPECT_EQ(w.Store().GetInt(key::kCash), 40);
    // HasKey is stricter than reading 0: a loss may not even create these entries.
    EXPECT_FALSE(w.Store().HasKey(key::Star(7, 1)));
    EXPECT_FALSE(w.Store().HasKey(key::Level(7)));
    w.analytics->Flush();
    EXPECT_EQ(w.sink->events.size(), 2u);
}

TEST(MissionPlayer, TheFailPanelsButtonsLeadOn) {
    struct Case {
        const char* handler;
        int scene, energyAfter, upgrade;
    };
    // Only the restart costs energy, 10 - 5 = 5. Scene 1 is the mission, 0 the menu.
    for (Case c : {Case{"OnLoseRestart", 1, 5, 0}, Case{"OnLooseQuit", 0, 10, 0},
                   Case{"OnFailUpgrade", 0, 10, 1}}) {
        SCOPED_TRACE(c.handler);
        MissionWorld w;
        w.Store().SetInt(key::kEnergy, 10);
        w.StartMission(7);
        w.Player().ApplyDamage(100000.0f);
        // The panel needs about 2 s to appear, and Press fails the test on a button that cannot be
        // pressed yet.
        w.StepSeconds(2.1);
        w.Press(c.handler);
        EXPECT_EQ(w.Store().GetInt(key::kUpgradeFromGameplay), c.upgrade);
        w.StepSeconds(1.6);
        EXPECT_EQ(w.SceneIndex(), c.scene);
        EXPECT_EQ(w.Store().GetInt(key::kEnergy), c.energyAfter);
        // The menu answers the upgrade request once: the hub's halves stay hidden for the
        // workshop, on weapon 1.
        EXPECT_EQ(w.Store().GetInt(key::kUpgradeFromGameplay), 0);
        if (c.upgrade == 1) {
            EXPECT_FALSE(w.Shown("MainPanel1"));
            EXPECT_EQ(w.Store().GetInt(key::kRifle), 1);
        }
        EXPECT_FLOAT_EQ(w.time().timeScale(), 1.0f);
    }
}

}  // namespace
}  // namespace missions_test
