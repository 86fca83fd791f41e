/*
 * Walks a built player through a stepped world and checks his footsteps: how many a pace gives,
 * how loud they are and which clip sounds on which ground. Input goes in through the named touch
 * controls, and the results are read from the Footsteps component as a running count and the
 * level, footing and clip of the last step. Each case has a world of its own, so the count starts
 * at zero, and a few frames run before any input so that the player has settled. Loops that wait
 * for something have a frame limit, so a step that never comes fails the test instead of hanging
 * it.
 */
#include <gtest/gtest.h>

#include "ShooterTestScene.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/shooter/FPSMovement.h"
#include "platform/shooter/Footsteps.h"
#include "platform/shooter/GroundSurface.h"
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
        // A range and not one number, because it depends on the point in the stride at which the
        // three seconds end whether one more step is counted. Two zeros demand silence.
        int fewest, most;  // footfalls in three seconds
        bool soft;
    };
    // In the same time a sprint gives more steps than a walk, and crouching gives fewer and softer
    // ones. The wall case pushes the stick just as the walk does, so the steps must follow the
    // ground covered and not the input.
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
        // The near face is at z = 0.5, so the player has next to no room to set off.
        if (c.wall) w.Wall(engine::Vec3{0.0f, 1.5f, 0.6f}, engine::Vec3{10.0f, 3.0f, 0.2f});
        engine::GameObject* p = shooter::BuildPlayer(w, shooter::PlayerSpec{});
        auto* steps = p->GetComponent<Footsteps>();
        ASSERT_NE(steps, nullptr);
        w.StepFrames(5);
        // Tapped before the one second wait, so that the change of stance is over when the count
        // begins.
        if (c.tap != nullptr) w.Tap(c.tap);
        w.StepSeconds(1.0);
        const int before = steps->steps();  // settling and crouching down are no steps
        EXPECT_EQ(before, 0);
        if (c.hold != nullptr) w.Hold(c.hold, true);
        w.Push(control::kMove, c.stick);
        w.StepSeconds(3.0);
        // EXPECT_EQ lets the test go on after a failure, so the subtraction keeps this count right
        // even if steps came too early.
        const int taken = steps->steps() - before;
        EXPECT_GE(taken, c.fewest);
        EXPECT_LE(taken, c.most);
        // A silent case has no last step whose level could be checked.
        if (taken > 0) {
            EXPECT_FLOAT_EQ(steps->lastLevel(), c.soft ? steps->softVolume : steps->volume);
            EXPECT_TRUE(steps->source->isPlaying());
        }
        // Stopping stops the steps.
        w.Push(control::kMove, engine::Vec2{0.0f});
        // Gives the walk three frames to come to a halt; from then on the count must not move.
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
    // The jump must already be under way when Tap returns, with no step call in between.
    ASSERT_FALSE(movement->grounded);
    for (int i = 0; i < 120 && !movement->grounded; ++i) {
        // Checked before each frame is stepped, so it covers only moments at which he is still in
        // the air.
        EXPECT_EQ(steps->steps(), 0);
        w.StepFrames(1);
    }
    // Leaves two frames for the landing to be heard. The stick was never pushed, so the one step
    // counted can only be the landing itself.
    w.StepFrames(2);
    EXPECT_EQ(steps->steps(), 1);
    EXPECT_FLOAT_EQ(steps->lastLevel(), steps->landingVolume);
}

// Each step sounds of what is under the feet at that step: the player walks off the hard
// ground onto a marked slab and the steps there are that surface's; unmarked ground and a
// surface with no clips of its own sound hard.
TEST(FootstepsTest, EachStepSoundsOfTheGroundUnderIt) {
    struct Row {
        const char* ground;
        bool marked;
        shooter::Footing footing;
        // When false, the row's own footing is left with an empty clip list, which forces the fall
        // back to the hard clip.
        bool clipsOfItsOwn;
        shooter::Footing heard;
    };
    const Row rows[] = {
        {"steel deck", true, shooter::Footing::Metal, true, shooter::Footing::Metal},
        {"boards", true, shooter::Footing::Wood, true, shooter::Footing::Wood},
        {"sand", true, shooter::Footing::Dirt, true, shooter::Footing::Dirt},
        {"grass", true, shooter::Footing::Grass, true, shooter::Footing::Grass},
        {"a plain slab", false, shooter::Footing::Hard, true, shooter::Footing::Hard},
        {"grass with no clips", true, shooter::Footing::Grass, false, shooter::Footing::Hard},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ground);
        shooter_test::ShooterWorld w;
        // A slab 5 cm high from 3 m ahead on: the first steps are on the plain ground.
        engine::GameObject* slab =
            w.Wall(engine::Vec3{0.0f, 0.025f, 13.0f}, engine::Vec3{20.0f, 0.05f, 20.0f}, "Slab");
        if (row.marked) slab->AddComponent<shooter::GroundSurface>()->footing = row.footing;
        engine::GameObject* p = shooter::BuildPlayer(w, shooter::PlayerSpec{});
        auto* steps = p->GetComponent<Footsteps>();
        ASSERT_NE(steps, nullptr);
        // One clip a footing, each told apart by its name.
        for (int f = 0; f < shooter::kFootings; ++f) {
            // Throws out whatever clips the list held. This has to come before the skip below, or
            // the row meant to have no clips would keep the old ones.
            steps->clips[f].clear();
            const auto footing = static_cast<shooter::Footing>(f);
            if (footing == row.footing && !row.clipsOfItsOwn) continue;
            steps->clips[f].push_back(
                engine::AudioClip::Create(std::string(shooter::FootingName(footing)), 1, 48000,
                                          std::vector<float>(480, 0.1f)));
        }
        w.StepFrames(5);
        // For every row he starts on the plain ground in front of the slab, whatever the slab is
        // made of.
        EXPECT_EQ(shooter::FootingName(steps->FootingUnder()), "hard");
        w.Push(control::kMove, engine::Vec2{0.0f, 1.0f});
        for (int i = 0; i < 600 && steps->steps() < 1; ++i)
            w.StepFrames(1);
        ASSERT_GE(steps->steps(), 1);
        EXPECT_EQ(shooter::FootingName(steps->lastFooting()), "hard") << "the first step";
        // The slab begins at z = 3, so at 5 he is well onto it.
        for (int i = 0; i < 600 && p->transform().position().z < 5.0f; ++i)
            w.StepFrames(1);
        const int onSlab = steps->steps();
        // Two more steps are awaited from here, so the last clip was surely picked on the slab and
        // not before its edge. The slab reaches to z = 23, which leaves room for them.
        for (int i = 0; i < 600 && steps->steps() < onSlab + 2; ++i)
            w.StepFrames(1);
        ASSERT_GE(steps->steps(), onSlab + 2);
        // What is underfoot and what is heard are checked apart, because they can differ: on grass
        // with no clips the footing is still grass while the clip is the hard one.
        EXPECT_EQ(shooter::FootingName(steps->FootingUnder()),
                  shooter::FootingName(row.marked ? row.footing : shooter::Footing::Hard));
        ASSERT_NE(steps->lastClip(), nullptr);
        EXPECT_EQ(steps->lastClip()->name(), shooter::FootingName(row.heard));
    }
}

}  // namespace
