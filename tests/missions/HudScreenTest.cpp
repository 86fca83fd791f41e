// The mission's screen file: what a designer who breaks it is told, and that the mission
// still plays (or, without the file, is refused) instead of failing later without a word.

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "MissionWorld.h"
#include "TempDir.h"
#include "platform/engine/ui/Label.h"
#include "scenes/MissionHud.h"

namespace missions_test {
namespace {

using nlohmann::json;

// The widget of that name anywhere in a screen file's tree, or nullptr.
json* FindWidget(json& list, std::string_view name) {
    for (json& widget : list) {
        if (widget.value("name", "") == name) return &widget;
        if (widget.contains("children"))
            if (json* found = FindWidget(widget["children"], name)) return found;
    }
    return nullptr;
}

// The shipped data with one screen file edited (or, for a null edit, left out).
std::shared_ptr<const scenes::SceneData> WithScreen(std::string_view screen,
                                                    const std::function<void(json&)>& edit) {
    testing_support::TempDir dir;
    const std::filesystem::path shipped = std::filesystem::path(FS_DATA_DIR) / "screens";
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        if (entry.path().stem() != screen) {
            std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
            continue;
        }
        if (!edit) continue;
        std::ifstream in(entry.path());
        json file = json::parse(in);
        edit(file);
        std::ofstream(dir / entry.path().filename()) << file.dump(1);
    }
    return std::make_shared<const scenes::SceneData>(
        scenes::SceneData{ShippedContent(), data::ScreenSet::Load(dir.path().string())});
}

std::shared_ptr<const scenes::SceneData> WithHud(const std::function<void(json&)>& edit) {
    return WithScreen(scenes::MissionHud::kScreen, edit);
}

TEST(MissionHudScreen, TheShippedFileBuildsWithEveryHandlerAndWidgetInPlace) {
    MissionWorld w;
    w.StartMission(2);
    for (const std::string& message : w.messages())
        EXPECT_EQ(message.find("hud.json"), std::string::npos) << message;
    w.Press("OnPause");
    EXPECT_TRUE(w.Shown("pausePanell"));
}

// The mission's countdown runs under the kill counter: it starts at the mission's length and
// counts game time, so it stands still while the game is paused.
TEST(MissionHudScreen, TheMissionsCountdownRunsUnderTheKillCounter) {
    struct Case {
        int mission;
        const char* start;
        const char* later;  // three seconds on
    };
    for (const Case& c : {Case{3, "2:59", "2:57"}, Case{12, "8:30", "8:27"}}) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        MissionWorld w;
        w.StartMission(c.mission);
        const engine::Label* timer = w.Find("missionTimer")->GetComponent<engine::Label>();
        ASSERT_NE(timer, nullptr);
        w.StepFrames(1);
        EXPECT_EQ(timer->text, c.start);
        w.StepSeconds(3.0);
        EXPECT_EQ(timer->text, c.later);
        w.Press("OnPause");
        w.StepSeconds(2.0);
        EXPECT_EQ(timer->text, c.later) << "the countdown ran on under the pause panel";
    }
}

// The objectives are light words over the 3D view: each line is drawn on its own dark shadow,
// so it reads over a sunlit wall or a pale sky, and says the mission's objective.
TEST(MissionHudScreen, TheObjectivesStandOnTheirShadowOverTheWorld) {
    MissionWorld w;
    w.StartMission(25);
    w.StepFrames(1);
    for (const char* line : {"mission1", "mission2", "mission3"}) {
        SCOPED_TRACE(line);
        const engine::Label* label = w.Find(line)->GetComponent<engine::Label>();
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->text.empty());
        EXPECT_GT(label->shadowColor.a, 0.6f);
        EXPECT_LT(label->shadowColor.r + label->shadowColor.g + label->shadowColor.b, 0.3f);
        bool shadowFirst = false;
        const std::vector<engine::UiDrawItem> items = w.ui->DrawList();
        for (std::size_t i = 0; i + 1 < items.size(); ++i)
            shadowFirst = shadowFirst || (items[i].label == label && items[i].shadow &&
                                          items[i + 1].label == label && !items[i + 1].shadow);
        EXPECT_TRUE(shadowFirst) << "the line is not drawn on its shadow";
    }
}

// Each mistake is one message naming the file and what is wrong; the rest of the screen works
// and the mission plays on to its end.
TEST(MissionHudScreen, AMistakeInTheFileIsNamedAndTheMissionPlaysOn) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        const char* logged;
    };
    const Case cases[] = {
        {"misspelt handler",
         [](json& f) { (*FindWidget(f["widgets"], "PauseButton"))["onClick"] = "OnPuase"; },
         "no handler 'OnPuase'"},
        {"misspelt control",
         [](json& f) { (*FindWidget(f["widgets"], "reloader"))["control"] = "Relaod"; },
         "no control named 'Relaod'"},
        {"widget the controller needs, renamed",
         [](json& f) { (*FindWidget(f["widgets"], "numberEnemies"))["name"] = "enemyCount"; },
         "needs a widget named 'numberEnemies'"},
        {"no banner template", [](json& f) { f.erase("templates"); }, "FinalSniper{n}"},
        {"pause panel as a group",
         [](json& f) { (*FindWidget(f["widgets"], "pausePanell"))["kind"] = "group"; },
         "'pausePanell' is not of the kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MissionWorld w(WithHud(c.edit));
        w.StartMission(2);
        EXPECT_TRUE(w.Logged("hud.json"));
        EXPECT_TRUE(w.Logged(c.logged));
        EXPECT_NE(missions::GameController::Find(w), nullptr);
        w.StepSeconds(1.0);
        w.WinMission();
        EXPECT_TRUE(w.Shown("winPanel"));
        EXPECT_TRUE(w.Shown("star1"));
    }
}

// Without its screen the mission could neither be played by touch nor left: it is refused,
// with the file named, and the player is sent back to the menu.
TEST(MissionHudScreen, WithoutTheFileTheMissionIsRefused) {
    MissionWorld w(WithHud(nullptr));
    w.StartMission(3);
    EXPECT_EQ(missions::GameController::Find(w), nullptr);
    EXPECT_TRUE(w.Logged("mission 3 cannot be started"));
    EXPECT_TRUE(w.Logged("hud.json is missing"));
    w.Press("BackMenu");
    EXPECT_EQ(w.SceneIndex(), scenes::GameScenes::kMenu);
}

// A restart shows the loading screen file the menu shows, with the mission's objectives; a
// file that lacks the controller's object is named, and the restart still loads the mission.
TEST(MissionHudScreen, TheMissionsLoadingScreenIsTheMenusScreenFile) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        const char* caption;  // nullptr: the file has none to show
        const char* logged;   // nullptr: nothing
    };
    const Case cases[] = {
        {"as shipped", [](json&) {}, "MISSION", nullptr},
        {"caption edited",
         [](json& f) { (*FindWidget(f["widgets"], "loadingCaption"))["text"] = "OPERATION"; },
         "OPERATION", nullptr},
        {"controller's object renamed",
         [](json& f) { (*FindWidget(f["widgets"], "LoadingCont"))["name"] = "LoadingBox"; },
         nullptr, "needs a widget named 'LoadingCont'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MissionWorld w(WithScreen("loading", c.edit));
        w.Store().SetInt(key::kEnergy, 10);
        w.StartMission(3);
        if (c.logged != nullptr) {
            EXPECT_TRUE(w.Logged(c.logged));
        }
        w.WinMission();
        const int loads = w.scenes().loadCount();
        w.Press("OnWinRestart");
        w.StepFrames(2);
        EXPECT_TRUE(w.Shown("LoadingControl"));
        if (c.caption != nullptr) {
            EXPECT_TRUE(w.Shown("LoadingBG"));
            const engine::GameObject* caption =
                w.Find("Canvas/LoadingBG/LoadingControl/loadingCaption");
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->GetComponent<engine::Label>()->text, c.caption);
            const engine::GameObject* objective =
                w.Find("Canvas/LoadingBG/LoadingControl/mission3");
            ASSERT_NE(objective, nullptr);
            EXPECT_EQ(objective->GetComponent<engine::Label>()->text,
                      ShippedContent().missions().Find(3)->objective3);
        }
        w.StepSeconds(1.6);
        EXPECT_EQ(w.scenes().loadCount(), loads + 1);
        EXPECT_EQ(w.SceneIndex(), scenes::GameScenes::kMission);
    }
}

}  // namespace
}  // namespace missions_test
