/*
 * Drives a built player through the touch controls and through direct calls, and checks movement,
 * stances, damage, slow motion, looking and zoom. A test taps, holds or pushes a named control,
 * steps the world and reads the flags and values on the movement, controller, input or camera
 * components. Holds and stick pushes last until they are changed, so a test that goes on in the
 * same world has to take them back itself. Hooks such as onFail and onUpdate are set to lambdas
 * that record when they are called.
 */
#include <gtest/gtest.h>

#include "ShooterTestScene.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/CameraControl.h"
#include "platform/shooter/FPSMovement.h"
#include "platform/shooter/InputControl.h"
#include "platform/shooter/MouseLook.h"
#include "platform/shooter/PlayerBuilder.h"
#include "platform/shooter/PlayerController.h"

namespace {

using shooter::FPSMovement;
using shooter::PlayerController;
namespace control = touch::control;

// GoogleTest makes a new fixture object for every test, so hit points, time scale and held
// controls never carry over from one test to the next.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = shooter::BuildPlayer(world, shooter::PlayerSpec{});
        controller = player->GetComponent<PlayerController>();
        movement = player->GetComponent<FPSMovement>();
        // Without these frames a test might begin before he is grounded, and the jump and stance
        // checks would start from the wrong state.
        world.StepFrames(5);  // settle on the ground
    }
    shooter_test::ShooterWorld world;
    engine::GameObject* player = nullptr;
    PlayerController* controller = nullptr;
    FPSMovement* movement = nullptr;
};

TEST_F(PlayerTest, BuildsTheNamedObjects) {
    EXPECT_EQ(player->name(), "FPS Player");
    EXPECT_TRUE(player->CompareTag("Player"));
    engine::GameObject* cam = world.Find("FPS Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->CompareTag("MainCamera"));
    EXPECT_NE(cam->GetComponent<shooter::MouseLook>(), nullptr);
    EXPECT_NE(cam->GetComponent<shooter::CameraControl>(), nullptr);
    engine::GameObject* weapons = world.Find("FPS Weapons");
    ASSERT_NE(weapons, nullptr);
    // As children of the camera, the weapons turn with it whenever it turns.
    EXPECT_EQ(weapons->transform().parent(), &cam->transform());
    EXPECT_TRUE(movement->grounded);
}

TEST_F(PlayerTest, WalkSprintCrouchAndProneSetTheirFlags) {
    struct Case {
        const char* name;
        const char* button;  // held during the walk, or nullptr
        const char* tap;     // tapped before the walk, or nullptr
        bool sprinting, crouched, prone;
        // The ranges do not overlap: prone ends at 1.2, crouch runs from 1.5 to 2.5, walk from 3.0
        // to 4.5 and sprint starts at 6.0. A pace taken for another therefore fails.
        float minSpeed, maxSpeed;
    };
    const Case cases[] = {
        {"walk", nullptr, nullptr, false, false, false, 3.0f, 4.5f},
        {"sprint", control::kSprint, nullptr, true, false, false, 6.0f, 7.5f},
        {"crouch", nullptr, control::kCrouch, false, true, false, 1.5f, 2.5f},
        {"prone", nullptr, shooter::InputControl::kProneControl, false, false, true, 0.5f, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own world and player, since a stance left over from one would spoil
        // the next; the fixture's player is not used here.
        shooter_test::ShooterWorld w;
        engine::GameObject* p = shooter::BuildPlayer(w, shooter::PlayerSpec{});
        auto* m = p->GetComponent<FPSMovement>();
        w.StepFrames(5);
        if (c.tap != nullptr) w.Tap(c.tap);
        w.StepSeconds(1.0);  // the eyes settle into the stance
        if (c.button != nullptr) w.Hold(c.button, true);
        w.Push(control::kMove, engine::Vec2{0.0f, 1.0f});
        // The walk is under way before the start is noted, so the distance covered in the next
        // second is the speed itself.
        w.StepFrames(2);
        float z0 = p->transform().position().z;
        w.StepSeconds(1.0);
        float speed = p->transform().position().z - z0;
        EXPECT_TRUE(m->moving);
        EXPECT_TRUE(m->grounded);
        EXPECT_EQ(m->sprintActive, c.sprinting);
        EXPECT_EQ(m->crouched, c.crouched);
        EXPECT_EQ(m->prone, c.prone);
        EXPECT_GT(speed, c.minSpeed);
        EXPECT_LT(speed, c.maxSpeed);
        w.Push(control::kMove, engine::Vec2{0.0f});
        w.StepFrames(3);
        EXPECT_FALSE(m->moving);
        // In the sprint case the button is still held, so standing still must be enough to end the
        // sprint.
        EXPECT_FALSE(m->sprintActive);
    }
}

TEST_F(PlayerTest, SprintForwardOnlyAndCancelOnReload) {
    world.Hold(control::kSprint, true);
    world.Push(control::kMove, engine::Vec2{1.0f, 0.0f});  // sideways
    world.StepFrames(5);
    EXPECT_TRUE(movement->moving);
    EXPECT_FALSE(movement->sprintActive);

    int reloads = 0;
    // Says yes to the first call only and counts them all. The count is still 1 after the tap, so
    // the frames before it must not have asked.
    movement->checkForReload = [&] { return ++reloads == 1; };
    world.Push(control::kMove, engine::Vec2{0.0f, 1.0f});
    world.StepFrames(5);
    EXPECT_TRUE(movement->sprintActive);
    world.Tap(control::kReload);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(movement->cancelSprint);
    EXPECT_FALSE(movement->sprintActive);
    // The sprint comes back only after the sprint input is let go and taken again.
    world.Hold(control::kSprint, false);
    world.StepFrames(1);
    EXPECT_FALSE(movement->cancelSprint);
    world.Hold(control::kSprint, true);
    world.StepFrames(2);
    EXPECT_TRUE(movement->sprintActive);
}

TEST_F(PlayerTest, JumpLeavesTheGroundAndLands) {
    world.Tap(control::kJump);
    EXPECT_TRUE(movement->jumping);
    EXPECT_FALSE(movement->grounded);
    float top = 0.0f;
    float fallen = 0.0f;
    // The limit of 120 frames ends the loop if he never lands, and the grounded check after it
    // then fails.
    for (int i = 0; i < 120 && !movement->grounded; ++i) {
        world.StepFrames(1);
        // The height is sampled once a frame and can miss the very top, which is one reason for
        // the tolerance of 0.25 below.
        top = std::max(top, player->transform().position().y);
        fallen = std::max(fallen, movement->fallDistance);
    }
    EXPECT_TRUE(movement->grounded);
    EXPECT_FALSE(movement->jumping);
    EXPECT_NEAR(top, movement->jumpHeight, 0.25f);
    EXPECT_GT(fallen, 0.5f);
    // The fall distance goes back to zero on landing, so its largest value had to be caught during
    // the flight.
    EXPECT_EQ(movement->fallDistance, 0.0f);
}

TEST_F(PlayerTest, StandingUpIsRefusedUnderALowCeiling) {
    // He crouches before the roof is put in, because its underside at 1.5 would cut into him
    // standing.
    world.Tap(control::kCrouch);
    ASSERT_TRUE(movement->crouched);
    // A roof 1.5 units up: room to crouch, not to stand.
    world.Wall(engine::Vec3{0.0f, 1.5f + 0.25f, 0.0f}, engine::Vec3{4.0f, 0.5f, 4.0f}, "Roof");
    // A second tap would normally stand him up, as the control is a toggle.
    world.Tap(control::kCrouch);
    EXPECT_TRUE(movement->crouched);
    // A jump must not get him out of the crouch under the roof either.
    world.Tap(control::kJump);
    EXPECT_TRUE(movement->crouched);
}

TEST_F(PlayerTest, FailHookRunsOnceThenHitsAreIgnored) {
    int fails = 0;
    controller->onFail = [&] {
        ++fails;
        // The hook must find the player already dead when it runs.
        EXPECT_TRUE(controller->dead());
    };
    controller->ApplyDamage(60.0f);
    EXPECT_EQ(fails, 0);
    EXPECT_FLOAT_EQ(controller->hitPoints, 40.0f);
    controller->ApplyDamage(39.5f, true);  // 0.5 left: below 1 counts as down
    EXPECT_EQ(fails, 1);
    controller->ApplyDamage(10.0f);
    // The hit of 10 has to be ignored altogether, or this would read -9.5.
    EXPECT_FLOAT_EQ(controller->hitPoints, 0.5f);
    EXPECT_EQ(fails, 1);
    // The kit's own death: the screen fades to black within two seconds.
    engine::GameObject* fade = world.Find("FPS Player HUD/Fade");
    ASSERT_NE(fade, nullptr);
    world.StepSeconds(2.1);
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_FLOAT_EQ(fade->GetComponent<engine::Image>()->color.a, 1.0f);
}

TEST_F(PlayerTest, HealthBarFollowsHitPointsAndUpdateHookRunsAfterIt) {
    engine::GameObject* health = world.CreateObject("HealthBar");
    // The controller is never handed the bar, which is made after the player was built. It has to
    // find it by itself, and the tag and the names are all that mark it.
    health->SetTag("health");
    engine::GameObject* red = world.CreateObject("red", &health->transform());
    red->AddComponent<engine::RectTransform>();
    auto* bar = red->AddComponent<engine::Image>();
    // A fill the bar does not take, so a hook that never ran would show.
    float seen = -1.0f;
    controller->onUpdate = [&] { seen = bar->fillAmount(); };
    controller->ApplyDamage(25.0f);
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.75f);
    // Had the hook run before the bar was refreshed, it would have seen the old fill and not 75 of
    // 100.
    EXPECT_FLOAT_EQ(seen, 0.75f);
}

TEST_F(PlayerTest, SlowMotionReturnsTheTimeScaleToOne) {
    controller->StartSlowMotion(0.5f, 0.2f);
    // The scale is read after 0.4 seconds, within the 0.5 asked for, and again after 1.4 in all,
    // when it must be back.
    world.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.2f);
    world.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_FALSE(controller->slowMotionActive());
}

TEST_F(PlayerTest, SlowMotionLeavesAScaleSetByOthersAlone) {
    controller->StartSlowMotion(0.5f, 0.2f);
    world.StepSeconds(0.3);
    // When the slow motion ends it must notice that the scale is no longer its own 0.2; writing 1
    // here would set a paused game running. It also has to end although scaled time stands still.
    world.time().SetTimeScale(0.0f);  // the game pauses
    world.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_FALSE(controller->slowMotionActive());
}

TEST_F(PlayerTest, LookSensitivityScalesThePadNotTheStick) {
    auto* input = player->GetComponent<shooter::InputControl>();
    struct Case {
        float sensitivity;
        engine::Vec2 pad, stick;
        // The pad's x times the sensitivity plus the stick's x. In the last case that is 3 * 2 + 1
        // = 7.
        float expectX;
    };
    const Case cases[] = {
        {0.5f, {10.0f, 0.0f}, {0.0f, 0.0f}, 5.0f},
        {0.0f, {10.0f, 0.0f}, {0.0f, 0.0f}, 1.0f},  // a never-set sensitivity counts as 0.1
        {2.0f, {0.0f, 0.0f}, {0.5f, 0.0f}, 0.5f},   // the stick is not scaled
        {2.0f, {3.0f, 0.0f}, {1.0f, 0.0f}, 7.0f},
    };
    for (const Case& c : cases) {
        input->lookSensitivity = [&c] { return c.sensitivity; };
        // The pad delta must be used up by the frame that reads it, or the 10 of one case would
        // leak into the next. The stick keeps its value, hence the push back to zero at the end of
        // the loop.
        world.controls->AddPadDelta(control::kLookPad, c.pad);
        world.Push(control::kLook, c.stick);
        world.StepFrames(1);
        // At the reference 60 frames a second one frame's stick push is the stick itself.
        EXPECT_NEAR(input->lookX, c.expectX, 1e-4f) << c.sensitivity;
        world.Push(control::kLook, engine::Vec2{0.0f});
    }
}

TEST_F(PlayerTest, GrenadeRequestCountsAsOnePress) {
    auto* input = player->GetComponent<shooter::InputControl>();
    bool request = true;
    // Hands out true once and false from then on, so asking for the request also clears it. Press
    // and hold must both last for that single frame.
    input->takeGrenadeRequest = [&] { return std::exchange(request, false); };
    world.StepFrames(1);
    EXPECT_TRUE(input->grenadePress);
    EXPECT_TRUE(input->grenadeHold);
    world.StepFrames(1);
    EXPECT_FALSE(input->grenadePress);
    EXPECT_FALSE(input->grenadeHold);
}

TEST_F(PlayerTest, MouseLookClampsPitchAndTurnsRecoilIntoView) {
    auto* look = world.Find("FPS Camera")->GetComponent<shooter::MouseLook>();
    // Far more than any pitch range, so only the clamp can decide where the view stops.
    world.controls->AddPadDelta(control::kLookPad, engine::Vec2{0.0f, 10000.0f});
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(look->rotationY, look->maximumY);

    look->SetView(90.0f, 0.0f);
    // The recoil is kept apart from rotationY, so it can die away without moving the pitch the
    // player chose.
    look->recoilY = 4.0f;
    // The recoil climbs the view, then the view settles back where the player holds it.
    auto viewPitch = [&] {
        engine::Vec3 view = world.Find("FPS Camera")->transform().forward();
        // The forward vector has length 1, so the arcsine of its y is the angle above the horizon.
        return std::asin(view.y) * engine::math::kRad2Deg;
    };
    float highest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        world.StepFrames(1);
        highest = std::max(highest, viewPitch());
    }
    // The recoil fades while the view is still climbing, so the peak may stay below the full 4
    // degrees.
    EXPECT_GT(highest, 2.0f);
    world.StepSeconds(3.0);
    EXPECT_NEAR(look->recoilY, 0.0f, 0.01f);
    EXPECT_NEAR(look->rotationY, 0.0f, 0.01f) << "the player's own pitch is untouched";
    EXPECT_NEAR(viewPitch(), 0.0f, 0.05f);
    // Yaw turns the whole player; pitch only the camera.
    EXPECT_NEAR(engine::math::EulerAngles(player->transform().rotation()).y, 90.0f, 0.01f);
}

TEST_F(PlayerTest, CameraKickEasesBackToRest) {
    engine::Transform& cam = world.Find("FPS Camera")->transform();
    world.StepFrames(1);
    // The kick is multiplied onto the camera's own local rotation, about 6.3 degrees in all, so
    // the easing has to work from whatever rotation it finds there.
    cam.SetLocalRotation(cam.localRotation() * engine::math::Euler(-6.0f, 2.0f, 0.0f));
    world.StepFrames(1);
    // More than 1 degree must be left after one frame: the camera eases back and does not snap.
    EXPECT_GT(engine::math::Angle(cam.localRotation(), engine::math::kIdentity), 1.0f);
    world.StepSeconds(1.5);
    EXPECT_LT(engine::math::Angle(cam.localRotation(), engine::math::kIdentity), 0.05f);
}

TEST_F(PlayerTest, ZoomTogglesAndNarrowsTheView) {
    auto* camera = world.Find("FPS Camera")->GetComponent<engine::Camera>();
    // Read before the zoom, as the width the view must return to.
    float wide = camera->fieldOfView;
    world.Tap(control::kZoom);
    // The flag changes with the tap, while the field of view takes time to follow.
    EXPECT_TRUE(controller->zoomed);
    world.StepSeconds(1.0);
    EXPECT_NEAR(camera->fieldOfView, controller->zoomFov, 0.1f);
    // Sprinting drops the zoom.
    world.Hold(control::kSprint, true);
    // The button alone does not start a sprint; he has to be moving forward as well.
    world.Push(control::kMove, engine::Vec2{0.0f, 1.0f});
    world.StepFrames(3);
    EXPECT_FALSE(controller->zoomed);
    world.StepSeconds(1.0);
    EXPECT_NEAR(camera->fieldOfView, wide, 0.1f);
}

}  // namespace
