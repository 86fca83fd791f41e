/*
 * Runs built enemies in a stepped test world and checks sight, shooting, damage, backstabs, death,
 * group spawning and patrol. The fixture owns the world and keeps raw pointers to the player, the
 * enemy and its components; they stay null until Place has built the scene, so a test that reads
 * them calls Place first. The other tests build their own objects, in the fixture's world or in a
 * new one for each case. A test sets up its scene, steps the world by frames or seconds where time
 * matters, and then reads the state the components were left in.
 */
#include <gtest/gtest.h>

#include "ShooterTestScene.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyAttack.h"
#include "platform/shooter/EnemyBuilder.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/EnemyRegistry.h"
#include "platform/shooter/EnemySpawner.h"
#include "platform/shooter/PlayerBuilder.h"
#include "platform/shooter/PlayerController.h"

namespace {

using shooter::EnemyAI;
using shooter::EnemyHealth;

// An accuracy of 1 takes chance out of the shooting, so tests can reckon with exact hits. Tests
// that need another marksman take this one and change single fields.
shooter::EnemyType SureShot() {
    shooter::EnemyType t;
    t.name = "marksman";
    t.accuracy = 1.0f;
    t.damagePerShot = 30.0f;
    t.fireInterval = 0.4f;
    t.reactionTime = 0.2f;
    t.sightRange = 40.0f;
    return t;
}

class EnemyTest : public ::testing::Test {
protected:
    // The player at the origin looking along +Z; an enemy `distance` ahead facing him.
    void Place(float distance, shooter::EnemyType type = SureShot()) {
        engine::GameObject* p = shooter::BuildPlayer(world, shooter::PlayerSpec{});
        player = p->GetComponent<shooter::PlayerController>();
        shooter::EnemySpec spec;
        spec.type = type;
        spec.position = engine::Vec3{0.0f, 0.0f, distance};
        // The player stands at the origin, so an enemy at +Z must be turned by 180 degrees to look
        // at him. At yaw 0 he has his back to the player, which the backstab and facing-away tests
        // make use of.
        spec.yaw = 180.0f;
        enemy = shooter::BuildEnemy(world, spec);
        ai = enemy->GetComponent<EnemyAI>();
        health = enemy->GetComponent<EnemyHealth>();
    }
    // The pointers below are borrowed from this world and stay valid only as long as their objects
    // do; the death test sees an enemy removed while the fixture still points to it.
    shooter_test::ShooterWorld world;
    shooter::PlayerController* player = nullptr;
    engine::GameObject* enemy = nullptr;
    EnemyAI* ai = nullptr;
    EnemyHealth* health = nullptr;
};

TEST_F(EnemyTest, BuildsBodyPartsOnTheEnemyLayer) {
    Place(10.0f);
    EXPECT_EQ(enemy->layer(), shooter::layers::kEnemy);
    // The parts are looked up by name as children of the enemy. The null check is an ASSERT
    // because the next line dereferences the result.
    for (const char* part : {"NeckHead", "Chest", "Hips", "LeftArm", "RightLeg"}) {
        engine::Transform* t = enemy->transform().Find(part);
        ASSERT_NE(t, nullptr) << part;
        EXPECT_EQ(t->gameObject().layer(), shooter::layers::kEnemy) << part;
    }
    world.StepFrames(1);
    // A ray at head height strikes the head part, one at chest height the chest.
    auto& physics = engine::PhysicsWorld::Of(world);
    // Both rays start at the player's place, and the mask lets them strike colliders on the enemy
    // layer only. The two heights differ by just 0.38, so the test also pins where the head ends
    // and the chest begins.
    auto head = physics.Raycast(engine::Vec3{0, 1.68f, 0}, engine::math::kForward, 50.0f,
                                engine::LayerBit(shooter::layers::kEnemy));
    ASSERT_TRUE(head.hit);
    EXPECT_EQ(head.collider->gameObject().name(), "NeckHead");
    auto chest = physics.Raycast(engine::Vec3{0, 1.3f, 0}, engine::math::kForward, 50.0f,
                                 engine::LayerBit(shooter::layers::kEnemy));
    ASSERT_TRUE(chest.hit);
    EXPECT_EQ(chest.collider->gameObject().name(), "Chest");
}

TEST_F(EnemyTest, EachKindFiresWithTheSoundOfItsGun) {
    struct Case {
        const char* fireSound;
        const char* heard;
    };
    // The name asked for is paired with the name of the clip the enemy ends up with. One that
    // matches no gun, such as "kazoo", has to fall back to "rifleShot", so the enemy is never left
    // without a clip.
    for (Case c : {Case{"machineGunShot", "machineGunShot"}, Case{"sniperShot", "sniperShot"},
                   Case{"", "rifleShot"}, Case{"kazoo", "rifleShot"}}) {
        SCOPED_TRACE(c.fireSound);
        // A world for each case keeps the enemies apart. It is not stepped: the clip must already
        // be chosen when BuildEnemy returns.
        shooter_test::ShooterWorld w;
        shooter::EnemySpec spec;
        spec.type.fireSound = c.fireSound;
        engine::GameObject* e = shooter::BuildEnemy(w, spec);
        const shooter::EnemyAttack* attack = e->GetComponent<EnemyAI>()->attack.Get();
        ASSERT_NE(attack, nullptr);
        ASSERT_NE(attack->fireSound, nullptr);
        EXPECT_EQ(attack->fireSound->name(), c.heard);
    }
}

TEST_F(EnemyTest, AnEnemyThatSeesThePlayerShootsAndKillsHim) {
    Place(12.0f);
    int fails = 0;
    // Counting the calls, where a flag would only show that one came, lets the test notice a
    // second call.
    player->onFail = [&] { ++fails; };
    world.StepSeconds(3.0);
    EXPECT_TRUE(ai->huntPlayer);
    EXPECT_TRUE(player->dead());
    EXPECT_EQ(fails, 1);
    auto* attack = enemy->GetComponentInChildren<shooter::EnemyAttack>();
    // The player has 100 hit points and each hit takes 30: three hits leave 10, so it takes the
    // fourth to bring him down.
    EXPECT_GE(attack->hits(), 4);
    // A dead player is not shot at any more.
    int shots = attack->shotsFired();
    // Two seconds hold five fire intervals of 0.4, so an enemy that kept shooting would have
    // raised the count.
    world.StepSeconds(2.0);
    EXPECT_EQ(attack->shotsFired(), shots);
}

TEST_F(EnemyTest, AccuracyDecidesHowManyShotsHit) {
    shooter::EnemyType poor = SureShot();
    poor.accuracy = 0.25f;
    poor.damagePerShot = 0.01f;  // the player lives through the whole string
    poor.fireInterval = 0.1f;
    Place(12.0f, poor);
    world.StepSeconds(20.0);
    auto* attack = enemy->GetComponentInChildren<shooter::EnemyAttack>();
    // At one shot every 0.1 seconds, 20 seconds have room for about 200 shots. Asking for more
    // than 100 allows for the reaction time, gives the rate enough samples and keeps the division
    // below away from zero.
    ASSERT_GT(attack->shotsFired(), 100);
    float rate = float(attack->hits()) / float(attack->shotsFired());
    // Accepts 0.17 to 0.33. For 100 independent shots at 0.25 the spread is about 0.043, for 200
    // about 0.031, so the margin is roughly two spreads or more.
    EXPECT_NEAR(rate, 0.25f, 0.08f);
}

TEST_F(EnemyTest, AWallOrTheRangeHidesThePlayer) {
    struct Case {
        const char* name;
        bool wall;
        float range;
    };
    // Each case leaves one reason not to see the player, who is 12 away. With the wall the range
    // of 40 would be ample; without it the range of 8 falls short.
    for (const Case c : {Case{"wall", true, 40.0f}, Case{"range", false, 8.0f}}) {
        SCOPED_TRACE(c.name);
        shooter_test::ShooterWorld w;
        engine::GameObject* p = shooter::BuildPlayer(w, shooter::PlayerSpec{});
        // The arguments are centre and full size: the wall reaches from the ground to height 3 and
        // from x = -3 to 3, so it cuts the straight line between the two at z = 5.
        if (c.wall) w.Wall(engine::Vec3{0.0f, 1.5f, 5.0f}, engine::Vec3{6.0f, 3.0f, 0.5f});
        shooter::EnemySpec spec;
        spec.type = SureShot();
        spec.type.sightRange = c.range;
        spec.position = engine::Vec3{0.0f, 0.0f, 12.0f};
        spec.yaw = 180.0f;
        engine::GameObject* e = shooter::BuildEnemy(w, spec);
        w.StepSeconds(3.0);
        EXPECT_FALSE(e->GetComponent<EnemyAI>()->seesTarget());
        EXPECT_FALSE(e->GetComponent<EnemyAI>()->huntPlayer);
        EXPECT_EQ(e->GetComponentInChildren<shooter::EnemyAttack>()->shotsFired(), 0);
        EXPECT_FLOAT_EQ(p->GetComponent<shooter::PlayerController>()->hitPoints, 100.0f);
    }
}

TEST_F(EnemyTest, AnEnemyFacingAwayDoesNotSeeUntilHurt) {
    Place(12.0f);
    // The yaw of his post and his present rotation are both set to 0, so that nothing is left of
    // the 180 from Place that could bring him round to the player.
    ai->postYaw = 0.0f;
    enemy->transform().SetRotation(engine::math::Euler(0, 0, 0));
    world.StepSeconds(2.0);
    EXPECT_FALSE(ai->huntPlayer);
    shooter::DamageInfo hit;
    hit.amount = 10.0f;
    hit.fromPlayer = true;
    // The hit comes from where the player stands, at about eye height, which is behind the enemy.
    hit.attackerPosition = engine::Vec3{0.0f, 1.7f, 0.0f};
    health->ApplyDamage(hit);
    // Both flags must be set by ApplyDamage itself, before another frame runs. Hunting and
    // shooting back are given the next three seconds.
    EXPECT_TRUE(ai->damaged);
    EXPECT_TRUE(ai->playerAttacked);
    world.StepSeconds(3.0);
    EXPECT_TRUE(ai->huntPlayer);
    EXPECT_LT(player->hitPoints, 100.0f);
}

TEST_F(EnemyTest, StandingBehindAnEnemyAllowsABackstab) {
    Place(1.0f);
    ai->type.sightRange = 0.1f;  // he must not turn round
    world.StepFrames(2);
    EXPECT_FALSE(player->canBackstab);  // face to face
    enemy->transform().SetRotation(engine::math::Euler(0, 0, 0));
    ai->postYaw = 0.0f;
    // The distance is still 1 and only the facing has changed, so the flags have to depend on it.
    // The enemy and the player each hold one of the two flags, and two frames let both sides catch
    // up with the turn.
    world.StepFrames(2);
    EXPECT_TRUE(ai->playerIsBehind);
    EXPECT_TRUE(player->canBackstab);
}

TEST_F(EnemyTest, DeathLeavesTheRegistryRagdollsAndRemovesTheBody) {
    Place(30.0f);
    world.StepFrames(1);
    auto& registry = shooter::EnemyRegistry::Of(world);
    EXPECT_EQ(registry.count(), 1);
    int deaths = 0;
    health->onDeath = [&](EnemyHealth&) { ++deaths; };
    // The body is looked for after 2.0 seconds, when it must still lie there, and after 2.0 + 1.5
    // = 3.5, when the 3 seconds are over.
    health->bodyStayTime = 3.0f;
    auto* chest = enemy->transform().Find("Chest")->gameObject().GetComponent<engine::Rigidbody>();
    shooter::DamageInfo hit;
    hit.amount = 150.0f;
    hit.fromPlayer = true;
    hit.direction = engine::math::kForward;
    hit.hitBody = chest;
    hit.bodyForce = 10.0f;
    health->ApplyDamage(hit);
    // The same deadly hit again: a dead enemy must ignore it, or onDeath would run twice.
    health->ApplyDamage(hit);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(health->dead());
    // No frame has run since the hit, so leaving the registry, switching off the AI and freeing
    // the body all have to happen inside ApplyDamage.
    EXPECT_EQ(registry.count(), 0);
    EXPECT_FALSE(ai->enabled());
    EXPECT_FALSE(chest->isKinematic());
    float before = chest->transform().position().y;
    world.StepSeconds(2.0);
    EXPECT_LT(chest->transform().position().y, before - 0.3f);  // the body falls
    // The name is copied while the enemy exists. After the removal his pointer must not be used,
    // so the last check goes by name.
    const std::string name = enemy->name();
    ASSERT_NE(world.Find(name), nullptr);
    world.StepSeconds(1.5);
    EXPECT_EQ(world.Find(name), nullptr);
}

TEST_F(EnemyTest, SpawnerBuildsItsGroupWhenSwitchedOnAndKeepsTheList) {
    engine::GameObject* group = world.CreateObject("Group");
    // The group is switched off before the spawner is added, so the list can be filled at leisure;
    // switching it on is what builds the enemies.
    group->SetActive(false);
    auto* spawner = group->AddComponent<shooter::EnemySpawner>();
    for (int i = 0; i < 3; ++i) {
        shooter::EnemySpec spec;
        spec.position = engine::Vec3{float(i) * 3.0f, 0.0f, 20.0f};
        spawner->enemies.push_back(spec);
    }
    world.StepFrames(1);
    EXPECT_EQ(shooter::EnemyRegistry::Of(world).count(), 0);
    group->SetActive(true);
    world.StepFrames(1);
    EXPECT_EQ(spawner->totalSpawned(), 3);
    EXPECT_EQ(shooter::EnemyRegistry::Of(world).count(), 3);
    EnemyAI* first = spawner->spawnedEnemies[0].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->spawned);
    EXPECT_EQ(first->spawner.Get(), spawner);
    shooter::DamageInfo hit;
    hit.amount = 500.0f;
    // The kill must lower aliveCount at once. totalSpawned counts what was built and not who is
    // left, so it still reads 3 at the end.
    first->GetComponent<EnemyHealth>()->ApplyDamage(hit);
    EXPECT_EQ(spawner->aliveCount(), 2);
    // Switched off and on again it does not build a second group.
    group->SetActive(false);
    group->SetActive(true);
    EXPECT_EQ(spawner->totalSpawned(), 3);
}

TEST_F(EnemyTest, PatrolWalksTheGroundWithoutPassingWalls) {
    shooter::EnemySpec spec;
    spec.position = engine::Vec3{0.0f, 0.0f, 0.0f};
    spec.patrol = {engine::Vec3{0.0f, 0.0f, 10.0f}, engine::Vec3{0.0f, 0.0f, 0.0f}};
    // The wall is 0.5 thick around z = 5, so its near face is at 4.75. The first patrol point at z
    // = 10 lies behind it and cannot be reached in a straight line.
    world.Wall(engine::Vec3{0.0f, 1.5f, 5.0f}, engine::Vec3{20.0f, 3.0f, 0.5f});
    engine::GameObject* e = shooter::BuildEnemy(world, spec);
    float furthest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        world.StepFrames(1);
        // The largest z is kept frame by frame because he may have turned back toward the second
        // point by the time the loop ends.
        furthest = std::max(furthest, e->transform().position().z);
    }
    EXPECT_GT(furthest, 3.5f);  // he walked up to the wall
    EXPECT_LT(furthest, 5.0f);  // and not through it
    EXPECT_NEAR(e->transform().position().y, 0.0f, 0.2f);
}

}  // namespace
