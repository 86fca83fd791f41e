/*
 * Checks the three renderings of one autoplay report: JSON, a plain-text table and an SVG plot.
 * Outcome derives a mission's figures from its number and result, ThreeMissions gathers a win, a
 * loss and a timeout, and the tests render that report and read the text back. The expected totals
 * follow from this shared fixture, so changing its factors or its missions moves them too.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "autoplay/BalanceReport.h"

namespace {

using autoplay::AutoplayReport;
using autoplay::MissionOutcome;
using autoplay::MissionResult;

// Ten shots and seven hits per mission number keep the accuracy at 70% for each mission and for
// their sum. Stars, money and the bullet camera come with a win alone.
MissionOutcome Outcome(int mission, MissionResult result, double seconds, float health) {
    MissionOutcome m;
    m.mission = mission;
    m.result = result;
    m.gameSeconds = seconds;
    // The cast drops the fraction: 31.23456 s at 60 frames a second is 1874.07, stored as 1874.
    m.frames = static_cast<std::int64_t>(seconds * 60);
    m.shots = 10 * mission;
    m.hits = 7 * mission;
    m.headShots = mission;
    m.healthLeftPercent = health;
    m.stars = result == MissionResult::Won ? 3 : 0;
    m.cashEarned = result == MissionResult::Won ? 500 : 0;
    m.goldEarned = result == MissionResult::Won ? 5 : 0;
    m.finalShotByBulletCamera = result == MissionResult::Won;
    return m;
}

AutoplayReport ThreeMissions() {
    AutoplayReport report;
    report.seed = 42;
    report.upgradeLevel = 10;
    report.missions = {Outcome(1, MissionResult::Won, 31.23456, 88.26f),
                       Outcome(2, MissionResult::Lost, 75.0, 0.0f),
                       Outcome(3, MissionResult::TimedOut, 600.0, 40.0f)};
    return report;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(BalanceReport, JsonCarriesEveryMissionRoundedAndTheTotals) {
    const auto json = nlohmann::json::parse(ReportJson(ThreeMissions()));
    EXPECT_EQ(json["seed"], 42);
    EXPECT_EQ(json["upgradeLevel"], 10);
    ASSERT_EQ(json["missions"].size(), 3u);
    const auto& first = json["missions"][0];
    EXPECT_EQ(first["mission"], 1);
    EXPECT_EQ(first["result"], "won");
    EXPECT_DOUBLE_EQ(first["gameSeconds"].get<double>(), 31.23);
    EXPECT_DOUBLE_EQ(first["healthLeftPercent"].get<double>(), 88.3);
    EXPECT_EQ(first["finalShotByBulletCamera"], true);
    EXPECT_EQ(json["missions"][2]["result"], "timed out");
    const auto& summary = json["summary"];
    EXPECT_EQ(summary["played"], 3);
    EXPECT_EQ(summary["won"], 1);
    // Missions 1 to 3 give 10 + 20 + 30 shots and 7 + 14 + 21 hits; 42 of 60 is 70%.
    EXPECT_EQ(summary["shots"], 60);
    EXPECT_EQ(summary["hits"], 42);
    EXPECT_DOUBLE_EQ(summary["accuracyPercent"].get<double>(), 70.0);
    EXPECT_EQ(summary["finalShotsByBulletCamera"], 1);

    AutoplayReport starting = ThreeMissions();
    // With no upgrade level set, reading the key gives null and not a number such as 0.
    starting.upgradeLevel.reset();
    EXPECT_TRUE(nlohmann::json::parse(ReportJson(starting))["upgradeLevel"].is_null());
}

TEST(BalanceReport, TableHasAHeaderALinePerMissionAndTheTotals) {
    const std::string table = ReportTable(ThreeMissions());
    std::istringstream lines(table);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    ASSERT_EQ(all.size(), 6u);  // title, header, three missions, totals
    EXPECT_NE(all[0].find("seed 42, weapons at upgrade level 10"), std::string::npos);
    // Every mission line lines up under the header, whatever its result's name.
    EXPECT_EQ(all[2].find("won"), all[1].find("result"));
    EXPECT_EQ(all[4].find("timed out"), all[1].find("result"));
    EXPECT_EQ(all[2].size(), all[4].size() + 1);  // "yes" against "no", the only difference
    EXPECT_NE(all[5].find("won 1 of 3"), std::string::npos);
    EXPECT_NE(all[5].find("1 of 3 last kills by the bullet camera"), std::string::npos);
}

TEST(BalanceReport, PlotHasABarAndAPointPerMissionAndNoBrokenNumbers) {
    const std::string svg = ReportSvg(ThreeMissions());
    // Searching backwards from position 0 can match only at the start, so this means "begins
    // with".
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_EQ(Count(svg, "<title>mission "), 3);
    EXPECT_EQ(Count(svg, "<circle "), 3);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);

    // A run with nothing played, or with nothing but zero-length missions, still draws axes
    // with real numbers.
    AutoplayReport empty;
    AutoplayReport zero;
    // With 0.0 seconds as the longest time, a scale that divides by the maximum would work out
    // 0/0, which prints as nan.
    zero.missions = {Outcome(1, MissionResult::Refused, 0.0, 0.0f)};
    for (const AutoplayReport& report : {empty, zero}) {
        const std::string plot = ReportSvg(report);
        EXPECT_EQ(plot.find("nan"), std::string::npos);
        EXPECT_EQ(plot.find("inf"), std::string::npos);
        EXPECT_NE(plot.find("</svg>"), std::string::npos);
    }
}

}  // namespace

namespace {

TEST(BalanceReport, JsonNamesTheGunsEachMissionCarriedWithTheirFigures) {
    AutoplayReport report = ThreeMissions();
    // Only the first mission gets guns, so the others show the empty case. The range 70.04 must
    // come out rounded to 70.0.
    report.missions[0].weapons = {{"AK47", 80, 70.04f, 20}, {"AS50", 100, 250.0f, 2}};
    const auto json = nlohmann::json::parse(ReportJson(report));
    const auto& weapons = json["missions"][0]["weapons"];
    ASSERT_EQ(weapons.size(), 2u);
    EXPECT_EQ(weapons[0]["name"], "AK47");
    EXPECT_EQ(weapons[0]["damage"], 80);
    EXPECT_DOUBLE_EQ(weapons[0]["range"].get<double>(), 70.0);
    EXPECT_EQ(weapons[1]["magazine"], 2);
    // The parsed report is const, so [] cannot add a missing key: a mission without guns must
    // still write its weapons entry.
    EXPECT_TRUE(json["missions"][1]["weapons"].empty());
}

}  // namespace
