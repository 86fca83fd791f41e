// The menu scene on the shipped screens: every screen file builds, every handler it names is
// there, and the scene entry answers each request a mission leaves behind exactly once.

#include <gtest/gtest.h>

#include "MissionWorld.h"
#include "scenes/MenuScene.h"

namespace menu_test {
namespace {

using missions_test::MissionWorld;
namespace key = progress::key;

TEST(MenuScene, TheShippedScreensBuildWithEveryHandlerInPlace) {
    MissionWorld w;
    w.LoadSceneNow(scenes::GameScenes::kMenu);
    w.StepFrames(1);
    const std::vector<std::string> problems = scenes::MenuScene::Problems(w);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_TRUE(missions_test::ShippedData()->screens.problems().empty());
}

TEST(MenuScene, TheEntryAnswersEachRequestOnceOnItsScreen) {
    struct Case {
        const char* what;
        std::string_view request;
        const char* shown;
        const char* hidden;
    };
    const Case cases[] = {
        {"restart short of energy", key::kInGame, "missionPanel", "MainPanel1"},
        {"next refused by the star gate", key::kInGameL, "LoadingPanel", nullptr},
        {"upgrade from the fail panel", key::kUpgradeFromGameplay, nullptr, "MainPanel1"},
        {"nothing asked", "", "MainPanel1", "missionPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MissionWorld w;
        w.Store().SetInt(key::kStartReward, key::kMarkerDone);
        w.Store().SetInt(key::kSameDay, 1);
        if (!c.request.empty()) w.Store().SetInt(c.request, 1);
        w.LoadSceneNow(scenes::GameScenes::kMenu);
        w.StepFrames(2);
        if (c.shown != nullptr) {
            EXPECT_TRUE(w.Shown(c.shown));
        }
        if (c.hidden != nullptr) {
            EXPECT_FALSE(w.Shown(c.hidden));
        }
        for (std::string_view k : {key::kInGame, key::kInGameL, key::kUpgradeFromGameplay})
            EXPECT_EQ(w.Store().GetInt(k), 0) << k;
        // A second start of the menu is an ordinary one.
        w.LoadSceneNow(scenes::GameScenes::kMenu);
        w.StepFrames(2);
        EXPECT_TRUE(w.Shown("MainPanel1"));
        EXPECT_FALSE(w.Shown("missionPanel"));
    }
}

}  // namespace
}  // namespace menu_test
