#include <gtest/gtest.h>

#include <vector>

#include "WeaponScene.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/Grenade.h"

namespace {

using weapons::WeaponBehavior;
using weapons_test::WeaponWorld;

// Holds the grenade input for a while, lets go and waits for the throw; the thrown grenade.
shooter::Grenade* ThrowAfterHolding(WeaponWorld& w, double seconds, float* holdMult,
                                    double* thrownAfter) {
    WeaponBehavior* grenade = w.arsenal.grenade;
    int stock = grenade->tuning.ammo;
    w.Hold("Grenade", true);
    w.StepSeconds(seconds);
    w.Hold("Grenade", false);
    double start = grenade->pullTimer;
    for (int f = 0; f < 300 && grenade->tuning.ammo == stock; ++f) {
        *holdMult = grenade->fireHoldMult;
        w.StepFrames(1);
    }
    *thrownAfter = w.time().time() - start;
    return grenade->projectile ? grenade->projectile->GetComponent<shooter::Grenade>() : nullptr;
}

TEST(WeaponThrow, AHalfPullThrowsAtHalfStrengthWithAHalfFuse) {
    WeaponWorld w;
    WeaponBehavior* grenade = w.arsenal.grenade;
    ASSERT_NE(grenade, nullptr);
    grenade->tuning.ammo = 3;
    float mult = 0.0f;
    double after = 0.0;
    shooter::Grenade* thrown = ThrowAfterHolding(w, 1.5, &mult, &after);
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(grenade->tuning.ammo, 2);
    EXPECT_NEAR(mult, 0.5f, 0.03f);
    // Fuse fuseTime x (1 - 0.5) + 0.2 s, less the frame since the throw.
    EXPECT_NEAR(thrown->fuseLeft(), grenade->tuning.fuseTime * 0.5f + 0.2f, 0.1f);
    EXPECT_NEAR(grenade->projectileForceAmt,
                grenade->tuning.projectileForce * mult + grenade->tuning.minimumProjForce, 0.2f);
    EXPECT_EQ(grenade->fireHoldMult, 0.0f);
    EXPECT_FALSE(grenade->doReleaseFire);
    // The gun comes back once the grenade is gone.
    w.StepSeconds(1.5);
    EXPECT_EQ(w.pc->weaponManager->currentWeapon, w.arsenal.primaryIndex);
}

// The grenade that leaves the hand is the one the hand held, at its size: its model, not a
// plain ball a tenth of a metre across. The hand is empty from the throw until the next pull.
TEST(WeaponThrow, TheThrownGrenadeIsTheModelTheHandHeld) {
    WeaponWorld w;
    WeaponBehavior* grenade = w.arsenal.grenade;
    grenade->tuning.ammo = 2;
    // The grenade in the hand is put away until it is pulled: its parts are counted all the same.
    auto drawn = [](engine::GameObject& go) {
        std::vector<engine::MeshRenderer*> out;
        for (engine::MeshRenderer* r : go.GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->enabled() && r->mesh()) out.push_back(r);
        return out;
    };
    const std::vector<engine::MeshRenderer*> held = drawn(grenade->gameObject());
    ASSERT_EQ(held.size(), 1u);
    float mult = 0.0f;
    double after = 0.0;
    shooter::Grenade* thrown = ThrowAfterHolding(w, 0.6, &mult, &after);
    ASSERT_NE(thrown, nullptr);
    const std::vector<engine::MeshRenderer*> flying = drawn(thrown->gameObject());
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_FALSE(flying[0]->shape().has_value());
    EXPECT_EQ(flying[0]->mesh()->triangleCount(), held[0]->mesh()->triangleCount());
    const engine::Vec3 size =
        flying[0]->mesh()->bounds().extents * 2.0f * flying[0]->transform().lossyScale();
    const engine::Vec3 heldSize = held[0]->mesh()->bounds().extents * 2.0f;
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(size[axis], heldSize[axis], 1e-4f) << axis;

    EXPECT_FALSE(held[0]->enabled()) << "the thrown grenade is still in the hand";
    w.StepSeconds(2.0);
    w.Hold("Grenade", true);
    w.StepSeconds(0.3);
    EXPECT_TRUE(held[0]->enabled()) << "the next grenade pulled is not in the hand";
    w.Hold("Grenade", false);
}

TEST(WeaponThrow, ATapShorterThanThePullStillThrowsWhenThePullIsDone) {
    WeaponWorld w;
    WeaponBehavior* grenade = w.arsenal.grenade;
    grenade->tuning.ammo = 1;
    float mult = 0.0f;
    double after = 0.0;
    shooter::Grenade* thrown = ThrowAfterHolding(w, 0.1, &mult, &after);
    ASSERT_NE(thrown, nullptr);
    EXPECT_LT(mult, 0.1f);
    EXPECT_GT(after, grenade->tuning.pullTime + grenade->tuning.releaseTime);
    EXPECT_LT(after, grenade->tuning.pullTime + grenade->tuning.releaseTime + 0.1);
    EXPECT_EQ(grenade->tuning.ammo, 0);
}

// A gun lowered only for an off-hand throw comes back ready in its shorter time, silently and
// without its ready motion; the next ordinary draw takes the full time again.
TEST(WeaponThrow, AGunBackFromAnOffhandThrowReadiesInItsShorterTime) {
    WeaponWorld w;
    WeaponBehavior* grenade = w.arsenal.grenade;
    grenade->tuning.ammo = 2;
    shooter::WeaponManager* wm = w.pc->weaponManager.Get();
    float mult = 0.0f;
    double after = 0.0;
    ASSERT_NE(ThrowAfterHolding(w, 0.6, &mult, &after), nullptr);
    for (int f = 0; f < 300 && (wm->currentWeapon != w.arsenal.primaryIndex || wm->switching); ++f)
        w.StepFrames(1);
    WeaponBehavior* gun = w.Drawn();
    ASSERT_EQ(wm->currentWeapon, w.arsenal.primaryIndex);
    ASSERT_LT(gun->tuning.offhandThrowReadyMod, 1.0f);
    EXPECT_FLOAT_EQ(gun->readyTimeAmt, gun->tuning.readyTime * gun->tuning.offhandThrowReadyMod);
    EXPECT_FALSE(gun->isOffhandThrow);
    EXPECT_FALSE(gun->weaponAnimation->IsPlaying("Ready"));
    // Ready once the shorter time has passed, where an ordinary draw would still hold fire.
    const int bullets = gun->bulletsLeft;
    while (w.time().time() <= gun->startTime + gun->readyTimeAmt + 0.02)
        w.StepFrames(1);
    ASSERT_LT(w.time().time(), gun->startTime + gun->tuning.readyTime);
    w.Hold("Fire", true);
    w.StepFrames(1);
    w.Hold("Fire", false);
    EXPECT_LT(gun->bulletsLeft, bullets);

    w.Draw(w.arsenal.secondaryIndex);
    WeaponBehavior* back = w.Draw(w.arsenal.primaryIndex);
    EXPECT_FLOAT_EQ(back->readyTimeAmt, back->tuning.readyTime);
    EXPECT_TRUE(back->weaponAnimation->IsPlaying("Ready"));
}

TEST(WeaponThrow, WithoutGrenadesNoPullStarts) {
    WeaponWorld w;
    WeaponBehavior* grenade = w.arsenal.grenade;
    grenade->tuning.ammo = 0;
    w.Hold("Grenade", true);
    w.StepSeconds(1.0);
    w.Hold("Grenade", false);
    w.StepSeconds(1.0);
    EXPECT_FALSE(grenade->pullAnimState);
    EXPECT_EQ(w.pc->weaponManager->currentWeapon, w.arsenal.primaryIndex);
    // Drawn anyway, the empty grenade hides itself.
    w.pc->weaponManager->DrawImmediately(w.pc->weaponManager->grenadeWeapon);
    w.StepFrames(1);
    EXPECT_TRUE(w.pc->movement->hideWeapon);
}

TEST(WeaponMelee, AQuickMeleeHitsOncePerAttackTime) {
    WeaponWorld w;
    shooter::Breakable* breakable =
        w.Crate(engine::Vec3{0.0f, 1.6f, 1.1f}, engine::Vec3{1.0f, 1.0f, 0.4f});
    w.StepFrames(2);
    WeaponBehavior* gun = w.Drawn();
    ASSERT_TRUE(gun->tuning.offhandMeleeAttack);
    int bullets = gun->bulletsLeft;
    w.Tap("Melee");
    EXPECT_TRUE(gun->meleeActive);
    w.Tap("Melee");  // within meleeAttackTime: no second blow
    w.StepSeconds(gun->tuning.offhandMeleeDelay + 0.1);
    EXPECT_FLOAT_EQ(breakable->hitPoints, 1000.0f - gun->tuning.offhandMeleeDamage);
    EXPECT_EQ(gun->bulletsLeft, bullets);  // a blow spends no bullet
    w.StepSeconds(gun->tuning.meleeAttackTime);
    EXPECT_FALSE(gun->meleeActive);
    w.Tap("Melee");
    w.StepSeconds(gun->tuning.offhandMeleeDelay + 0.1);
    EXPECT_FLOAT_EQ(breakable->hitPoints, 1000.0f - 2.0f * gun->tuning.offhandMeleeDamage);
}

TEST(WeaponMelee, AnEmptyGunSwingsInsteadOfClickingWhenSoSet) {
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    gun->tuning.meleeIfNoAmmo = true;
    gun->bulletsLeft = 0;
    gun->tuning.ammo = 0;
    w.Hold("Fire", true);
    w.StepFrames(1);
    EXPECT_TRUE(gun->meleeActive);
    EXPECT_TRUE(gun->cantFireState);  // no click
    w.Hold("Fire", false);
    w.StepFrames(1);
}

}  // namespace
