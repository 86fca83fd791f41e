#include <gtest/gtest.h>

#include "ShooterTestScene.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/shooter/FPSMovement.h"
#include "platform/shooter/Footsteps.h"
#include "platform/shooter/InputControl.h"
#include "platform/shooter/PlayerBuilder.h"

namespace {

namespace control = touch::control;
using shooter::Footsteps;

TEST(FootstepsTest, TheStepsFollowThePace) {
    struct Case {
        const char* gait;
        const char* hold;  // held while walking, or nullptr
        const char* tap;   // tapped before setting off, or nullptr
        engine::Vec2 stick;
        bool wall;         // a wall just ahead
        int fewest, most;  // footfalls in three seconds
        bool soft;
    };
    const Case cases[] = {
        {"standing", nullptr, nullptr, {0.0f, 0.0f}, false, 0, 0, false},
        {"walk", nullptr, nullptr, {0.0f, 1.0f}, false, 6, 7, false},
        {"walk sideways", nullptr, nullptr, {1.0f, 0.0f}, false, 6, 7, false},
        {"sprint", control::kSprint, nullptr, {0.0f, 1.0f}, false, 8, 9, false},
        {"crouched", nullptr, control::kCrouch, {0.0f, 1.0f}, false, 5, 6, true},
        {"into a wall", nullptr, nullptr, {0.0f, 1.0f}, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gait);
        shooter_test::ShooterWorld w;
        if (c.wall) w.Wall(engine::Vec3{0.0f, 1.5f, 0.6f}, engine::Vec3{10.0f, 3.0f, 0.2f});
        engine::GameObject* p = shooter::BuildPlayer(w, shooter::PlayerSpec{});
        auto* steps = p->GetComponent<Footsteps>();
        ASSERT_NE(steps, nullptr);
        w.StepFrames(5);
        if (c.tap != nullptr) w.Tap(c.tap);
        w.StepSeconds(1.0);
        const int before = steps->steps();  // settling and crouching down are no steps
        EXPECT_EQ(before, 0);
        if (c.hold != nullptr) w.Hold(c.hold, true);
        w.Push(control::kMove, c.stick);
        w.StepSeconds(3.0);
        const int taken = steps->steps() - before;
        EXPECT_GE(taken, c.fewest);
        EXPECT_LE(taken, c.most);
        if (taken > 0) {
            EXPECT_FLOAT_EQ(steps->lastLevel(), c.soft ? steps->softVolume : steps->volume);
            EXPECT_TRUE(steps->source->isPlaying());
        }
        // Stopping stops the steps.
        w.Push(control::kMove, engine::Vec2{0.0f});
        w.StepFrames(3);
        const int stopped = steps->steps();
        w.StepSeconds(1.0);
        EXPECT_EQ(steps->steps(), stopped);
    }
}

TEST(FootstepsTest, AJumpIsSilentInTheAirAndLandsWithOneStep) {
    shooter_test::ShooterWorld w;
    engine::GameObject* p = shooter::BuildPlayer(w, shooter::PlayerSpec{});
    auto* steps = p->GetComponent<Footsteps>();
    auto* movement = p->GetComponent<shooter::FPSMovement>();
    w.StepFrames(5);
    w.Tap(control::kJump);
    ASSERT_FALSE(movement->grounded);
    for (int i = 0; i < 120 && !movement->grounded; ++i) {
        EXPECT_EQ(steps->steps(), 0);
        w.StepFrames(1);
    }
    w.StepFrames(2);
    EXPECT_EQ(steps->steps(), 1);
    EXPECT_FLOAT_EQ(steps->lastLevel(), steps->landingVolume);
}

}  // namespace
