// Where a round goes: along the line the reticle shows at the moment the trigger fires, the
// kick coming after it; and the view that the kick and the climb turned comes back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "WeaponScene.h"
#include "platform/engine/render/Camera.h"

namespace {

using weapons::WeaponBehavior;
using weapons_test::WeaponWorld;

enum class Stance { Standing, Crouched, Zoomed };

const char* Name(Stance s) {
    return s == Stance::Standing ? "standing" : s == Stance::Crouched ? "crouched" : "zoomed";
}

void Take(WeaponWorld& w, Stance stance) {
    if (stance == Stance::Crouched) {
        ASSERT_TRUE(w.pc->movement->SetCrouched(true));
        w.StepSeconds(1.0);  // the eyes come down to the crouched height
    }
    if (stance == Stance::Zoomed) {
        w.pc->zoomed = true;
        w.StepSeconds(0.5);
    }
}

// The screen's centre: where the reticle is.
engine::Vec3 ReticleDirection(WeaponWorld& w) {
    return engine::Camera::main(w)->transform().forward();
}

// A round fired with the reticle on a point strikes within the weapon's spread of it, at every
// distance the game's maps offer and in every stance, for a rifle and a sniper rifle.
TEST(WeaponAim, TheRoundGoesWhereTheReticleWasWhenTheTriggerFired) {
    for (int secondaryFirst : {0, 1}) {
        for (float distance : {10.0f, 46.0f, 100.0f, 200.0f}) {
            for (Stance stance : {Stance::Standing, Stance::Crouched, Stance::Zoomed}) {
                SCOPED_TRACE(std::string(secondaryFirst ? "sniper rifle" : "rifle") + " at " +
                             std::to_string(int(distance)) + " m, " + Name(stance));
                WeaponWorld w;
                WeaponBehavior* gun = secondaryFirst ? w.Draw(w.arsenal.secondaryIndex) : w.Drawn();
                ASSERT_NE(gun, nullptr);
                gun->tuning.range = 400.0f;
                Take(w, stance);
                const engine::Vec3 eye = engine::Camera::main(w)->transform().position();
                const engine::Vec3 aim{0.0f, eye.y, distance};
                w.LookAt(aim);
                w.StepFrames(1);
                ASSERT_LT(glm::length(ReticleDirection(w) - glm::normalize(aim - eye)), 1e-4f);
                // A crate exactly as large as the spray can reach at that distance.
                const float reach = distance * gun->SprayGrowth() * gun->AimSpread();
                shooter::Breakable* crate =
                    w.Crate(aim, engine::Vec3{2.0f * reach + 0.02f, 2.0f * reach + 0.02f, 0.2f});
                w.StepFrames(1);
                const int before = gun->shotsFired();
                w.Tap("Fire");
                ASSERT_EQ(gun->shotsFired(), before + 1);
                EXPECT_LT(crate->hitPoints, 1000.0f) << "the round missed the reticle's point";
            }
        }
    }
}

// A string of shots climbs the view, and the view settles back on the point it was held on.
TEST(WeaponAim, TheKickAndTheClimbRecoverAfterAString) {
    struct Case {
        const char* name;
        bool sniper;
        int shots;
    };
    const Case cases[] = {{"five sniper shots", true, 5}, {"a rifle's string of ten", false, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponWorld w;
        WeaponBehavior* gun = c.sniper ? w.Draw(w.arsenal.secondaryIndex) : w.Drawn();
        ASSERT_NE(gun, nullptr);
        if (c.sniper) Take(w, Stance::Zoomed);
        const engine::Vec3 eye = engine::Camera::main(w)->transform().position();
        const engine::Vec3 aim{0.0f, eye.y, 46.0f};
        w.LookAt(aim);
        w.StepFrames(1);
        const engine::Vec3 onTarget = glm::normalize(aim - eye);
        float highest = 0.0f;
        w.Hold("Fire", true);
        for (double t = 0.0; gun->shotsFired() < c.shots && t < 30.0; t += w.frameTime()) {
            w.StepFrames(1);
            highest = std::max(highest, ReticleDirection(w).y - onTarget.y);
            if (c.sniper) {  // one press a shot
                w.Hold("Fire", false);
                w.StepFrames(1);
                w.Hold("Fire", true);
            }
        }
        w.Hold("Fire", false);
        ASSERT_EQ(gun->shotsFired(), c.shots);
        // The climb measured on screen: as a share of the view's half height, so that a
        // scope's magnified picture counts as what the player sees through it.
        const float halfView = engine::Camera::main(w)->fieldOfView * 0.5f * engine::math::kDeg2Rad;
        EXPECT_GT(std::asin(std::min(1.0f, highest)) / halfView, 0.02f)
            << "the shots kicked the view";
        w.StepSeconds(2.0);
        const float off = std::acos(std::min(1.0f, glm::dot(ReticleDirection(w), onTarget)));
        EXPECT_LT(off, gun->AimSpread()) << "the view stays off the point it was held on";
    }
}

// Through a sniper's scope the kick of a shot moves the picture as far across the screen as it
// would unzoomed, not seven times as far: the target stays well inside the lens and the player
// sees his hit, while the kick still shows. Every shipped sniper rifle, at its own zoom. (The
// lens's rim is at 0.94 of the half view; unscaled, the kicks reached 0.49 to 0.73 of it.)
TEST(WeaponAim, AScopedShotKeepsTheTargetInTheLens) {
    for (int sniper = 6; sniper <= 10; ++sniper) {
        SCOPED_TRACE("weapon " + std::to_string(sniper));
        WeaponWorld w(1, sniper);
        WeaponBehavior* gun = w.Draw(w.arsenal.secondaryIndex);
        ASSERT_NE(gun, nullptr);
        Take(w, Stance::Zoomed);
        const engine::Camera* camera = engine::Camera::main(w);
        const float halfView = camera->fieldOfView * 0.5f;  // degrees from the middle to the top
        ASSERT_LT(camera->fieldOfView, 10.0f) << "not zoomed to a sniper's scope";
        const engine::Vec3 eye = camera->transform().position();
        const engine::Vec3 aim{0.0f, eye.y, 150.0f};
        w.LookAt(aim);
        w.StepFrames(1);
        const engine::Vec3 onTarget = glm::normalize(aim - eye);
        const int before = gun->shotsFired();
        w.Hold("Fire", true);
        w.StepFrames(1);
        w.Hold("Fire", false);
        ASSERT_EQ(gun->shotsFired(), before + 1);
        float furthest = 0.0f;
        for (double t = 0.0; t < 0.8; t += w.frameTime()) {
            w.StepFrames(1);
            const float off = engine::math::kRad2Deg *
                              std::acos(std::min(1.0f, glm::dot(ReticleDirection(w), onTarget)));
            furthest = std::max(furthest, off);
        }
        EXPECT_LT(furthest, 0.3f * halfView) << "the kick threw the target towards the lens's rim";
        EXPECT_GT(furthest, 0.05f * halfView) << "the shot did not kick the view at all";
    }
}

}  // namespace
