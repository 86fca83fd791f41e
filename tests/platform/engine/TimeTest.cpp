/*
 * Checks the world's clocks and the random generator. Game time follows the time scale and is
 * capped per frame, while unscaled and audio time ignore the scale; fixed steps are paid out of
 * game time. The wall clock moves with the frames too, but it can be frozen or moved by hand.
 */
#include <gtest/gtest.h>

#include <set>

#include "TestWorld.h"

using engine::Component;
using testing_support::TestWorld;

TEST(Time, FixedStepsAreOwedByScaledTime) {
    struct Counter : Component {
        int fixed = 0;
        int frames = 0;
        float fixedDelta = 0;
        void FixedUpdate() override {
            ++fixed;
            // Inside a fixed step deltaTime gives the length of that step, 0.02 s, not the length
            // of the frame.
            fixedDelta = world().time().deltaTime();
        }
        void Update() override { ++frames; }
    };
    struct Case {
        float scale;
        int expectedFixedSteps;  // over one real second
    };
    for (const Case& c : {Case{1.0f, 50}, Case{0.5f, 25}, Case{0.1f, 5}, Case{0.0f, 0}}) {
        TestWorld world;
        auto* counter = world.CreateObject("c")->AddComponent<Counter>();
        world.StepFrames(1);  // Start
        // The frames counter is not cleared, so it ends at 1 + 60 = 61.
        counter->fixed = 0;
        world.time().SetTimeScale(c.scale);
        world.StepFrames(60);
        // A scale of 0.5 gives 0.5 / 0.02 = 25 steps. The tolerance of 1 allows for time left over
        // from the first frame.
        EXPECT_NEAR(counter->fixed, c.expectedFixedSteps, 1) << "scale " << c.scale;
        EXPECT_EQ(counter->frames, 61);
        if (c.expectedFixedSteps > 0) {
            EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);
        }
    }
}

TEST(Time, ClocksAndScaleRules) {
    TestWorld world;
    world.time().SetTimeScale(0.5f);
    world.StepFrames(60);
    EXPECT_NEAR(world.time().time(), 0.5, 1e-6);
    EXPECT_NEAR(world.time().unscaledTime(), 1.0, 1e-6);
    EXPECT_NEAR(world.time().audioTime(), 1.0, 1e-6) << "the audio clock is real time";
    EXPECT_EQ(world.time().frameCount(), 60);

    world.time().SetTimeScale(-1.0f, &world.log());
    // A refused scale leaves the earlier one in force.
    EXPECT_EQ(world.time().timeScale(), 0.5f);
    EXPECT_TRUE(world.Logged("refused"));

    // A long hitch is cut for game time, not for real time.
    world.time().SetTimeScale(1.0f);
    double before = world.time().time();
    world.Step(5.0f);
    EXPECT_NEAR(world.time().time() - before, world.time().maximumDeltaTime(), 1e-6);
}

TEST(Time, WallClockRunsWithFramesAndCanBeSet) {
    TestWorld world;
    auto start = world.clock().Now();
    world.StepSeconds(10.0);
    auto elapsed = std::chrono::duration<double>(world.clock().Now() - start).count();
    EXPECT_NEAR(elapsed, 10.0, 0.02);
    world.clock().SetFrozen(true);
    world.StepSeconds(5.0);
    // A frozen clock ignores the 5 seconds of frames but still takes Advance, so the total is 10 s
    // plus 12 h.
    world.clock().Advance(std::chrono::hours(12));
    elapsed = std::chrono::duration<double>(world.clock().Now() - start).count();
    EXPECT_NEAR(elapsed, 10.0 + 12 * 3600.0, 0.02);
}

TEST(Random, RangesAndSeeds) {
    engine::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8);
        seen.insert(v);
        float f = r.Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
        ASSERT_LE(glm::length(r.InsideUnitSphere()), 1.0001f);
    }
    EXPECT_EQ(seen.size(), 5u) << "every value of [min, max) turns up";
    // An empty or reversed range returns its first argument instead of failing.
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(4, 2), 4);

    engine::Random a(42), b(42), c(43);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.NextU32(), b.NextU32());
    EXPECT_NE(a.NextU32(), c.NextU32());
}
