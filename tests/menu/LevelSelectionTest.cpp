// Level selection: the chapter gates, stars and locks as the store has them, and which mission
// buttons open the briefing.

#include "MenuWorld.h"
#include "menu/LevelController.h"

namespace menu_test {
namespace {

// Earns `count` stars over missions first.., three to a mission.
void EarnStars(MenuWorld& w, int first, int count) {
    for (int i = 0; i < count; ++i)
        w.Store().SetInt(key::Star(first + i / 3, i % 3 + 1), 1);
}

void OpenLevels(MenuWorld& w) {
    w.StartMenu();
    w.Press("OnPlay");
}

// Chapter 2 opens with 22 of chapter 1's stars on the page; its lock only lifts with mission
// 10 won as well.
TEST(LevelSelection, ChapterTwoOpensAtTwentyTwoStars) {
    struct Case {
        int stars;
        bool missionTenWon;
        bool open;
    };
    for (Case c : {Case{21, true, false}, Case{22, true, true}, Case{22, false, true},
                   Case{0, false, false}}) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars, mission 10 " +
                     (c.missionTenWon ? "won" : "not won"));
        MenuWorld w;
        EarnStars(w, 1, c.stars);
        if (c.missionTenWon) w.Store().SetInt(key::Level(10), 1);
        OpenLevels(w);
        w.Press("OnRight");
        w.StepFrames(2);
        EXPECT_EQ(w.Shown("chapter2"), c.open);
        EXPECT_EQ(w.Shown("chapter2L"), !c.open);
        auto* levels = w.FindObjectOfType<menu::LevelController>();
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ(levels->totalStarsC1, c.stars);
        if (!c.open) {
            EXPECT_EQ(w.Text("Menu/levelMain/chapter2L/lockedCard2/starsCount"),
                      std::to_string(c.stars));
        }
    }
}

// One threshold, 45, for the arrow and the refresh alike: at 44 the page shows its locked
// view, never an empty page.
TEST(LevelSelection, ChapterThreeOpensAtFortyFiveStarsAndIsNeverEmpty) {
    for (int total : {43, 44, 45}) {
        SCOPED_TRACE(std::to_string(total) + " stars in chapters 1 and 2");
        MenuWorld w;
        EarnStars(w, 1, 30);
        EarnStars(w, 11, total - 30);
        w.Store().SetInt(key::Level(10), 1);
        w.Store().SetInt(key::Level(20), 1);
        OpenLevels(w);
        w.Press("OnRight");
        w.Press("OnRight");
        w.StepFrames(3);
        EXPECT_EQ(w.Shown("chapter3"), total >= 45);
        EXPECT_EQ(w.Shown("chapter3L"), total < 45);
        EXPECT_TRUE(w.Shown("chapter3") || w.Shown("chapter3L")) << "page 3 is never empty";
        EXPECT_FALSE(w.Shown("rightButton"));
        w.Press("OnLeft");
        EXPECT_TRUE(w.Shown("chapter2"));
        EXPECT_TRUE(w.Shown("rightButton"));
    }
}

TEST(LevelSelection, StarsAndLocksFollowTheStore) {
    MenuWorld w;
    OpenLevels(w);
    EXPECT_FALSE(w.Shown("star1_1"));
    EXPECT_TRUE(w.Shown("lock2"));
    EXPECT_FALSE(w.Shown("num2"));
    EXPECT_TRUE(w.Shown("num1"));
    // Won elsewhere while the screen shows: stars 1 and 3 of mission 1, and mission 2 open.
    w.Store().SetInt(key::Star(1, 1), 1);
    w.Store().SetInt(key::Star(1, 3), 1);
    w.Store().SetInt(key::Level(1), 1);
    w.StepFrames(1);
    EXPECT_TRUE(w.Shown("star1_1"));
    EXPECT_FALSE(w.Shown("star1_2"));
    EXPECT_TRUE(w.Shown("star1_3"));
    EXPECT_FALSE(w.Shown("lock2"));
    EXPECT_TRUE(w.Shown("num2"));
    EXPECT_TRUE(w.Shown("lock3"));
}

TEST(LevelSelection, AMissionOpensOnlyOnceTheOneBeforeItIsWon) {
    struct Case {
        const char* what;
        int mission;
        int wonBefore;  // 0: none
        bool opens;
    };
    for (Case c : {Case{"mission 1 is always open", 1, 0, true},
                   Case{"mission 2 with mission 1 won", 2, 1, true},
                   Case{"mission 3 with only mission 1 won", 3, 1, false}}) {
        SCOPED_TRACE(c.what);
        MenuWorld w;
        if (c.wonBefore != 0) w.Store().SetInt(key::Level(c.wonBefore), 1);
        OpenLevels(w);
        w.Press("OnLevel" + std::to_string(c.mission));
        EXPECT_EQ(w.Shown("missionPanel"), c.opens);
        EXPECT_EQ(w.Shown("levelMain"), !c.opens);
        EXPECT_EQ(w.Get(key::kLevelCount), c.opens ? c.mission : 0);
    }
}

// The chapter's stars do not open a mission: 22 stars in missions 1-9 show chapter 2's page,
// but mission 11 waits for mission 10.
TEST(LevelSelection, AnOpenChapterStillNeedsTheMissionBefore) {
    MenuWorld w;
    EarnStars(w, 1, 24);
    OpenLevels(w);
    w.Press("OnRight");
    ASSERT_TRUE(w.Shown("chapter2"));
    w.Press("OnLevel11");
    EXPECT_FALSE(w.Shown("missionPanel"));
    w.Store().SetInt(key::Level(10), 1);
    w.Press("OnLevel11");
    EXPECT_TRUE(w.Shown("missionPanel"));
    EXPECT_EQ(w.Get(key::kLevelCount), 11);
}

TEST(LevelSelection, BackReturnsToTheHub) {
    MenuWorld w;
    OpenLevels(w);
    w.Press("OnBackLevel");
    EXPECT_FALSE(w.Shown("levelMain"));
    EXPECT_TRUE(w.Shown("MainPanel1"));
    EXPECT_TRUE(w.Shown("MainPanel2"));
}

}  // namespace
}  // namespace menu_test
