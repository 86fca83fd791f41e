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
        EXPECT_GT(highest, 0.005f) << "the shots kicked the view";
        w.StepSeconds(2.0);
        const float off = std::acos(std::min(1.0f, glm::dot(ReticleDirection(w), onTarget)));
        EXPECT_LT(off, gun->AimSpread()) << "the view stays off the point it was held on";
    }
}

}  // namespace
