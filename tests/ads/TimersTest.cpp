/*
 * Checks how remaining time is written, how the two reward timers give allowances back and how a
 * mission's countdown runs. A reward timer reacts to its allowance being 0 in the store, counts
 * its delay while its object is active and then writes 1. CountDown takes its length from the
 * level in the store, writes it under kTime and keeps the running time in a state that the whole
 * world shares. Tests therefore set the store first, step the world, then read the label and the
 * store.
 */
#include <gtest/gtest.h>

#include "OfferWorld.h"
#include "ads/CountDown.h"
#include "ads/TimerClock.h"

using ads::CountDown;
using ads::TimerClock;
using ads_test::OfferWorld;
namespace key = progress::key;

TEST(TimerClock, ShowsWholeMinutesAndTwoDigitSecondsThatNeverReadSixty) {
    struct Case {
        float timeLeft;  // before a step of 0 s
        const char* text;
    };
    // Seconds are rounded to the nearest, so 0.4 reads 0:00 and 0.6 reads 0:01. A remainder that
    // would round up to 60 is held at 59: 119.7 is one minute and 59.7 s and reads 1:59, not 1:60.
    const Case cases[] = {
        {61.0f, "1:01"},  {59.4f, "0:59"}, {59.6f, "0:59"}, {245.0f, "4:05"},
        {119.7f, "1:59"}, {0.4f, "0:00"},  {0.6f, "0:01"},  {600.0f, "10:00"},
    };
    for (const Case& c : cases) {
        TimerClock clock{c.timeLeft};
        // A step of 0 s takes no time off but still works out the minutes and seconds that Format
        // needs.
        EXPECT_FALSE(clock.Count(0.0f)) << c.timeLeft;
        EXPECT_EQ(TimerClock::Format(clock.minutes, clock.seconds), c.text) << c.timeLeft;
    }
    // The step overshoots the end by 0.01 s: Count reports that the time is up, and the text stays
    // at zero instead of going negative.
    TimerClock over{0.01f};
    EXPECT_TRUE(over.Count(0.02f));
    EXPECT_EQ(TimerClock::Format(over.minutes, over.seconds), "0:00");
}

TEST(RewardTimer, WithNoDelayAnAllowanceComesBackWithinTwoFrames) {
    OfferWorld s(ads_test::QuickAds(), 0.0f, 0.0f);
    for (const auto allowance : {key::kStaticAllow, key::kVideoAllow}) {
        s.store.SetInt(allowance, 0);
        s.world.StepFrames(2);
        EXPECT_EQ(s.store.GetInt(allowance), 1) << allowance;
    }
}

TEST(RewardTimer, ACooldownCountsOnlyWhileItsObjectIsActive) {
    OfferWorld s(ads_test::QuickAds(), 3.0f, 3.0f);
    s.store.SetInt(key::kStaticAllow, 0);
    // 2 of the 3 s are used up, so the label shows one second left.
    s.world.StepSeconds(2.0);
    EXPECT_EQ(s.store.GetInt(key::kStaticAllow), 0);
    EXPECT_EQ(s.staticTime->Statictext->text, "0:01");

    s.staticTime->gameObject().SetActive(false);
    s.world.StepSeconds(10.0);
    EXPECT_EQ(s.store.GetInt(key::kStaticAllow), 0) << "paused while inactive";
    s.staticTime->gameObject().SetActive(true);
    // Brings the active time to 2.5 s; the next 0.6 s takes it to 3.1 s, past the delay. The ten
    // seconds spent inactive count for nothing.
    s.world.StepSeconds(0.5);
    EXPECT_EQ(s.store.GetInt(key::kStaticAllow), 0);
    s.world.StepSeconds(0.6);
    EXPECT_EQ(s.store.GetInt(key::kStaticAllow), 1) << "given back after three active seconds";
    s.world.StepSeconds(1.0);
    EXPECT_EQ(s.staticTime->Statictext->text, "0:00")
        << "the label went on when the timer came back, and keeps its last text";
    EXPECT_EQ(s.store.GetInt(key::kVideoAllow), 1) << "the other timer's key is not touched";
}

TEST(RewardTimer, AnAllowanceSpentBeforeTheScreenReloadsIsThereAgainAfterwards) {
    // With delays of ten minutes no cooldown can run out during the test, so the allowance can
    // only have come back through the reload.
    OfferWorld s(ads_test::QuickAds(), 600.0f, 600.0f);
    s.Press("goldRewarded");  // spends the video allowance
    s.world.StepSeconds(0.5);
    ASSERT_EQ(s.store.GetInt(key::kVideoAllow), 0);
    s.world.LoadSceneNow(1);
    s.world.LoadSceneNow(0);
    s.world.StepFrames(1);
    EXPECT_EQ(s.store.GetInt(key::kVideoAllow), 1);
    EXPECT_TRUE(s.videoTime->stop);
}

TEST(RewardTimer, TheFirstTextOfACooldownIsWhereTheLastOneEnded) {
    OfferWorld s(ads_test::QuickAds(), 125.0f, 600.0f);
    s.store.SetInt(key::kStaticAllow, 0);
    s.world.StepFrames(1);
    EXPECT_EQ(s.staticTime->Statictext->text, "0:00") << "the values of the run before";
    // Long enough for the label to be written again: about 124.7 s are left, which rounds to 2:05.
    s.world.StepSeconds(0.25);
    EXPECT_EQ(s.staticTime->Statictext->text, "2:05");
}

TEST(CountDown, ItsLengthFollowsTheLevel) {
    // The rows cover both ends of the missions: levels 1 and 30 have a length, while 0, 31 and
    // negative levels have none. In between the length does not grow evenly: 8 and 10 share 480,
    // and 29 and 30 share 700.
    const std::pair<int, std::optional<int>> cases[] = {
        {1, 100},  {2, 120},          {3, 180},           {7, 420},           {8, 480},
        {10, 480}, {11, 500},         {12, 510},          {28, 670},          {29, 700},
        {30, 700}, {0, std::nullopt}, {31, std::nullopt}, {-4, std::nullopt},
    };
    for (const auto& [level, length] : cases)
        EXPECT_EQ(CountDown::LengthFor(level), length) << level;
}

namespace {

// Loads no scene by itself, because the level has to be in the store before the mission starts.
struct CountDownWorld {
    testing_support::TestWorld world;
    progress::ProgressStore store{world};
    engine::Label* label = nullptr;

    CountDownWorld() {
        world.scenes().Register(1, "mission", [this](engine::World& w) {
            engine::GameObject* o = w.CreateObject("countdown");
            label = o->AddComponent<engine::Label>();
            // A text that the countdown never writes, so that a test can tell an untouched label
            // from one showing 0:00.
            label->text = "--";
            o->AddComponent<CountDown>();
        });
    }
};

}  // namespace

TEST(CountDown, StartsFromTheLevelsLengthAndStopsAtZero) {
    CountDownWorld s;
    s.store.SetInt(key::kLevelCount, 1);
    s.world.LoadSceneNow(1);
    s.world.StepFrames(1);
    EXPECT_EQ(s.store.GetInt(key::kTime), 100);
    EXPECT_EQ(s.label->text, "1:40");
    EXPECT_FALSE(CountDown::shared(s.world).stop);
    // With the frame before, 2394 frames at 60 a second make 39.9 s of the 100.
    s.world.StepFrames(2393);  // 60.1 s left; the label was written at most 0.2 s ago
    EXPECT_EQ(s.label->text, "1:00");
    s.world.StepSeconds(61.0);
    EXPECT_TRUE(CountDown::shared(s.world).stop);
    EXPECT_EQ(s.label->text, "0:00");
}

TEST(CountDown, ALevelOutsideTheMissionsLeavesTheLabelAndTheStoreAlone) {
    // The two levels just outside the range of 1 to 30.
    for (int level : {0, 31}) {
        CountDownWorld s;
        s.store.SetInt(key::kLevelCount, level);
        s.world.LoadSceneNow(1);
        s.world.StepSeconds(1.0);
        EXPECT_EQ(s.label->text, "--") << level;
        EXPECT_FALSE(s.store.HasKey(key::kTime)) << level;
        EXPECT_TRUE(CountDown::shared(s.world).stop) << level;
    }
}

TEST(CountDown, ItsTimeBelongsToTheWorldAndOutlivesTheScene) {
    CountDownWorld s;
    s.store.SetInt(key::kLevelCount, 5);
    s.world.LoadSceneNow(1);
    s.world.StepSeconds(10.0);
    const float left = CountDown::shared(s.world).timeLeft;
    // Level 5 lasts 300 s, of which ten have passed.
    EXPECT_NEAR(left, 290.0f, 0.1f);
    // Another world keeps its own countdown.
    CountDownWorld other;
    // A countdown that has never been started holds 300 s and stands still.
    EXPECT_FLOAT_EQ(CountDown::shared(other.world).timeLeft, 300.0f);
    EXPECT_TRUE(CountDown::shared(other.world).stop);
    // The class's countdown goes on in the next scene's CountDown, even in one whose level
    // starts none of its own; that one's label stays as it was.
    s.store.SetInt(key::kLevelCount, 40);
    s.world.LoadSceneNow(1);
    s.world.StepSeconds(5.0);
    EXPECT_NEAR(CountDown::shared(s.world).timeLeft, left - 5.0f, 0.1f);
    EXPECT_EQ(s.label->text, "--");
}

// Pausing a mission hides its HUD, the countdown's label with it. Shown again, the label keeps
// following the time: it does not freeze on the text it had when the game was paused.
TEST(CountDown, ShownAgainAfterBeingHiddenItsLabelFollowsTheTimeAgain) {
    CountDownWorld s;
    s.store.SetInt(key::kLevelCount, 1);
    s.world.LoadSceneNow(1);
    s.world.StepSeconds(2.0);
    EXPECT_EQ(s.label->text, "1:38");
    engine::GameObject& hud = s.label->gameObject();
    hud.SetActive(false);
    s.world.StepSeconds(3.0);  // hidden, it does not count either
    hud.SetActive(true);
    s.world.StepSeconds(5.0);
    // 100 s less the 2 s before and the 5 s after the pause; had the hidden 3 s counted, 90 would
    // be left.
    EXPECT_NEAR(CountDown::shared(s.world).timeLeft, 93.0f, 0.1f);
    EXPECT_EQ(s.label->text, "1:33");
    s.world.StepSeconds(100.0);
    EXPECT_EQ(s.label->text, "0:00");
}
