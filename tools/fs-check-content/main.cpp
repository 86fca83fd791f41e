// fs-check-content: checks every data file of the game with the game's own loader and, on
// request, draws a plan of each map area. Prints one line per problem and exits non-zero when
// there is any, so it can guard the data in the build and in a designer's edit loop alike.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "data/ContentSet.h"
#include "data/MapPlan.h"
#include "data/ScreenSet.h"
#include "data/ShopTable.h"
#include "scenes/MenuScene.h"
#include "scenes/MissionHud.h"

namespace {

constexpr int kUsage = 2;

int Usage() {
    std::fprintf(stderr,
                 "usage: fs-check-content [--plan DIR] DATA_DIR\n"
                 "  checks maps.json, missions.json, enemies.json, weapons.json,\n"
                 "  hitzones.json and the screen files of DATA_DIR\n"
                 "  --plan DIR  also writes DIR/chapter1.svg ... chapter3.svg, top-down plans\n");
    return kUsage;
}

bool WritePlans(const data::ContentSet& set, const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), error.message().c_str());
        return false;
    }
    for (const data::AreaMap& area : set.maps().areas) {
        std::filesystem::path file = dir / (std::string(data::AreaName(area.area)) + ".svg");
        std::ofstream out(file);
        out << data::MapPlan::Svg(area, set.missions());
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return false;
        }
        std::printf("plan written to %s\n", file.c_str());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, planDir;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--plan" && i + 1 < argc)
            planDir = argv[++i];
        else if (arg == "--help" || arg == "-h")
            return Usage(), 0;
        else if (!arg.empty() && arg[0] != '-' && dataDir.empty())
            dataDir = arg;
        else
            return Usage();
    }
    if (dataDir.empty()) return Usage();

    data::ContentSet set = data::ContentSet::Load(dataDir);
    const data::ContentReport& report = set.report();
    for (const std::string& problem : report.problems)
        std::printf("%s\n", problem.c_str());
    if (!report.ok()) {
        std::string refused;
        for (int n = 1; n <= data::kMissionCount; ++n)
            if (!report.CanStart(n)) refused += (refused.empty() ? "" : ", ") + std::to_string(n);
        std::printf("%zu problem%s; missions that cannot be started: %s\n", report.problems.size(),
                    report.problems.size() == 1 ? "" : "s",
                    refused.empty() ? "none" : refused.c_str());
    } else {
        std::printf(
            "content ok: %d missions, %zu weapons and the store's catalogue, %zu enemy types; "
            "every mission can be started\n",
            set.missions().count(), set.weapons().weapons().size(),
            set.enemyTypes().types().size());
    }
    // The screens: their layout and looks, that the scenes' own files are there, and the
    // mission screen's handlers against the mission's controller. The menu's handlers are
    // checked against the menu's components when the menu is built.
    const data::ScreenSet screens = data::ScreenSet::Load(dataDir + "/screens");
    std::vector<std::string> screenProblems = screens.problems();
    std::vector<std::string> needed = scenes::MenuScene::ScreenNames();
    needed.push_back(scenes::MissionHud::kScreen);
    for (const std::string& name : needed)
        if (!screens.Has(name))
            screenProblems.push_back(dataDir + "/screens/" + name +
                                     ".json: the file is missing; the game needs it");
    if (screens.Has(scenes::MissionHud::kScreen)) {
        const data::ScreenLayout& hud = screens.Get(scenes::MissionHud::kScreen);
        const data::ScreenLayout& loading = screens.Get(scenes::MissionHud::kLoadingScreen);
        const std::vector<std::string> built =
            scenes::MissionHud::Check(set.missions(), hud, loading);
        // The files' own problems are listed above already.
        for (std::size_t i = hud.problems().size(); i < built.size(); ++i)
            if (std::find(screenProblems.begin(), screenProblems.end(), built[i]) ==
                screenProblems.end())
                screenProblems.push_back(built[i]);
    }
    for (const std::string& problem : screenProblems)
        std::printf("%s\n", problem.c_str());
    if (screenProblems.empty())
        std::printf("screens ok: %zu screen files\n", screens.names().size());
    else
        std::printf("%zu problem%s in the screen files\n", screenProblems.size(),
                    screenProblems.size() == 1 ? "" : "s");
    bool plans = planDir.empty() || WritePlans(set, planDir);
    return report.ok() && screenProblems.empty() && plans ? 0 : 1;
}
