/*
 * Drives a weapon through simulated frames and checks its fire modes, sprint recovery, shot
 * counting, sound pitch, sway, shading and lamp. Each test builds its own world, takes the drawn
 * gun from it, adjusts its tuning, then alternates between setting held inputs and stepping time.
 * Results are read straight from the gun's public state, so a check made before the needed step
 * would see the old values. Nothing carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include "WeaponScene.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"

namespace {

using weapons::WeaponBehavior;
using weapons_test::WeaponWorld;

// Semi-auto wins when both flags are set, and auto is simply neither flag.
const char* ModeOf(const WeaponBehavior& gun) {
    return gun.tuning.semiAuto ? "single" : gun.tuning.burstFire ? "burst" : "auto";
}

TEST(WeaponState, TheFireModeCyclesOneStepPerPress) {
    struct Case {
        bool burstAndAuto;
        std::vector<std::string> cycle;
    };
    // The first entry is the mode set by hand below; entry i is the mode expected after press i,
    // so {"single", "auto", "single"} stands for two presses.
    const Case cases[] = {{false, {"single", "auto", "single"}},
                          {true, {"single", "burst", "auto", "single"}}};
    for (const Case& c : cases) {
        WeaponWorld w;
        WeaponBehavior* gun = w.Drawn();
        gun->tuning.fireModeSelectable = true;
        gun->tuning.burstAndAuto = c.burstAndAuto;
        gun->tuning.semiAuto = true;
        gun->tuning.burstFire = false;
        for (std::size_t i = 1; i < c.cycle.size(); ++i) {
            // Held for many frames, the input switches once.
            w.Hold("FireMode", true);
            w.StepFrames(10);
            w.Hold("FireMode", false);
            // The frame with the input up is what makes the next hold count as a new press.
            w.StepFrames(1);
            EXPECT_EQ(ModeOf(*gun), c.cycle[i]) << "press " << i;
        }
    }
    // A weapon without selectable modes keeps its mode.
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    gun->tuning.fireModeSelectable = false;
    gun->tuning.semiAuto = false;
    w.Tap("FireMode");
    // Both sides are C strings here, so EXPECT_EQ would compare pointers rather than text.
    EXPECT_STREQ(ModeOf(*gun), "auto");
}

TEST(WeaponState, SprintingLowersTheGunAndTheFirstShotWaitsForTheRecovery) {
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    w.Hold("Sprint", true);
    w.controls->SetStick("Move", 1, engine::Vec2{0.0f, 1.0f});
    w.StepSeconds(0.5);
    EXPECT_FALSE(gun->canShoot);
    int bullets = gun->bulletsLeft;
    // Called directly, without the input, to show that Fire itself refuses while canShoot is
    // false.
    gun->Fire();
    EXPECT_EQ(gun->bulletsLeft, bullets);
    w.Hold("Sprint", false);
    w.controls->SetStick("Move", 1, engine::Vec2{0.0f, 0.0f});
    w.StepFrames(1);
    EXPECT_TRUE(gun->canShoot);
    float stopped = gun->recoveryTime;
    w.Hold("Fire", true);
    // The two-second limit keeps a gun that never fires from hanging the test.
    while (gun->bulletsLeft == bullets && w.time().time() < stopped + 2.0)
        w.StepFrames(1);
    w.Hold("Fire", false);
    float firstShot = gun->shootStartTime;
    EXPECT_GT(firstShot, stopped + gun->recoveryTimeAmt);
    // The shot may come at most two and a half frames after the recovery ends; with frames of 0.02
    // s that is 0.05 s.
    EXPECT_LT(firstShot, stopped + gun->recoveryTimeAmt + 2.5f * w.frameTime());
}

TEST(WeaponState, TheShotStringCountEndsAfterAPause) {
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    gun->tuning.semiAuto = gun->tuning.burstFire = false;
    w.Hold("Fire", true);
    w.StepSeconds(0.5);
    w.Hold("Fire", false);
    w.StepFrames(1);
    EXPECT_GT(gun->bulletsJustFired, 3);
    // The two waits bracket the reset: the count must survive fireRate + 0.1 s of pause and be
    // gone 0.15 s later.
    w.StepSeconds(gun->tuning.fireRate + 0.1);
    EXPECT_GT(gun->bulletsJustFired, 0);
    w.StepSeconds(0.15);
    EXPECT_EQ(gun->bulletsJustFired, 0);
}

TEST(WeaponState, ShotSoundsFollowTheTimeScale) {
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    gun->Fire();
    // Changed after the shot, so the pitch has to be updated on later frames and not just when the
    // sound starts.
    w.time().SetTimeScale(0.1f);
    w.StepFrames(1);
    EXPECT_NEAR(gun->firefx->pitch(), gun->firePitch * 0.1f, 1e-5f);
    EXPECT_NEAR(gun->otherfx->pitch(), 0.1f, 1e-5f);
    EXPECT_NEAR(gun->autoFireAsource2->pitch(), gun->firePitch * 0.1f, 1e-5f);
    // Paused, the weapon does nothing but keep its label and pitch.
    w.time().SetTimeScale(0.0f);
    int bullets = gun->bulletsLeft;
    w.Hold("Fire", true);
    w.StepFrames(10);
    EXPECT_EQ(gun->bulletsLeft, bullets);
    EXPECT_FLOAT_EQ(gun->firefx->pitch(), 0.0f);
}

TEST(WeaponState, TheModelRollsWithStrafingAndSettlesBack) {
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    engine::Transform& model = gun->weaponMesh->transform();
    float rest = model.localEulerAngles().z;
    w.controls->SetStick("Move", 1, engine::Vec2{1.0f, 0.0f});
    w.StepSeconds(0.5);
    // Compared as angles because a plain subtraction would read 359 against 1 as 358 degrees
    // instead of 2.
    float rolled = engine::math::DeltaAngle(rest, model.localEulerAngles().z);
    EXPECT_GT(std::abs(rolled), 0.5f);
    w.controls->SetStick("Move", 1, engine::Vec2{0.0f, 0.0f});
    w.StepSeconds(3.0);
    // Settling need not be complete: a roll of 4 degrees has to fall below 2.
    EXPECT_LT(std::abs(engine::math::DeltaAngle(rest, model.localEulerAngles().z)),
              std::abs(rolled) * 0.5f);
}

TEST(WeaponState, TheDeadPlayerStopsShooting) {
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    w.pc->ApplyDamage(2.0e6f);
    // Counted after the damage, so only shots by the dead player could change it.
    int bullets = gun->bulletsLeft;
    w.Hold("Fire", true);
    w.StepFrames(10);
    EXPECT_EQ(gun->bulletsLeft, bullets);
}

TEST(WeaponState, TheModelDarkensInShadowAndBrightensInTheSun) {
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    engine::GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetPosition(engine::Vec3{0.0f, 60.0f, 0.0f});
    // The roof at height 5 lies between the origin and the sun at height 60, and removing it later
    // is the only change that brings the light back.
    engine::GameObject* roof =
        w.Box(engine::Vec3{0.0f, 5.0f, 0.0f}, engine::Vec3{20.0f, 0.5f, 20.0f});
    gun->shadeWeapon = true;
    gun->sunLightObj = sun;
    ASSERT_FALSE(gun->materialList.empty());
    // Binds to the list's own entry, not a copy, hence the check above that the list is not empty.
    // With a base red of 0.8 and a shade of 0.5, the shaded red is 0.4.
    auto& [renderer, base] = gun->materialList.front();
    w.StepSeconds(1.0);
    EXPECT_TRUE(gun->shaded);
    EXPECT_NEAR(renderer->material().color().r, base.r * gun->shadeColor.r, 1e-4f);
    w.Destroy(roof);
    w.StepSeconds(1.0);
    EXPECT_FALSE(gun->shaded);
    EXPECT_NEAR(renderer->material().color().r, base.r, 1e-4f);
    EXPECT_NEAR(renderer->material().color().g, base.g, 1e-4f);
}

TEST(WeaponState, TheWeaponLightSwitchesOnEachPress) {
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    engine::GameObject* lamp = w.CreateObject("Lamp", &gun->transform());
    auto* spot = lamp->AddComponent<engine::Light>();
    spot->type = engine::LightType::Spot;
    auto* glow = lamp->AddComponent<engine::Light>();
    gun->useLight = true;
    gun->spot = spot;
    gun->point = glow;
    gun->lightBaseObj = gun->mainCamera;
    w.StepFrames(1);
    // The first press must switch the lamp on, so it has to start off; both lights must follow
    // lightOn together.
    for (bool expected : {true, false, true}) {
        w.Tap("Light");
        EXPECT_EQ(gun->lightOn, expected);
        EXPECT_EQ(spot->enabled(), expected);
        EXPECT_EQ(glow->enabled(), expected);
    }
}

}  // namespace
