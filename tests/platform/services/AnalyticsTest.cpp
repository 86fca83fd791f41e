/*
 * Checks how analytics events are queued, delivered and written as JSON. Events wait in the
 * analytics system until a scene load, a shutdown or an explicit flush hands them to its sink as a
 * batch. Most of the delivery tests use a recording sink that can be told to refuse, and the file
 * tests use the JSON lines sink in a scratch directory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ScratchDir.h"
#include "TestWorld.h"
#include "platform/services/Analytics.h"

using services::Analytics;
using services::AnalyticsEvent;
using services::LevelEventKind;
using services::RecordingSink;

namespace {
struct AnalyticsScene {
    testing_support::TestWorld world;
    Analytics& analytics = world.AddSystem<Analytics>(world, std::make_unique<RecordingSink>());
    // The analytics system owns the sink. The cast is valid because the line above passed in a
    // RecordingSink, and the reference lasts only as long as the system does.
    RecordingSink& sink = static_cast<RecordingSink&>(analytics.sink());
    AnalyticsScene() {
        world.scenes().Register(0, "menu", [](engine::World&) {});
        world.scenes().Register(1, "mission", [](engine::World&) {});
        // Starts each test in the mission scene. Nothing is pending at this load, and the later
        // count of one batch shows that it delivered none.
        world.LoadSceneNow(1);
    }
};
}  // namespace

TEST(Analytics, EventsAreBatchedUntilTheNextSceneLoad) {
    AnalyticsScene s;
    s.analytics.LevelStart("mission", 3);
    s.world.StepFrames(10);
    s.analytics.LevelFail("mission", 3);
    EXPECT_TRUE(s.sink.events.empty()) << "nothing is written during a mission";

    // Leaving the mission is what triggers delivery: both events arrive together, as one batch.
    s.world.LoadSceneNow(0);
    const auto t = s.world.clock().Now();
    ASSERT_EQ(s.sink.events.size(), 2u);
    EXPECT_EQ(s.sink.batches, 1);
    EXPECT_EQ(s.sink.events[0].kind, LevelEventKind::Start);
    // The expected time is copied from the event itself, so this compares the other fields; the
    // next check only requires the time not to be later than now.
    EXPECT_EQ(s.sink.events[1],
              (AnalyticsEvent{LevelEventKind::Fail, "mission", 3, s.sink.events[1].time}));
    EXPECT_LE(s.sink.events[1].time, t);

    s.analytics.LevelComplete("mission", 4);
    s.world.Shutdown();
    ASSERT_EQ(s.sink.events.size(), 3u) << "quitting delivers what is left";
    EXPECT_EQ(s.sink.events[2].kind, LevelEventKind::Complete);
}

TEST(Analytics, ARefusedBatchIsKeptAndReportedOnce) {
    AnalyticsScene s;
    s.sink.fail = true;
    s.analytics.LevelStart("mission", 1);
    // The first refusal. The event stays queued, and the next load offers it again along with the
    // second event.
    s.world.LoadSceneNow(1);
    s.analytics.LevelComplete("mission", 1);
    s.world.LoadSceneNow(1);
    int reports = 0;
    for (const auto& m : s.world.messages())
        reports += m.find("analytics:") != std::string::npos;
    // Two loads were refused but only one message was logged, so a sink that stays broken does not
    // fill the log.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(s.analytics.pending().size(), 2u);

    s.sink.fail = false;
    // Once the sink accepts again, one flush delivers both events and empties the queue.
    EXPECT_TRUE(s.analytics.Flush());
    EXPECT_EQ(s.sink.events.size(), 2u);
    EXPECT_TRUE(s.analytics.pending().empty());
}

TEST(Analytics, TheFileGetsOneJsonLineAnEventAppendedAcrossRuns) {
    services_test::ScratchDir dir("analytics");
    const auto file = dir.path() / "data" / "analytics.jsonl";
    // Neither run flushes: the end of each world at the closing brace delivers its event. The
    // second run must add to the first one's line, not replace the file.
    for (int run = 0; run < 2; ++run) {
        testing_support::TestWorld world;
        auto& analytics =
            world.AddSystem<Analytics>(world, std::make_unique<services::JsonLinesSink>(file));
        analytics.LevelStart("mission \"night\"\n", 7 + run);
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The quotes and the newline in the scene name are escaped, which keeps each record on one
    // line. Both times match because each world starts at the same clock time and steps no frames.
    EXPECT_EQ(text.str(),
              "{\"event\":\"level_start\",\"scene\":\"mission \\\"night\\\"\\n\",\"mission\":7,"
              "\"time\":\"2026-01-01T12:00:00Z\"}\n"
              "{\"event\":\"level_start\",\"scene\":\"mission \\\"night\\\"\\n\",\"mission\":8,"
              "\"time\":\"2026-01-01T12:00:00Z\"}\n");
}

TEST(Analytics, AnUnwritableFileIsReported) {
    services_test::ScratchDir dir("analytics-bad");
    testing_support::TestWorld world;
    // A directory where the file should be.
    std::filesystem::create_directories(dir.path() / "analytics.jsonl");
    auto& analytics = world.AddSystem<Analytics>(
        world, std::make_unique<services::JsonLinesSink>(dir.path() / "analytics.jsonl"));
    // This only queues the event; the failure to open the file comes out at the flush, as a false
    // result and a log message.
    analytics.LevelFail("mission", 2);
    EXPECT_FALSE(analytics.Flush());
    EXPECT_TRUE(world.Logged("cannot open"));
}

TEST(Analytics, AdEventsNameTheirPlacementAndRewardsWhatTheyPaid) {
    const auto t = engine::Clock::TimePoint(std::chrono::seconds(1767268800));
    struct Case {
        AnalyticsEvent event;
        const char* json;
    };
    // Every row carries the level kind Start, but the ad kind decides the event name. These rows
    // write no mission field, and a paid reward puts its text under "reward" where the others use
    // "ad".
    const Case cases[] = {
        {{LevelEventKind::Start, "menu", 0, t, services::AdEventKind::Shown, "interstitial"},
         R"({"event":"ad_shown","scene":"menu","ad":"interstitial","time":"2026-01-01T12:00:00Z"})"},
        {{LevelEventKind::Start, "menu", 0, t, services::AdEventKind::Finished, "rewardedVideo"},
         R"({"event":"ad_finished","scene":"menu","ad":"rewardedVideo","time":"2026-01-01T12:00:00Z"})"},
        {{LevelEventKind::Start, "menu", 0, t, services::AdEventKind::Skipped, "rewardedVideo"},
         R"({"event":"ad_skipped","scene":"menu","ad":"rewardedVideo","time":"2026-01-01T12:00:00Z"})"},
        {{LevelEventKind::Start, "menu", 0, t, services::AdEventKind::Failed, "rewardedVideo"},
         R"({"event":"ad_failed","scene":"menu","ad":"rewardedVideo","time":"2026-01-01T12:00:00Z"})"},
        {{LevelEventKind::Start, "menu", 0, t, services::AdEventKind::RewardPaid, "gold+10"},
         R"({"event":"reward_paid","scene":"menu","reward":"gold+10","time":"2026-01-01T12:00:00Z"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.event.ToJson(), c.json);
}
