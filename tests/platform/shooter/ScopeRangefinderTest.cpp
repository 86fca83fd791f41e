/*
 * Aims an eye object around a small physics world and checks what the rangefinder writes on its
 * label. The finder sits on the scope object with the label on a child, while the eye is a
 * separate object, so the view can turn even when the scope is inactive. Each change is followed
 * by a stepped frame, since the finder refreshes its text and colour only as frames run.
 */
#include <gtest/gtest.h>

#include "ShooterTestScene.h"
#include "platform/engine/ui/Label.h"
#include "platform/shooter/ScopeRangefinder.h"

namespace {

using shooter::ScopeRangefinder;

TEST(ScopeRangefinderTest, ReadsTheRangeToWhatTheReticleIsOn) {
    struct Case {
        const char* what;
        float wallAt;  // metres ahead along +Z, or 0 for nothing there
        int layer;
        float pitch;  // degrees down
        const char* reading;
        bool onTarget;
    };
    // 136.4 reads 136 and 42.6 reads 43, so the two rows together pin rounding to the nearest
    // metre; cutting off the fraction would give 42.
    const Case cases[] = {
        {"a wall", 136.4f, shooter::layers::kWorld, 0.0f, "136 m", false},
        {"an enemy", 42.6f, shooter::layers::kEnemy, 0.0f, "43 m", true},
        {"open sky", 0.0f, shooter::layers::kWorld, -20.0f, "--- m", false},
        {"beyond reach", 1500.0f, shooter::layers::kWorld, 0.0f, "--- m", false},
        // Looking down from 10 m at 30 degrees meets the ground 20 m away.
        {"the ground", 0.0f, shooter::layers::kWorld, 30.0f, "20 m", false},
        // Triggers and what shots pass through are not read.
        {"a trigger", 10.0f, shooter::layers::kIgnoreRaycast, 0.0f, "--- m", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world per case keeps an earlier wall out of the next reading.
        shooter_test::ShooterWorld w;
        // The wall's near face is wallAt from the eye.
        if (c.wallAt > 0.0f)
            w.Wall(engine::Vec3{0.0f, 10.0f, c.wallAt + 1.0f}, engine::Vec3{40.0f, 40.0f, 2.0f})
                ->SetLayer(c.layer);
        engine::GameObject* eye = w.CreateObject("Eye");
        eye->transform().SetPositionAndRotation(engine::Vec3{0.0f, 10.0f, 0.0f},
                                                engine::math::Euler(c.pitch, 0.0f, 0.0f));
        engine::GameObject* scope = w.CreateObject("Scope");
        auto* label = w.CreateObject("Range", &scope->transform())->AddComponent<engine::Label>();
        auto* finder = scope->AddComponent<ScopeRangefinder>();
        finder->eye = eye;
        finder->readout = label;
        finder->mask = shooter::layers::kPlayerShots;
        finder->targetLayer = shooter::layers::kEnemy;
        w.StepFrames(1);
        EXPECT_EQ(label->text, c.reading);
        EXPECT_EQ(finder->onTarget(), c.onTarget);
        EXPECT_EQ(label->color, c.onTarget ? finder->targetColor : finder->color);
    }
}

TEST(ScopeRangefinderTest, FollowsTheViewEveryFrameAndRestsWhileTheScopeIsDown) {
    shooter_test::ShooterWorld w;
    // The near face is at z = 51 - 1 = 50, which is 30 m from the eye at z = 20. The right-hand
    // wall's face is at x = 50, so the two readings differ and tell which wall was hit.
    w.Wall(engine::Vec3{0.0f, 10.0f, 51.0f}, engine::Vec3{40.0f, 40.0f, 2.0f});
    w.Wall(engine::Vec3{51.0f, 10.0f, 20.0f}, engine::Vec3{2.0f, 40.0f, 40.0f});  // to the right
    engine::GameObject* eye = w.CreateObject("Eye");
    eye->transform().SetPosition(engine::Vec3{0.0f, 10.0f, 20.0f});
    engine::GameObject* scope = w.CreateObject("Scope");
    auto* label = w.CreateObject("Range", &scope->transform())->AddComponent<engine::Label>();
    auto* finder = scope->AddComponent<ScopeRangefinder>();
    // Mask and target layer keep their defaults here, so the readings rely on the default mask
    // covering the world layer.
    finder->eye = eye;
    finder->readout = label;
    w.StepFrames(1);
    EXPECT_EQ(label->text, "30 m");
    eye->transform().SetRotation(engine::math::Euler(0.0f, 90.0f, 0.0f));
    w.StepFrames(1);
    EXPECT_EQ(label->text, "50 m");
    // The scope put away: no reading is taken, the last one stays for when it comes back.
    scope->SetActive(false);
    // Facing the first wall again would give 30 m, so a label still at 50 m shows that no reading
    // was taken.
    eye->transform().SetRotation(engine::math::Euler(0.0f, 0.0f, 0.0f));
    w.StepFrames(1);
    EXPECT_EQ(label->text, "50 m");
    scope->SetActive(true);
    w.StepFrames(1);
    EXPECT_EQ(label->text, "30 m");
}

}  // namespace
