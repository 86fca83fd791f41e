// The win sequence, the stars, the rewards and where each result button leads.

#include <limits>

#include "MissionWorld.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/ui/Label.h"
#include "platform/services/Settings.h"

namespace missions_test {
namespace {

TEST(MissionResult, AWinPaysTheMissionsRewardAndShowsIt) {
    struct Case {
        int mission, cash, gold;
    };
    // The balances start above zero so that a reward which overwrote them would show: mission 24
    // must end at 1390 cash and 60 gold, not 390 and 50.
    for (Case c : {Case{24, 390, 50}, Case{1, 100, 5}, Case{30, 500, 70}}) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        MissionWorld w;
        w.Store().SetInt(key::kCash, 1000);
        w.Store().SetInt(key::kGold, 10);
        w.StartMission(c.mission);
        w.WinMission();
        EXPECT_TRUE(w.Shown("winPanel"));
        EXPECT_EQ(w.Store().GetInt(key::kCash), 1000 + c.cash);
        EXPECT_EQ(w.Store().GetInt(key::kGold), 10 + c.gold);
        // The panel's labels show what this win paid, not the new balance.
        EXPECT_EQ(w.Controller().cash->text, std::to_string(c.cash));
        EXPECT_EQ(w.Controller().gold->text, std::to_string(c.gold));
        EXPECT_EQ(w.Store().GetInt(key::Star(c.mission, 1)), 1);
        // A win writes the Level entry of its mission except for mission 30, the last one.
        EXPECT_EQ(w.Store().HasKey(key::Level(c.mission)), c.mission < 30);
        EXPECT_FALSE(w.Shown("InGameUI"));
        w.analytics->Flush();
        // The start event comes first, so the completion is event 1. The ASSERT stops the test
        // before the index could run past the list.
        ASSERT_EQ(w.sink->events.size(), 2u);
        EXPECT_EQ(w.sink->events[1].kind, services::LevelEventKind::Complete);
        EXPECT_EQ(w.sink->events[1].mission, c.mission);
    }
}

// The balances are ints, so adding a reward near the maximum must stop there instead of
// overflowing. Mission 30 pays 500 cash and 70 gold: from kMax - 10 and kMax - 1 both sums would
// pass the limit, and from kMax itself there is no room at all.
TEST(MissionResult, AWinAtTheTopOfTheBalancesKeepsThemThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int cash, gold;
    };
    for (Case c : {Case{kMax, kMax}, Case{kMax - 10, kMax - 1}}) {
        SCOPED_TRACE(std::to_string(c.cash) + " / " + std::to_string(c.gold));
        MissionWorld w;
        w.Store().SetInt(key::kCash, c.cash);
        w.Store().SetInt(key::kGold, c.gold);
        w.StartMission(30);
        w.WinMission();
        EXPECT_TRUE(w.Shown("winPanel"));
        EXPECT_EQ(w.Store().GetInt(key::kCash), kMax);
        EXPECT_EQ(w.Store().GetInt(key::kGold), kMax);
    }
}

TEST(MissionResult, TheWinPanelRevealsItsStarsInTurnAndThreeStarsMute) {
    MissionWorld w;
    w.StartMission(2);
    // The per-mission arrays count from 0, so index 1 is mission 2. Without this the test, which
    // makes no head shots, could not rely on star 2.
    w.Controller().HeadShots_ForStar_Two[1] = 0;  // every win earns star 2
    w.CountKills(2);
    // The waits add up from the last kill: the panel and star 1 come between 2.4 and 2.6 s, star 2
    // by 3.1 s and star 3 by 3.6 s. Each hidden check just before a reveal proves that the stars
    // come in turn and not together.
    w.StepSeconds(2.4);
    EXPECT_FALSE(w.Shown("winPanel"));
    w.StepSeconds(0.2);
    EXPECT_TRUE(w.Shown("winPanel"));
    EXPECT_TRUE(w.Shown("star1"));
    EXPECT_FALSE(w.Shown("star2"));
    w.StepSeconds(0.5);
    EXPECT_TRUE(w.Shown("star2"));
    EXPECT_FALSE(w.Shown("star3"));
    w.StepSeconds(0.5);
    EXPECT_TRUE(w.Shown("star3"));  // full health: star 3
    EXPECT_FLOAT_EQ(engine::AudioSystem::Of(w).volume(), 1.0f);
    // The mute comes after the last star, between 3.6 and 4.7 s, so the sound is still on when
    // star 3 appears.
    w.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(engine::AudioSystem::Of(w).volume(), 0.0f);
}

TEST(MissionResult, EachStarChimesAsItLands) {
    struct Case {
        const char* what;
        bool headShotStar;
        float damageShare;
        bool chimingLate;  // still chiming 1.6 s after the panel: only star 3's chime can
    };
    const Case cases[] = {
        {"one star", false, 0.9f, false},
        {"three stars", true, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MissionWorld w;
        w.StartMission(2);
        // With 99 head shots asked for and none made, star 2 is out of reach; with 0 it comes with
        // every win. Losing 0.9 of the health takes star 3 away in the same case, which leaves
        // star 1 alone.
        w.Controller().HeadShots_ForStar_Two[1] = c.headShotStar ? 0 : 99;
        if (c.damageShare > 0.0f)
            w.Player().ApplyDamage(w.Player().maximumHitPoints * c.damageShare);
        w.StepFrames(1);
        engine::AudioSource* chime = w.Controller().starSound.Get();
        // The ASSERT ends the test here if the sound is not wired, since the lines below
        // dereference it.
        ASSERT_NE(chime, nullptr);
        w.CountKills(2);
        w.StepSeconds(2.4);
        EXPECT_FALSE(chime->isPlaying());  // nothing before the panel
        w.StepSeconds(0.2);
        ASSERT_TRUE(w.Shown("star1"));
        EXPECT_TRUE(chime->isPlaying());
        w.StepSeconds(1.5);  // the chimes of stars 1 and 2 have rung out
        // chimingLate serves both checks: star 3 is shown in the same case in which its chime is
        // still playing, 4.1 s after the last kill.
        EXPECT_EQ(w.Shown("star3"), c.chimingLate);
        EXPECT_EQ(chime->isPlaying(), c.chimingLate);
    }
}

TEST(MissionResult, AWorseReplayNeverTakesAStarAway) {
    MissionWorld w;
    // All three stars of mission 5 are already on record before the weaker run.
    for (int k = 1; k <= 3; ++k)
        w.Store().SetInt(key::Star(5, k), 1);
    w.StartMission(5);
    w.Player().ApplyDamage(w.Player().maximumHitPoints * 0.9f);
    w.StepFrames(1);
    w.WinMission();
    // kStar2 and kStar3 hold the result of this run alone, while Star(5, k) is the lasting record.
    // The run may leave the first two at 0 but must not write that over the record.
    EXPECT_EQ(w.Store().GetInt(key::kStar3), 0);
    EXPECT_EQ(w.Store().GetInt(key::kStar2), 0);
    EXPECT_FALSE(w.Shown("star3"));
    EXPECT_FALSE(w.Shown("star2"));
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(w.Store().GetInt(key::Star(5, k)), 1);
    // healthP is a percentage: nine tenths of the health lost leaves 10.
    EXPECT_NEAR(w.Controller().healthP, 10.0f, 0.01f);
}

// Fills the stars mission by mission, three to each, starting at mission first. With first 1 and
// count 22, the last i is 21, giving mission 1 + 21 / 3 = 8 and star 21 % 3 + 1 = 1: missions 1 to
// 7 are full and mission 8 has one star. It only sets stars, so the caller clears the old ones.
void EarnStars(MissionWorld& w, int first, int count) {
    for (int i = 0; i < count; ++i)
        w.Store().SetInt(key::Star(first + i / 3, i % 3 + 1), 1);
}

TEST(MissionResult, NextFollowsTheEnergyAndTheChapterStarGate) {
    struct Case {
        int mission, stars, energy;
        int levelAfter, energyAfter, inGame, inGameL, scene;
    };
    // The rows sit on both sides of each limit. Leaving mission 10 takes 22 stars and leaving
    // mission 20 takes 23, so 21 and 22 hold the player back there. A mission start costs 5
    // energy: exactly 5 is enough and leaves 0, while 4 is not charged and leads to the menu.
    // levelAfter moves on whenever the stars suffice, even if the energy does not.
    const Case cases[] = {
        {9, 0, 10, 10, 5, 0, 0, 1},    // mission 9 always advances
        {10, 21, 12, 10, 7, 0, 0, 1},  // too few stars: mission 10 again, charged
        {10, 21, 4, 10, 4, 0, 1, 0},   // ... and without energy: the menu's loading panel
        {10, 22, 4, 11, 4, 1, 0, 0},   // enough stars, no energy: the briefing of 11
        {10, 22, 5, 11, 0, 0, 0, 1},  {20, 23, 9, 21, 4, 0, 0, 1}, {20, 22, 9, 20, 4, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + ", " + std::to_string(c.stars) +
                     " stars, " + std::to_string(c.energy) + " energy");
        MissionWorld w;
        // The gate counts the stars of one chapter of ten missions, so the tally starts at mission
        // 1 or at mission 11.
        const int first = c.mission <= 10 ? 1 : 11;
        w.StartMission(c.mission);
        w.WinMission();
        // This win's own stars count too: start the tally from nothing for the chapter.
        for (int n = first; n < first + 10; ++n)
            for (int k = 1; k <= 3; ++k)
                w.Store().SetInt(key::Star(n, k), 0);
        EarnStars(w, first, c.stars);
        // The energy is set after the win, so that only the button's own charge can change it.
        w.Store().SetInt(key::kEnergy, c.energy);
        // Taken once the mission is loaded, so the check below proves that the button causes
        // exactly one scene load.
        const int loads = w.scenes().loadCount();
        w.Press("OnWinNext");
        // The requests as the mission left them, before the menu has started.
        EXPECT_EQ(w.Store().GetInt(key::kInGame), c.inGame);
        EXPECT_EQ(w.Store().GetInt(key::kInGameL), c.inGameL);
        w.StepSeconds(1.6);
        EXPECT_EQ(w.Store().GetInt(key::kLevelCount), c.levelAfter);
        EXPECT_EQ(w.Store().GetInt(key::kEnergy), c.energyAfter);
        EXPECT_EQ(w.SceneIndex(), c.scene);
        // The menu answers each request once, on the screen it asked for.
        EXPECT_EQ(w.Store().GetInt(key::kInGame), 0);
        EXPECT_EQ(w.Store().GetInt(key::kInGameL), 0);
        if (c.inGame == 1) {
            EXPECT_TRUE(w.Shown("missionPanel"));
        }
        if (c.inGameL == 1) {
            EXPECT_TRUE(w.Shown("LoadingPanel"));
        }
        EXPECT_EQ(w.scenes().loadCount(), loads + 1);
        if (c.scene == 1) {
            // The extra frame makes sure that the new scene's set-up, which fills levelNumber, has
            // run.
            w.StepFrames(1);
            EXPECT_EQ(w.Controller().levelNumber, c.levelAfter);
        }
    }
}

TEST(MissionResult, AfterTheLastMissionComesSoonAndNothingIsCharged) {
    MissionWorld w;
    // 20 energy would cover a charge of 5, so an unchanged 20 means that nothing was charged, not
    // that there was too little.
    w.Store().SetInt(key::kEnergy, 20);
    w.StartMission(30);
    w.WinMission();
    w.Press("OnWinNext");
    // This outlasts the 1.6 s that the other tests allow for a scene change, so a load started by
    // mistake would show in the scene index.
    w.StepSeconds(2.0);
    EXPECT_TRUE(w.Shown("coming_soon_panel"));
    EXPECT_FALSE(w.Shown("winPanel"));
    EXPECT_EQ(w.Store().GetInt(key::kEnergy), 20);
    EXPECT_EQ(w.Store().GetInt(key::kLevelCount), 30);
    EXPECT_FALSE(w.Store().HasKey(key::Level(30)));
    EXPECT_EQ(w.SceneIndex(), scenes::GameScenes::kMission);
    w.Press("OnWinQuit");
    EXPECT_EQ(w.SceneIndex(), scenes::GameScenes::kMenu);
}

TEST(MissionResult, RestartChargesFiveEnergyOrSendsToTheBriefing) {
    // 5 is exactly the price and 4 is one short. The first ends at 0 energy in the mission scene;
    // the second keeps its 4 and leaves a request for the menu.
    for (int energy : {5, 4}) {
        SCOPED_TRACE(std::to_string(energy) + " energy");
        MissionWorld w;
        w.StartMission(8);
        w.WinMission();
        w.Store().SetInt(key::kEnergy, energy);
        w.Press("OnWinRestart");
        EXPECT_FLOAT_EQ(engine::AudioSystem::Of(w).volume(), 0.0f);
        EXPECT_EQ(w.Store().GetInt(key::kInGame), energy == 5 ? 0 : 1);
        w.StepSeconds(1.6);
        EXPECT_EQ(w.Store().GetInt(key::kEnergy), energy == 5 ? 0 : 4);
        if (energy == 4) {
            EXPECT_EQ(w.Store().GetInt(key::kInGame), 0) << "the menu took the request";
            EXPECT_TRUE(w.Shown("missionPanel"));
        }
        // A restart keeps the mission number, although the win has just opened the next one.
        EXPECT_EQ(w.Store().GetInt(key::kLevelCount), 8);
        EXPECT_EQ(w.SceneIndex(), energy == 5 ? 1 : 0);
    }
}

TEST(MissionResult, QuitChargesNothingAndLeavesNoRequest) {
    MissionWorld w;
    w.Store().SetInt(key::kEnergy, 10);
    w.StartMission(3);
    w.WinMission();
    w.Press("OnWinQuit");
    // Press runs a single frame, so quitting reaches the menu without the wait that Next and
    // Restart need.
    EXPECT_EQ(w.SceneIndex(), scenes::GameScenes::kMenu);
    EXPECT_EQ(w.Store().GetInt(key::kEnergy), 10);
    // The entries must not exist at all; a stored 0 would fail here too.
    EXPECT_FALSE(w.Store().HasKey(key::kInGame));
    EXPECT_FALSE(w.Store().HasKey(key::kInGameL));
    EXPECT_FLOAT_EQ(w.time().timeScale(), 1.0f);
}

TEST(MissionResult, TheRatingPromptAsksAfterMissionTwoOnceAndAfterMissionSixAlways) {
    struct Case {
        int mission, rated;
        bool asked;
    };
    // Mission 2 asks only while kRated is 0, mission 6 asks whatever it holds, and mission 3 does
    // not ask even when it is 0.
    for (Case c : {Case{2, 0, true}, Case{2, 1, false}, Case{6, 1, true}, Case{6, 0, true},
                   Case{3, 0, false}}) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + " rated " + std::to_string(c.rated));
        MissionWorld w;
        w.Store().SetInt(key::kRated, c.rated);
        w.StartMission(c.mission);
        w.WinMission();
        EXPECT_EQ(w.Shown("rateU"), c.asked);
        // Showing the prompt is enough to set kRated to 1; no button has been pressed. That is
        // what limits mission 2 to one question.
        EXPECT_EQ(w.Store().GetInt(key::kRated), c.asked ? 1 : c.rated);
    }
}

TEST(MissionResult, RatingOpensTheStorePageFromTheSettings) {
    MissionWorld w;
    services::Settings::Of(w).addresses.gameStorePage = "https://example.org/final-shot";
    w.StartMission(6);
    w.WinMission();
    w.Press("OnRate");
    EXPECT_FALSE(w.Shown("rateU"));
    // Comparing the whole list also proves that the page was opened only once.
    EXPECT_EQ(w.launcher->opened, std::vector<std::string>{"https://example.org/final-shot"});
    // The rating prompt has closed by now, and this button must still be within reach.
    w.Press("OnMoreGames");
    EXPECT_EQ(w.launcher->opened.back(), services::Settings::Of(w).addresses.makerStorePage);
}

}  // namespace
}  // namespace missions_test
