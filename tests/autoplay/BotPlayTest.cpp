#include <gtest/gtest.h>

#include <memory>

#include "autoplay/AutoplayRunner.h"
#include "autoplay/BalanceReport.h"
#include "scenes/GameScenes.h"

namespace {

using autoplay::AutoplayOptions;
using autoplay::AutoplayReport;
using autoplay::AutoplayRunner;
using autoplay::MissionResult;

std::shared_ptr<const scenes::SceneData> ShippedData() {
    static const auto data = scenes::SceneData::Load(FS_DATA_DIR);
    return data;
}

AutoplayReport Play(std::vector<int> missions, std::uint64_t seed) {
    AutoplayOptions options;
    options.missions = std::move(missions);
    options.seed = seed;
    AutoplayRunner runner(options, ShippedData());
    AutoplayReport report = runner.Run();
    EXPECT_EQ(runner.error(), "");
    return report;
}

// The whole of the first mission, played by the bot on a new player's store: the sentry falls
// to the final shot's bullet camera, and the recorder's figures add up.
TEST(BotPlayTest, TheBotWinsTheFirstMissionWithTheBulletCamera) {
    const AutoplayReport report = Play({1}, 1);
    ASSERT_EQ(report.missions.size(), 1u);
    const autoplay::MissionOutcome& m = report.missions[0];
    EXPECT_EQ(m.result, MissionResult::Won);
    EXPECT_TRUE(m.finalShotByBulletCamera);
    EXPECT_GE(m.hits, 1);
    EXPECT_GE(m.shots, m.hits);
    EXPECT_GE(m.stars, 1);
    EXPECT_LE(m.stars, 3);
    EXPECT_EQ(m.cashEarned, 100);
    EXPECT_EQ(m.goldEarned, 5);
    EXPECT_GT(m.gameSeconds, 0.0);
    EXPECT_GT(m.frames, static_cast<std::int64_t>(m.gameSeconds * 60.0) - 1);
    EXPECT_GT(m.healthLeftPercent, 0.0f);
    EXPECT_LE(m.healthLeftPercent, 100.0f);
}

// A seed fixes the whole run: the same seed plays the same mission the same way, to the frame.
TEST(BotPlayTest, OneSeedPlaysAMissionTheSameWayTwice) {
    const std::string first = autoplay::ReportJson(Play({3}, 7));
    const std::string second = autoplay::ReportJson(Play({3}, 7));
    EXPECT_EQ(first, second);
    EXPECT_NE(AutoplayRunner::MissionSeed(7, 3), AutoplayRunner::MissionSeed(8, 3));
    EXPECT_NE(AutoplayRunner::MissionSeed(7, 3), AutoplayRunner::MissionSeed(7, 4));
}

}  // namespace
