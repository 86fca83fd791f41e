/*
 * Drives guns in a WeaponWorld by button presses, direct calls and simulated time, and checks how
 * rounds move from reserve to magazine, how shots kick, flash and eject cases, and how the model
 * returns to its pose. Several tests overwrite the gun's tuning and counters before acting, so
 * their expected numbers do not depend on the shipped table. Waits are built from the gun's own
 * times plus a small margin. The world normally settles for 2.2 seconds first, because a reload
 * pressed in the first two seconds is ignored.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "WeaponScene.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/WeaponAiming.h"

namespace {

using weapons::WeaponBehavior;
using weapons_test::WeaponWorld;

TEST(WeaponReload, TheReloadTakesOnlyTheMissingBulletsFromTheReserve) {
    struct Case {
        int magazine, left, reserve;
        int leftAfter, reserveAfter;
    };
    // The rounds moved are the missing ones, capped by the reserve: 30 - 12 = 18 leaves 100 - 18 =
    // 82; with 10 in reserve all 10 go in, giving 22 and 0; an empty magazine takes exactly the
    // last 30.
    const Case cases[] = {{30, 12, 100, 30, 82}, {30, 12, 10, 22, 0}, {30, 0, 30, 30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " left, reserve " + std::to_string(c.reserve));
        WeaponWorld w;
        WeaponBehavior* gun = w.Drawn();
        gun->tuning.bulletsPerClip = c.magazine;
        gun->bulletsLeft = c.left;
        gun->tuning.ammo = c.reserve;
        w.Tap("Reload");
        EXPECT_TRUE(gun->reloading());
        w.StepSeconds(gun->tuning.reloadTime + 0.1);
        EXPECT_FALSE(gun->reloading());
        EXPECT_EQ(gun->bulletsLeft, c.leftAfter);
        EXPECT_EQ(gun->tuning.ammo, c.reserveAfter);
    }
}

TEST(WeaponReload, NoReloadStartsInTheFirstTwoSecondsAndNoneIsQueued) {
    // The false skips the world's settling, so the first press lands about half a second in,
    // inside the guard.
    WeaponWorld w(1, 6, false);
    w.StepSeconds(0.5);
    WeaponBehavior* gun = w.Drawn();
    gun->bulletsLeft = 12;
    int reserve = gun->tuning.ammo;
    w.Tap("Reload");
    // Runs well past the end of the guard, so a press that had been remembered would have had time
    // to act. The next press must then work, which shows that the guard lifts.
    w.StepSeconds(3.0);
    EXPECT_EQ(gun->bulletsLeft, 12);
    EXPECT_EQ(gun->tuning.ammo, reserve);
    w.Tap("Reload");
    w.StepSeconds(gun->tuning.reloadTime + 0.1);
    EXPECT_EQ(gun->bulletsLeft, gun->tuning.bulletsPerClip);
}

TEST(WeaponReload, SprintingCutsAReloadShortCompletingItPastHalfTime) {
    struct Case {
        double before;
        bool completes;
    };
    // Half of the 1.75 s reload is 0.875 s: a sprint at 1.0 s falls past it and fills the
    // magazine, one at 0.5 s falls short and leaves both counts alone.
    for (const Case& c : {Case{1.0, true}, Case{0.5, false}}) {
        SCOPED_TRACE(c.before);
        WeaponWorld w;
        WeaponBehavior* gun = w.Drawn();
        gun->tuning.reloadTime = 1.75f;
        gun->bulletsLeft = 5;
        gun->tuning.ammo = 100;
        w.Tap("Reload");
        ASSERT_TRUE(gun->reloading());
        // Tap has already run two frames since the press, so they come off the wait and the sprint
        // begins c.before seconds into the reload.
        w.StepSeconds(c.before - 2 * w.frameTime());
        w.Hold("Sprint", true);
        w.controls->SetStick("Move", 1, engine::Vec2{0.0f, 1.0f});
        w.StepFrames(3);
        EXPECT_FALSE(gun->reloading());
        EXPECT_FALSE(gun->canShoot);  // lowered into the sprint pose
        if (c.completes) {
            EXPECT_EQ(gun->bulletsLeft, gun->tuning.bulletsPerClip);
            EXPECT_EQ(gun->tuning.ammo, 100 - (gun->tuning.bulletsPerClip - 5));
            EXPECT_TRUE(gun->sprintReloadState);
        } else {
            EXPECT_EQ(gun->bulletsLeft, 5);
            EXPECT_EQ(gun->tuning.ammo, 100);
            // A negative speed plays the reload clip backwards, so the hands undo the motion from
            // where it was cut.
            EXPECT_LT(gun->weaponAnimation->GetState("Reload")->speed(), 0.0f);
        }
        w.StepSeconds(2.0);  // the cut reload does not finish on its own later
        EXPECT_EQ(gun->bulletsLeft, c.completes ? gun->tuning.bulletsPerClip : 5);
    }
}

TEST(WeaponReload, ASingleRoundSniperReloadsAfterEveryShot) {
    WeaponWorld w;
    WeaponBehavior* sniper = w.Draw(w.arsenal.secondaryIndex);
    ASSERT_EQ(sniper->gameObject().name(), "AS50");
    sniper->tuning.bulletsPerClip = 1;
    sniper->bulletsLeft = 1;
    sniper->tuning.ammo = 3;
    // One frame of fire is one shot. The Reload button is never touched, so the reload seen after
    // the fire interval was started by the gun itself, and it costs one round of the three in
    // reserve.
    w.Hold("Fire", true);
    w.StepFrames(1);
    w.Hold("Fire", false);
    EXPECT_EQ(sniper->bulletsLeft, 0);
    w.StepSeconds(sniper->tuning.fireRate + 0.1);
    EXPECT_TRUE(sniper->reloading());
    w.StepSeconds(sniper->tuning.reloadTime + 0.1);
    EXPECT_EQ(sniper->bulletsLeft, 1);
    EXPECT_EQ(sniper->tuning.ammo, 2);
}

TEST(WeaponReload, AnEmptyGunWithoutReserveClicksOncePerPress) {
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    gun->bulletsLeft = 0;
    gun->tuning.ammo = 0;
    int clicks = 0;
    for (int press = 0; press < 2; ++press) {
        w.Hold("Fire", true);
        for (int f = 0; f < 10; ++f) {
            // Counts the falling edge of cantFireState, read before and after each frame. Held for
            // ten frames, a press must give one edge; the frame with the button released lets the
            // gun arm again, so two presses give two.
            bool could = gun->cantFireState;
            w.StepFrames(1);
            clicks += could && !gun->cantFireState;
        }
        w.Hold("Fire", false);
        w.StepFrames(1);
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(gun->reloading());
}

TEST(WeaponRecoil, TheKickGrowsWhenNotZoomedAndMoreWhenCrouchedAndMoving) {
    struct Case {
        bool zoomed, crouched;
        float moving;
        float low, high;
    };
    // With kickUp at 2 the zoomed kick lies between 3 and 4. Without zoom the bounds grow by 1.75,
    // to 5.25 and 7, and crouching alone adds nothing; crouched and moving they grow by 2.75, to
    // 8.25 and 11.
    const Case cases[] = {{true, false, 0.0f, 1.5f, 2.0f},
                          {false, false, 0.0f, 2.625f, 3.5f},
                          {false, true, 0.0f, 2.625f, 3.5f},
                          {false, true, 1.0f, 4.125f, 5.5f}};
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    gun->tuning.kickUp = 2.0f;
    gun->tuning.kickSide = 1.0f;
    // The cases share one gun, so each sets every stance and movement input anew. No frame is
    // stepped between setting them and kicking, so the world's own updates cannot overwrite them.
    for (const Case& c : cases) {
        w.pc->zoomed = c.zoomed;
        w.pc->movement->crouched = c.crouched;
        w.pc->movement->prone = false;
        gun->horizontal = 0.0f;
        gun->vertical = c.moving;
        float lo = 1e9f, hi = -1e9f, side = 0.0f;
        // Enough draws to come within 0.1 of both ends of the range. If they are spread evenly,
        // even the widest range, 2.75 across, puts about 11 of 300 in each end margin.
        for (int i = 0; i < 300; ++i) {
            gun->WeaponKick();
            lo = std::min(lo, gun->lastKick.x);
            hi = std::max(hi, gun->lastKick.x);
            side = std::max(side, std::abs(gun->lastKick.y));
        }
        SCOPED_TRACE(std::to_string(c.low));
        EXPECT_GE(lo, c.low * 2.0f - 1e-4f);
        EXPECT_LE(hi, c.high * 2.0f + 1e-4f);
        EXPECT_LT(lo, c.low * 2.0f + 0.1f);
        EXPECT_GT(hi, c.high * 2.0f - 0.1f);
        EXPECT_LE(side, 2.0f * gun->kickSideAmt + 1e-4f);
    }
}

TEST(WeaponRecoil, AShotKicksTheCameraClimbsTheAimAndFlashesTheMuzzle) {
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    ASSERT_TRUE(gun->tuning.useViewClimb);
    engine::Quat before = gun->mainCamera->transform().localRotation();
    float climb = w.pc->mouseLook->recoilY;
    // Fire is called directly and its effects are checked before another frame runs, while the
    // flash and its light are still at full strength.
    gun->Fire();
    EXPECT_GT(engine::math::Angle(before, gun->mainCamera->transform().localRotation()), 0.01f);
    EXPECT_GT(w.pc->mouseLook->recoilY, climb);
    ASSERT_TRUE(gun->muzzleRendererComponent);
    EXPECT_TRUE(gun->muzzleRendererComponent->enabled());
    EXPECT_FLOAT_EQ(gun->muzzleLightComponent->intensity, 8.0f);
    EXPECT_GE(gun->muzzleFlashColor.a, 0.4f);
    EXPECT_NE(w.Find("Shell"), nullptr);
    // An automatic weapon's flash is gone within a tenth of a second; its light soon after.
    w.StepSeconds(0.1);
    EXPECT_FALSE(gun->muzzleRendererComponent->enabled());
    w.StepSeconds(0.2);
    EXPECT_FALSE(gun->muzzleLightComponent->enabled());
}

// A spent case is the size of a cartridge case, whatever the weapon's case scale, and stays so
// each time the pool hands the same case out again.
TEST(WeaponRecoil, SpentCasesAreCartridgeSized) {
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    ASSERT_TRUE(gun->tuning.spawnShell);
    for (int shot = 0; shot < 30; ++shot) {
        gun->Fire();
        // Waits out both the fire interval and the ejection delay, so each shot's case is out
        // before the next shot.
        w.StepSeconds(gun->tuning.fireRate + gun->tuning.shellEjectDelay + 0.02);
    }
    int seen = 0;
    for (engine::MeshRenderer* r : w.FindObjectsOfType<engine::MeshRenderer>()) {
        const engine::Transform* up = r->transform().parent();
        // The renderer may sit on the case object itself or on a child directly under it.
        const bool ofCase = r->gameObject().name() == "Shell" ||
                            (up != nullptr && up->gameObject().name() == "Shell");
        if (!ofCase || !r->gameObject().activeInHierarchy()) continue;
        ++seen;
        // The world scale includes the parent's, so a wrong scale on either object shows up here.
        const engine::Vec3 size = r->transform().lossyScale();
        EXPECT_LT(std::max({size.x, size.y, size.z}), 0.05f) << "a case a player could stand on";
        EXPECT_GT(std::min({size.x, size.y, size.z}), 0.005f);
    }
    // Without a case in view the size checks above would pass without testing anything.
    EXPECT_GT(seen, 0);
}

TEST(WeaponRecoil, SingleShotFlashesFadeSlowerThanAutomaticOnes) {
    WeaponWorld w;
    EXPECT_FLOAT_EQ(w.Drawn()->muzzleFlashReduction, 6.5f);
    WeaponBehavior* sniper = w.Draw(w.arsenal.secondaryIndex);
    EXPECT_FLOAT_EQ(sniper->muzzleFlashReduction, 3.5f);
    sniper->Fire();
    // The same tenth of a second after which the automatic gun's flash is already out.
    w.StepSeconds(0.1);
    EXPECT_TRUE(sniper->muzzleRendererComponent->enabled());
}

}  // namespace

// A reload turns and dips the gun and brings it back: after any number of reloads it is held
// as it was before the first, and on the way it never turns further than the reload's own
// motion, on a fast device and on one whose frames are long.
TEST(WeaponReload, TheGunComesBackToItsPoseAfterEveryReloadAtAnyFrameRate) {
    const float frameTimes[] = {1.0f / 60.0f, 1.0f / 10.0f, 1.0f / 3.0f};
    for (float frameTime : frameTimes) {
        SCOPED_TRACE("frames of " + std::to_string(frameTime) + " s");
        WeaponWorld w(1, 6, true, frameTime);
        WeaponBehavior* sniper = w.Draw(w.arsenal.secondaryIndex);
        ASSERT_NE(sniper, nullptr);
        ASSERT_TRUE(sniper->weaponMesh);
        engine::Transform& model = sniper->weaponMesh->transform();
        // Taken after Draw has waited out the selection sequence, so the gun is at rest in the
        // hand.
        const engine::Quat rest = model.localRotation();
        auto turned = [&] {
            // The inverse of the rest pose times the current one is the turn away from rest.
            // Normalizing keeps rounding from pushing w outside the range the angle is computed
            // from.
            return glm::degrees(
                glm::angle(glm::normalize(glm::inverse(rest) * model.localRotation())));
        };
        float widest = 0.0f;
        // Repeated so that a small turn left over from each reload would add up and show.
        for (int reload = 0; reload < 4; ++reload) {
            // With a magazine of one, the single shot below empties it and the reload starts on
            // its own.
            sniper->tuning.bulletsPerClip = 1;
            sniper->bulletsLeft = 1;
            w.Tap("Zoom");
            w.StepSeconds(1.0);
            w.Hold("Fire", true);
            w.StepFrames(1);
            w.Hold("Fire", false);
            bool reloaded = false;
            // Steps frame by frame, because the reload starts and ends inside these four seconds:
            // the flag has to be latched and the widest turn sampled on every frame.
            for (double t = 0.0; t < 4.0; t += frameTime) {
                w.StepFrames(1);
                reloaded = reloaded || sniper->reloading();
                widest = std::max(widest, turned());
            }
            // The pose checks mean something only if a reload really ran and finished.
            ASSERT_TRUE(reloaded);
            ASSERT_FALSE(sniper->reloading());
        }
        EXPECT_LT(turned(), 0.5f) << "the gun is left turned away";
        EXPECT_LT(widest, 45.0f) << "the gun swings past the reload's own turn";
    }
}
