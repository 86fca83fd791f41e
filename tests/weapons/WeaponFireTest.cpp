/*
 * Fires a weapon in a small scene and checks what follows: how many shots and when, the damage and
 * impacts, the hand-over of the last enemy to a bullet object, and the spread. Some tests hold the
 * Fire button over frames and so go through the trigger's handling, others call Fire() directly.
 * Shots are timed on the audio clock, so a test that calls Fire() twice moves that clock by hand
 * in between. After LookAt a frame is run before the shot, and the tuning is overwritten on the
 * gun to fix the numbers a test depends on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WeaponScene.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/shooter/Effects.h"
#include "weapons/FinalShotBullet.h"

namespace {

using weapons::WeaponBehavior;
using weapons_test::WeaponWorld;
namespace key = progress::key;

// Records the shots of a weapon as the frames pass: the audio-clock time of each.
std::vector<double> HoldAndRecord(WeaponWorld& w, WeaponBehavior& gun, double seconds) {
    std::vector<double> shots;
    int seen = gun.shotsFired();
    w.Hold("Fire", true);
    for (double t = 0.0; t < seconds; t += w.frameTime()) {
        w.StepFrames(1);
        // Notes at most one time a frame, since lastFireTime holds a single value. The fire
        // interval has to be longer than a frame for the list to be complete.
        if (gun.shotsFired() != seen) {
            seen = gun.shotsFired();
            shots.push_back(gun.lastFireTime);
        }
    }
    w.Hold("Fire", false);
    // Runs a frame with the button up, so that a following call counts as a new press.
    w.StepFrames(1);
    return shots;
}

TEST(WeaponFire, TriggerModesFireOnePressAsTheModeSays) {
    struct Case {
        const char* label;
        bool semiAuto, burstFire;
        double hold;
        int shots;
    };
    // fireRate 0.1: held 0.55 s an automatic fires 6 (at 0, 0.1, ... 0.5); a burst three; a
    // single shot one.
    const Case cases[] = {
        {"single", true, false, 0.55, 1},
        {"burst", false, true, 0.55, 3},
        {"burst released early", false, true, 0.05, 3},
        {"automatic", false, false, 0.55, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WeaponWorld w;
        WeaponBehavior* gun = w.Drawn();
        gun->tuning.semiAuto = c.semiAuto;
        gun->tuning.burstFire = c.burstFire;
        gun->tuning.fireRate = 0.1f;
        gun->tuning.firingPauseMinimumTime = 0.1;
        // Shots are counted by rounds spent, not by the helper's list, because a burst can go on
        // after the helper returns. Held for 0.05 s, a burst at 0.1 s a shot has its later rounds
        // still to come when the button is released.
        int before = gun->bulletsLeft;
        HoldAndRecord(w, *gun, c.hold);
        w.StepSeconds(0.5);  // a burst finishes on its own
        EXPECT_EQ(before - gun->bulletsLeft, c.shots);
        // A second press fires again.
        HoldAndRecord(w, *gun, c.hold);
        w.StepSeconds(0.5);
        // Still measured from the first count, so both presses are included: 12 rounds for the
        // automatic.
        EXPECT_EQ(before - gun->bulletsLeft, 2 * c.shots);
    }
}

TEST(WeaponFire, AutomaticFireKeepsTheAudioClockCadenceAndRestartsAfterAPause) {
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    gun->tuning.semiAuto = gun->tuning.burstFire = false;
    gun->tuning.fireRate = 0.097f;
    gun->tuning.firingPauseMinimumTime = gun->tuning.fireRate;
    gun->tuning.ammo = 1000;
    // Enough rounds that no reload can break the string: one second at 0.097 s a shot takes about
    // 11.
    gun->bulletsLeft = gun->tuning.bulletsPerClip = 200;
    std::vector<double> shots = HoldAndRecord(w, *gun, 1.0);
    // Fewer than the 11 or so expected, which leaves room for a late start or end; the spacing
    // below is the strict check.
    ASSERT_GE(shots.size(), 9u);
    for (std::size_t i = 1; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i] - shots[i - 1], 0.097, 1e-6) << "shot " << i;
    // After a rest longer than the pause limit the next shot sounds at once, off the old grid.
    w.StepSeconds(0.4);
    double pressed = w.time().audioTime();
    w.Hold("Fire", true);
    w.StepFrames(1);
    double shot = gun->lastFireTime;
    EXPECT_GE(shot, pressed);
    EXPECT_LE(shot, w.time().audioTime());
    // The phase of the new shot against the old string's grid. A phase near 0 and one near 0.097
    // both lie on the grid, so the smaller of the two distances is taken: a phase of 0.096 is only
    // 0.001 away.
    double offGrid = std::fmod(shot - shots[0], 0.097);
    EXPECT_GT(std::min(offGrid, 0.097 - offGrid), 1e-4);
}

TEST(WeaponFire, AShotSoonerThanEightTenthsOfTheRateIsRefused) {
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    gun->tuning.semiAuto = false;
    gun->tuning.fireRate = 0.097f;
    double t0 = w.time().audioTime();
    gun->Fire();
    ASSERT_EQ(gun->shotsFired(), 1);
    // The limit is 0.8 x 0.097 = 0.0776 s, so 0.07 falls short of it and 0.08 passes. Both are
    // measured from t0: had the refused call restarted the wait, the one at 0.08 would come only
    // 0.01 s later and fail.
    w.time().SetAudioTime(t0 + 0.07);
    gun->Fire();
    EXPECT_EQ(gun->shotsFired(), 1);
    w.time().SetAudioTime(t0 + 0.08);
    gun->Fire();
    EXPECT_EQ(gun->shotsFired(), 2);
}

TEST(WeaponFire, EightPelletsSpendOneBulletEachCanHurtAndFleshShowsOneImpact) {
    WeaponWorld w;
    shooter::EnemyHealth* enemy = w.Enemy(8.0f);
    // Tags each collider of the enemy, so the surface is flesh whichever part the pellets strike.
    for (auto* c : enemy->gameObject().GetComponentsInChildren<engine::Collider>(true))
        c->gameObject().SetTag("Flesh");
    w.StepFrames(2);
    WeaponBehavior* gun = w.Drawn();
    gun->tuning.projectileCount = 8;
    // Without spread the eight pellets fly the same line and all land: 8 x 10 gives the 80 points
    // expected below.
    gun->tuning.shotSpread = 0.0f;
    gun->tuning.damage = 10;
    w.LookAt(enemy->transform().position() + engine::Vec3{0.0f, 1.3f, 0.0f});
    w.StepFrames(1);
    auto* effects = shooter::Effects::Of(w);
    int impacts = effects->impactsShown(shooter::Surface::Flesh);
    float hp = enemy->hitPoints;
    int bullets = gun->bulletsLeft;
    gun->Fire();
    EXPECT_EQ(bullets - gun->bulletsLeft, 1);
    EXPECT_FLOAT_EQ(hp - enemy->hitPoints, 80.0f);
    EXPECT_EQ(gun->hitCount, 8);
    EXPECT_EQ(effects->impactsShown(shooter::Surface::Flesh) - impacts, 1);
}

TEST(WeaponFire, AShotIntoWaterStrikesTheSurfaceAndWhatLiesBelow) {
    WeaponWorld w;
    // The water stands upright at z 6 in front of the crate at z 9, so one level shot has to cross
    // it first.
    engine::GameObject* water =
        w.Box(engine::Vec3{0.0f, 1.5f, 6.0f}, engine::Vec3{4.0f, 4.0f, 0.2f}, "Pool",
              shooter::layers::kWater);
    water->SetTag("Water");
    shooter::Breakable* breakable =
        w.Crate(engine::Vec3{0.0f, 1.5f, 9.0f}, engine::Vec3{2.0f, 4.0f, 0.5f});
    w.StepFrames(2);
    WeaponBehavior* gun = w.Drawn();
    gun->tuning.shotSpread = 0.0f;
    auto* effects = shooter::Effects::Of(w);
    gun->Fire();
    // The crate starts at 1000 and loses the full damage, so passing through the water costs the
    // round nothing.
    EXPECT_FLOAT_EQ(breakable->hitPoints, 1000.0f - static_cast<float>(gun->tuning.damage));
    EXPECT_EQ(effects->impactsShown(shooter::Surface::Water), 1);
    EXPECT_EQ(effects->impactsShown(shooter::Surface::Dust), 0);  // none on the crate below
}

TEST(WeaponFire, AHitPushesALooseBody) {
    WeaponWorld w;
    engine::GameObject* box = w.Box(engine::Vec3{0.0f, 1.7f, 5.0f}, engine::Vec3{0.5f});
    auto* body = box->AddComponent<engine::Rigidbody>();
    body->SetMass(2.0f);
    w.StepFrames(2);
    WeaponBehavior* gun = w.Drawn();
    gun->tuning.shotSpread = 0.0f;
    // Aims at where the body is now, since physics has had two frames to move it from where it was
    // placed.
    w.LookAt(box->transform().position());
    w.StepFrames(1);
    gun->Fire();
    w.StepFrames(3);
    // The shot travels along +z, so the push shows as speed on that axis.
    EXPECT_GT(body->velocity().z, 0.5f);
}

// Stands in for the bullet camera's bullet: remembers what it was sent at.
class RecordingBullet : public engine::Component, public weapons::FinalShotBullet {
public:
    // Only records and deals no damage, so any health the enemy loses in these tests comes from
    // the gun.
    void Launch(engine::GameObject& hitObject, engine::GameObject* headZone) override {
        target = &hitObject;
        head = headZone != nullptr;
    }
    engine::GameObject* target = nullptr;
    bool head = false;
};

// The scene's bullet template, recording what it is launched at.
void RecordBulletLaunches(WeaponWorld& w) {
    // Has to be registered before the shot. The object is made as "Projectile" while the tests
    // look for "Bullet", so finding that name shows that the weapon spawned and renamed it.
    w.resources().Register("Bullet/Bullet", [](engine::World& world) {
        engine::GameObject* go = world.CreateObject("Projectile");
        go->AddComponent<RecordingBullet>();
        return go;
    });
}

TEST(WeaponFire, TheLastEnemyIsHandedToTheBulletCamera) {
    struct Case {
        int killed;
        bool aimHead;
        bool bullet;
    };
    // The bullet is due when one enemy is left: 10 - 9 = 1 launches it, while 10 - 8 = 2 gives an
    // ordinary hit.
    const Case cases[] = {{9, false, true}, {9, true, true}, {8, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.killed) + " of 10 killed, head " + std::to_string(c.aimHead));
        WeaponWorld w;
        RecordBulletLaunches(w);
        shooter::EnemyHealth* enemy = w.Enemy(10.0f);
        w.StepFrames(2);
        w.store().SetInt(key::kTotalEnemies, 10);
        w.store().SetInt(key::kEnemyKilled, c.killed);
        w.store().SetInt(key::kHeadShots, 3);
        engine::GameObject* part = w.Find(c.aimHead ? "NeckHead" : "Chest");
        ASSERT_NE(part, nullptr);
        w.LookAt(part->transform().position());
        w.StepFrames(1);
        WeaponBehavior* gun = w.Drawn();
        gun->tuning.shotSpread = 0.0f;
        float hp = enemy->hitPoints;
        gun->Fire();
        engine::GameObject* bullet = w.Find("Bullet");
        EXPECT_EQ(bullet != nullptr, c.bullet);
        EXPECT_EQ(w.store().GetInt(key::kFinalBulletFired), c.bullet ? 1 : 0);
        if (c.bullet) {
            EXPECT_FLOAT_EQ(enemy->hitPoints, hp);  // the bullet deals the kill, not the gun
            auto* rec = bullet->GetComponent<RecordingBullet>();
            EXPECT_EQ(rec->target, gun->hitLocation.Get());
            EXPECT_EQ(rec->head, c.aimHead);
            EXPECT_EQ(w.store().GetInt(key::kLastBulletHeadShot), c.aimHead ? 1 : 0);
            // Starts from the 3 stored above. The recording bullet counts nothing, so the step to
            // 4 is made by the weapon at launch.
            EXPECT_EQ(w.store().GetInt(key::kHeadShots), c.aimHead ? 4 : 3);
            // While that bullet flies a second shot is an ordinary hit.
            w.time().SetAudioTime(w.time().audioTime() + 2.0);
            // No frame passes between the two Fire() calls, so the trigger's state is reset by
            // hand, just as the clock was moved past the fire interval.
            gun->semiState = false;
            gun->Fire();
            EXPECT_LT(enemy->hitPoints, hp);
        } else {
            EXPECT_LT(enemy->hitPoints, hp);
        }
    }
}

// With one enemy left to count, a shot into a body that already fell (its kill not yet
// counted) is an ordinary hit: the bullet camera never flies to a corpse.
TEST(WeaponFire, AFallenBodyIsNoTargetForTheFinalShot) {
    WeaponWorld w;
    RecordBulletLaunches(w);
    shooter::EnemyHealth* enemy = w.Enemy(10.0f);
    w.StepFrames(2);
    // The same counts that launch the bullet at a living enemy, so the body being dead is the only
    // reason left for no launch.
    w.store().SetInt(key::kTotalEnemies, 10);
    w.store().SetInt(key::kEnemyKilled, 9);
    shooter::DamageInfo kill;
    kill.amount = 2.0e5f;
    enemy->ApplyDamage(kill);
    ASSERT_TRUE(enemy->dead());
    engine::GameObject* chest = w.Find("Chest");
    ASSERT_NE(chest, nullptr);
    // Makes sure the fallen body can still be hit as an enemy; otherwise the checks below would
    // pass without testing anything.
    ASSERT_EQ(chest->layer(), shooter::layers::kEnemy);
    w.LookAt(chest->transform().position());
    w.StepFrames(1);
    WeaponBehavior* gun = w.Drawn();
    gun->tuning.shotSpread = 0.0f;
    gun->Fire();
    EXPECT_EQ(w.Find("Bullet"), nullptr);
    EXPECT_EQ(w.store().GetInt(key::kFinalBulletFired), 0);
}

TEST(WeaponFire, WithoutTheBulletTemplateTheFinalShotHitsDirectlyAndSaysSoOnce) {
    WeaponWorld w;
    shooter::EnemyHealth* enemy = w.Enemy(10.0f);
    w.StepFrames(2);
    // One enemy is left, so the final shot is due, but this world has no bullet template
    // registered.
    w.store().SetInt(key::kTotalEnemies, 3);
    w.store().SetInt(key::kEnemyKilled, 2);
    w.LookAt(w.Find("Chest")->transform().position());
    w.StepFrames(1);
    WeaponBehavior* gun = w.Drawn();
    gun->tuning.shotSpread = 0.0f;
    float hp = enemy->hitPoints;
    gun->Fire();
    EXPECT_FLOAT_EQ(hp - enemy->hitPoints, static_cast<float>(gun->tuning.damage));
    EXPECT_EQ(w.store().GetInt(key::kFinalBulletFired), 0);
    // Gets past the fire interval, so the second shot is not refused for coming too soon.
    w.time().SetAudioTime(w.time().audioTime() + 1.0);
    gun->Fire();
    int said = 0;
    for (const std::string& m : w.messages())
        said += m.find("Bullet/Bullet") != std::string::npos;
    // Counts every matching message, since a check that one exists would not notice a repeat.
    EXPECT_EQ(said, 1);
}

TEST(WeaponFire, SpreadFollowsZoomCrouchAndFireMode) {
    struct Case {
        bool zoomed, crouched, selectable, single;
        float factor;
    };
    // The factors multiply: zoomed, crouched and on single shots gives 0.06 x 0.75 / 5 = 0.009. In
    // the last row semiAuto without a selectable mode leaves the spread alone.
    const Case cases[] = {
        {false, false, false, false, 1.0f}, {true, false, false, false, 1.0f / 3.0f},
        {true, false, true, true, 0.2f},    {true, true, true, true, 0.75f / 5.0f},
        {false, false, true, true, 0.5f},   {false, true, false, false, 0.75f},
        {false, false, false, true, 1.0f},
    };
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    gun->tuning.shotSpread = 0.06f;
    for (const Case& c : cases) {
        // The fields are set directly and no frame is run, so nothing updates them before
        // AimSpread reads them, and one world serves all the cases.
        w.pc->zoomed = c.zoomed;
        w.pc->movement->crouched = c.crouched;
        gun->tuning.fireModeSelectable = c.selectable;
        gun->tuning.semiAuto = c.single;
        EXPECT_NEAR(gun->AimSpread(), 0.06f * c.factor, 1e-6f)
            << c.zoomed << c.crouched << c.selectable << c.single;
    }
}

TEST(WeaponFire, RecoilGrowthStartsAfterTheAllowedShots) {
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    gun->tuning.useRecoilIncrease = true;
    gun->tuning.shotsBeforeRecoil = 4;
    gun->tuning.aimDirRecoilIncrease = 2.0f;
    // Indexed by bulletsJustFired. With four shots allowed, 0 to 4 stay at 1.2; then the base is
    // the count less 3, so 5 gives 2^0.6, about 1.516, and 6 gives 3^0.6, about 1.933.
    const float expected[] = {
        1.2f, 1.2f, 1.2f, 1.2f, 1.2f, std::pow(2.0f, 0.6f), std::pow(3.0f, 0.6f)};
    for (int n = 0; n < 7; ++n) {
        gun->bulletsJustFired = n;
        EXPECT_NEAR(gun->SprayGrowth(), expected[n], 1e-4f) << n;
    }
    gun->tuning.useRecoilIncrease = false;
    gun->bulletsJustFired = 6;
    EXPECT_FLOAT_EQ(gun->SprayGrowth(), 1.0f);
    // A pellet's deviation stays inside growth x spread on both axes.
    gun->tuning.useRecoilIncrease = true;
    gun->tuning.shotSpread = 0.05f;
    w.pc->zoomed = false;
    w.pc->movement->crouched = false;
    gun->tuning.fireModeSelectable = false;
    // bulletsJustFired is still 6, so the bound is 1.933 x 0.05, about 0.097.
    float bound = gun->SprayGrowth() * 0.05f;
    float widest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        // In the gun's own space z is forward, and x and y are the deviation. That z stays at 1
        // shows the direction is not normalized: a unit vector with 0.097 sideways would have z
        // near 0.995.
        engine::Vec3 local = gun->transform().InverseTransformDirection(gun->SprayDirection());
        EXPECT_NEAR(local.z, 1.0f, 1e-4f);
        widest = std::max({widest, std::abs(local.x), std::abs(local.y)});
    }
    EXPECT_LE(widest, bound + 1e-4f);
    // The lower limit catches a spray that is too narrow, which the upper bound alone would let
    // through.
    EXPECT_GT(widest, bound * 0.8f);
}

}  // namespace
