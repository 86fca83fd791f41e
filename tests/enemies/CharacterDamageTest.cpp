/*
 * Drives the damage component of mission enemies in a running test world: hits go in directly or
 * through a hit zone, and the tests read back health, alert, ragdoll, dropped gun and kill count.
 * Nearly all the tests build an EnemyWorld of their own, and the looped ones build one per round,
 * because deaths, stored counts and slowed time would otherwise carry over. Health and alert
 * change within the hit itself, while the kill count, the kick and the animation need the world to
 * be stepped first.
 */
#include <gtest/gtest.h>

#include "EnemyWorld.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/ui/Label.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/SoldierAnimator.h"
#include "platform/shooter/WeaponManager.h"
#include "platform/shooter/WeaponPickup.h"
#include "weapons/WeaponBehavior.h"

namespace enemies_test {
namespace {

using enemies::CharacterDamage;
using engine::Vec3;

// The hit goes to the enemy itself, not through one of his hit zones, so no body part is named as
// struck. The last test relies on that difference and calls ApplyDamage directly.
void PlayerHit(EnemyWorld& w, CharacterDamage& e, float damage, bool explosion = false) {
    e.ApplyDamage(damage, Vec3{0, 0, -1}, w.PlayerPosition(e), w.Attacker(), true, explosion);
}

TEST(CharacterDamage, EveryMissionEnemyTakesItsLevelsHealthInPlaceOfTheKitsOwn) {
    EnemyWorld w(12);
    auto enemies = w.Enemies();
    ASSERT_EQ(static_cast<int>(enemies.size()), w.Store().GetInt(key::kTotalEnemies));
    for (CharacterDamage* e : enemies) {
        EXPECT_FLOAT_EQ(e->hitPoints,
                        missions_test::ShippedContent().missions().Find(12)->enemyHitPoints);
        // Only hitPoints takes the level's value. initialHitPoints stays at 100, and the alert
        // threshold is a share of it, so a level with low health has enemies that are alerted by
        // their first hit.
        EXPECT_FLOAT_EQ(e->initialHitPoints, 100.0f);
        EXPECT_EQ(e->levelNumber, 12);
        // More than one body means the enemy has a ragdoll of his own; the replacement death test
        // cuts the list to one to get the other kind of death.
        EXPECT_GE(e->bodies.size(), 2u);
        EXPECT_FALSE(e->GetComponent<shooter::EnemyHealth>()->enabled());
    }
}

// Health and alert, each row on a fresh enemy: the health it holds, the hits it takes in
// turn, and what follows.
TEST(CharacterDamage, HealthAndAlert) {
    struct Row {
        const char* name;
        float initial, health;
        std::vector<float> hits;
        bool explosion, backstab;
        float healthAfter;
        bool alerted;
    };
    // The alert compares the health before the hit with 65% of the initial health. From 70 of 100
    // a hit of 10 leaves 60 without an alert, and the next hit of 1 finds 60 and alerts. Health
    // stops at 0: 60 taken from 50 does not leave -10. A backstab of 2 takes 2 x 32 = 64 in all
    // and leaves 36, while one of 100 has already killed as a plain hit, so nothing is multiplied.
    const Row rows[] = {
        {"exactly to zero kills", 50, 50, {50}, false, false, 0, false},
        {"a hit on the dead is ignored", 50, 50, {60, 10}, false, false, 0, false},
        {"alert judged on the health before the hit", 100, 70, {10}, false, false, 60, false},
        {"the next hit alerts", 100, 70, {10, 1}, false, false, 59, true},
        {"level health below 65% alerts at once", 100, 50, {1}, false, false, 49, true},
        {"explosions never alert", 100, 30, {1, 1}, true, false, 28, false},
        {"a backstab takes 32 times", 100, 100, {2}, false, true, 36, false},
        {"a backstab that kills plainly takes no more", 100, 100, {100}, false, true, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EnemyWorld w;
        CharacterDamage& e = *w.Enemies()[0];
        shooter::EnemyAI& ai = *e.BehaviourComponent;
        e.initialHitPoints = row.initial;
        e.hitPoints = row.health;
        e.sloMoDeathChance = 0.0f;  // here only a backstab may slow time
        // The backstab is staged with flags: melee active on the weapon in hand, and the enemy
        // told that the player is behind him. The wait has to come first, because the flag belongs
        // on the weapon that is drawn by then.
        if (row.backstab) {
            w.StepSeconds(2.5);  // the drawn rifle is up
            engine::GameObject* drawn = w.Player().weaponManager->CurrentWeaponObject();
            ASSERT_NE(drawn, nullptr);
            drawn->GetComponent<weapons::WeaponBehavior>()->meleeActive = true;
            ai.playerIsBehind = true;
        }
        for (float hit : row.hits)
            PlayerHit(w, e, hit, row.explosion);
        // Read before the world is stepped, so these values must be set by the hit itself.
        EXPECT_FLOAT_EQ(e.hitPoints, row.healthAfter);
        EXPECT_EQ(ai.damaged, row.alerted);
        EXPECT_EQ(ai.playerAttacked, row.alerted);
        EXPECT_EQ(e.ragdollActive, row.healthAfter <= 0.0f);
        // A backstab that leaves the enemy standing slows time; one that kills plainly does not.
        const bool slowed = row.backstab && row.healthAfter > 0.0f;
        EXPECT_EQ(w.Player().slowMotionActive(), slowed);
        // The player's flag shows slow motion at once; the world's time scale is read only after
        // frames have run.
        w.StepFrames(2);
        EXPECT_EQ(w.time().timeScale() < 1.0f, slowed);
    }
}

TEST(CharacterDamage, AKillIsCountedOnceASecondAndAHalfAfterTheRagdollDeath) {
    EnemyWorld w;
    CharacterDamage& e = *w.Enemies()[0];
    engine::GameObject* gun = e.gunObj.Get();
    ASSERT_NE(gun, nullptr);
    PlayerHit(w, e, 1000.0f);
    // This second death falls inside the delay before the kill is counted, and it must not add a
    // count of its own.
    e.RagDollDie(nullptr, 20.0f);  // the bullet camera strikes the falling body again
    w.StepFrames(1);
    // Bodies that are no longer kinematic are moved by the physics, which is what lets him fall.
    for (const auto& body : e.bodies)
        EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(gun->activeSelf());
    ASSERT_TRUE(e.gunInst);
    EXPECT_NE(e.gunInst->GetComponent<shooter::WeaponPickup>(), nullptr);
    EXPECT_FALSE(e.BehaviourComponent->enabled());
    // The two steps bracket the delay: after about 1.3 seconds nothing is counted yet, and after
    // about 1.6 the kill is.
    w.StepSeconds(1.3);
    EXPECT_EQ(w.Store().GetInt(key::kEnemyKilled), 0);
    w.StepSeconds(0.3);
    EXPECT_EQ(w.Store().GetInt(key::kEnemyKilled), 1);
    EXPECT_EQ(w.Controller().numberEnemies->text, "1 / 2");
    // Long enough for a second count, started by the extra RagDollDie, to show up if there were
    // one.
    w.StepSeconds(3.0);
    EXPECT_EQ(w.Store().GetInt(key::kEnemyKilled), 1);
    EXPECT_FALSE(e.once);
}

// A dying soldier drops the gun he was holding: the pickup draws his gun's mesh at his gun's
// size and heading, not its plain box; a soldier with no gun model drops the box.
TEST(CharacterDamage, TheDroppedGunIsTheOneHeHeld) {
    for (bool dressed : {true, false}) {
        SCOPED_TRACE(dressed ? "soldier with a gun model" : "soldier without one");
        EnemyWorld w;
        CharacterDamage& e = *w.Enemies()[0];
        engine::GameObject* gun = e.gunObj.Get();
        ASSERT_NE(gun, nullptr);
        engine::Transform* held = gun->transform().Find("GunModel");
        ASSERT_NE(held, nullptr) << "mission soldiers carry a modelled gun";
        // Mesh and size are read now because the model is destroyed below in one case, and the
        // kill takes the gun out of his hands in both.
        const auto heldMesh = held->gameObject().GetComponent<engine::MeshRenderer>()->mesh();
        const Vec3 heldScale = held->lossyScale();
        if (!dressed) {
            w.Destroy(&held->gameObject());
            // Destruction is queued, so a frame runs to have the model gone before the kill looks
            // for it.
            w.StepFrames(1);
        }
        const Vec3 heldForward = gun->transform().forward();
        const Vec3 heldUp = gun->transform().up();
        PlayerHit(w, e, 1000.0f);
        w.StepFrames(1);
        ASSERT_TRUE(e.gunInst);
        engine::GameObject& dropped = *e.gunInst.Get();
        EXPECT_NE(dropped.GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_NE(dropped.GetComponent<engine::Rigidbody>(), nullptr);
        auto* box = dropped.GetComponent<engine::MeshRenderer>();
        ASSERT_NE(box, nullptr);
        engine::Transform* drawn = dropped.transform().Find("Model");
        // Exactly one of the two is seen, the plain box or the model; both at once would show a
        // box around the gun.
        EXPECT_EQ(box->enabled(), !dressed);
        ASSERT_EQ(drawn != nullptr, dressed);
        if (!dressed) continue;
        EXPECT_EQ(drawn->gameObject().GetComponent<engine::MeshRenderer>()->mesh(), heldMesh);
        // Far off it is drawn as coarsely as the gun in his hands was.
        const auto& heldFar = held->gameObject().GetComponent<engine::MeshRenderer>()->farMeshes();
        const auto& droppedFar =
            drawn->gameObject().GetComponent<engine::MeshRenderer>()->farMeshes();
        // The sizes must match before the loop indexes both lists.
        ASSERT_EQ(droppedFar.size(), heldFar.size());
        EXPECT_FALSE(droppedFar.empty());
        for (size_t i = 0; i < heldFar.size(); ++i)
            EXPECT_EQ(droppedFar[i].mesh, heldFar[i].mesh);
        // The pickup's own box collider does the touching; a second collider on the model would
        // change the shape that falls.
        EXPECT_EQ(drawn->gameObject().GetComponent<engine::Collider>(), nullptr);
        // World scale is compared, because a scale on the pickup itself would stretch a model
        // whose local scale looks right.
        EXPECT_NEAR(glm::distance(drawn->lossyScale(), heldScale), 0.0f, 1e-4f) << "stretched";
        // A dot product above 0.99 allows about 8 degrees of turn. Forward alone would miss a gun
        // rolled about its barrel, hence the check of up as well.
        EXPECT_GT(glm::dot(drawn->forward(), heldForward), 0.99f) << "turned round";
        EXPECT_GT(glm::dot(drawn->up(), heldUp), 0.99f) << "upside down";
        EXPECT_NEAR(glm::distance(drawn->position(), dropped.transform().position()), 0.0f, 1e-4f);
    }
}

// A mission soldier takes his hits through the mission's damage, which disables the kit's own
// health: he still flinches at a hit and goes slack when he falls, and his hand is left empty
// because his gun drops as a pickup.
TEST(CharacterDamage, ASeenSoldierFlinchesAtAHitAndFallsSlackWithAnEmptyHand) {
    EnemyWorld w;
    // Soldiers are posed for a viewer, and flinch and slackness are read from that animation.
    engine::RenderSystem::Of(w).AddViewer();
    CharacterDamage& e = *w.Enemies()[0];
    auto* animator = e.gameObject().GetComponentInChildren<shooter::SoldierAnimator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_FALSE(e.GetComponent<shooter::EnemyHealth>()->enabled());
    w.StepFrames(2);
    EXPECT_FLOAT_EQ(animator->flinch(), 0.0f);
    // A hit of 1 is far too small to kill, so he must flinch and yet not go slack.
    PlayerHit(w, e, 1.0f);
    w.StepFrames(1);
    EXPECT_GT(animator->flinch(), 0.9f);
    EXPECT_FALSE(animator->slack());

    // Fetched while he is alive, so that the same object can be followed after his death.
    engine::GameObject* held = animator->gunModel.Get();
    ASSERT_NE(held, nullptr);
    PlayerHit(w, e, 1000.0f);
    w.StepFrames(2);
    EXPECT_TRUE(animator->slack());
    // Both checks are needed: a model taken off the forearm could still be drawn somewhere else.
    EXPECT_FALSE(
        held->transform().IsChildOf(animator->piece(shooter::SoldierModel::ForearmR)->transform()));
    EXPECT_FALSE(held->activeInHierarchy()) << "a gun left in the dead hand beside the pickup";
    ASSERT_TRUE(e.gunInst);
    EXPECT_NE(e.gunInst->transform().Find("Model"), nullptr);
}

TEST(CharacterDamage, TheReplacementDeathLeavesAPosedCorpseAndCountsNoKill) {
    EnemyWorld w;
    CharacterDamage& e = *w.Enemies()[0];
    e.bodies.resize(1);  // an enemy without a ragdoll of his own
    e.deadReplacement = [](engine::World& world) {
        engine::GameObject* corpse = world.CreateObject("Corpse");
        engine::GameObject* chest = world.CreateObject("Chest", &corpse->transform());
        chest->AddComponent<engine::BoxCollider>();
        chest->AddComponent<engine::Rigidbody>();
        world.CreateObject("Elsewhere", &corpse->transform());
        return corpse;
    };
    // Noted before the kill, which queues the enemy for destruction.
    engine::Vec3 chestAt = e.transform().Find("Chest")->position();
    engine::GameObject& enemyObject = e.gameObject();
    PlayerHit(w, e, 1000.0f);
    // Found without a step in between, so the hit itself must have built the corpse.
    engine::GameObject* corpse = w.Find("Corpse");
    ASSERT_NE(corpse, nullptr);
    EXPECT_TRUE(enemyObject.destroyQueued());
    EXPECT_NEAR(glm::distance(corpse->transform().Find("Chest")->position(), chestAt), 0.0f, 1e-4f);
    // Past the second and a half after which a ragdoll death would have been counted.
    w.StepSeconds(2.0);
    EXPECT_EQ(w.Store().GetInt(key::kEnemyKilled), 0);
}

TEST(CharacterDamage, CopyTransformsRecurseFollowsNamesAndLeavesTheRest) {
    testing_support::TestWorld w;
    engine::GameObject* src = w.CreateObject("src");
    engine::GameObject* arm = w.CreateObject("Arm", &src->transform());
    arm->transform().SetLocalPosition(Vec3{1, 2, 3});
    engine::GameObject* hand = w.CreateObject("Hand", &arm->transform());
    hand->transform().SetLocalRotation(engine::math::Euler(0, 90, 0));
    src->transform().SetPosition(Vec3{10, 0, 0});
    engine::GameObject* dst = w.CreateObject("dst");
    engine::GameObject* dArm = w.CreateObject("Arm", &dst->transform());
    engine::GameObject* dHand = w.CreateObject("Hand", &dArm->transform());
    engine::GameObject* other = w.CreateObject("Other", &dst->transform());
    other->transform().SetLocalPosition(Vec3{0, 5, 0});
    // The roots are matched to each other whatever their names, and children are then paired by
    // name. The source root stands at (10, 0, 0) and its Arm at local (1, 2, 3), so the copied Arm
    // ends at (11, 2, 3).
    CharacterDamage::CopyTransformsRecurse(src->transform(), dst->transform());
    EXPECT_NEAR(glm::distance(dArm->transform().position(), Vec3{11, 2, 3}), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(dHand->transform().forward(), hand->transform().forward()), 0.0f,
                1e-5f);
    // Other has no namesake in the source and keeps its local (0, 5, 0), but it still moves with
    // the root, to (10, 5, 0).
    EXPECT_NEAR(glm::distance(other->transform().position(), Vec3{10, 5, 0}), 0.0f, 1e-5f);
}

TEST(CharacterDamage, AKillThroughAZoneKicksItsBodyAndOneWithoutABodyKicksNothing) {
    for (bool throughZone : {true, false}) {
        SCOPED_TRACE(throughZone ? "through the chest" : "the enemy's own collider");
        EnemyWorld w;
        CharacterDamage& e = *w.Enemies()[0];
        enemies::HitZone* chest = EnemyWorld::Zone(e, "Chest");
        ASSERT_NE(chest, nullptr);
        // Pushes him backwards, away from where he faces; the 30 below is the length of the blow's
        // vector.
        Vec3 dir = -e.transform().forward();
        if (throughZone)
            chest->ApplyDamage(1000.0f, dir * 30.0f, w.PlayerPosition(e), w.Attacker(), true,
                               false);
        else
            e.ApplyDamage(1000.0f, dir * 30.0f, w.PlayerPosition(e), w.Attacker(), true, false);
        // The kick shows as speed only once the physics has run.
        w.StepFrames(4);
        // Only the speed along the blow counts, so that the fall itself, which is mostly downward,
        // is not taken for a kick. The chest is measured in both cases, since both hits kill and
        // only the path of the hit differs.
        float along = glm::dot(chest->zoneBody->velocity(), dir);
        if (throughZone)
            EXPECT_GT(along, 1.0f);
        else
            EXPECT_LT(along, 1.0f);
    }
}

}  // namespace
}  // namespace enemies_test
