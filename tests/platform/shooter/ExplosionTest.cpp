/*
 * Checks what a blast does to enemies, loose bodies and other damage receivers around it, and how
 * bullet marks are capped and reused. The blast comes from a thrown grenade, a direct Detonate
 * call or a shot barrel, and its effect is read from hit points, velocities or the hits a HitLog
 * has collected. Each test builds its own world and steps a frame once the scene stands, so the
 * objects are in place before the blast or the rays.
 */
#include <gtest/gtest.h>

#include "ShooterTestScene.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/shooter/Effects.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyBuilder.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/EnemyRegistry.h"
#include "platform/shooter/ExplosiveBarrel.h"
#include "platform/shooter/Grenade.h"
#include "platform/shooter/ObjectPool.h"
#include "platform/shooter/PlayerController.h"

namespace {

using shooter::EnemyHealth;

// Records every hit it takes.
class HitLog : public engine::Component, public shooter::Damageable {
public:
    // Copies of the hits in the order they came, so a test can check both their number and their
    // kind. With no hit points to lose, the target goes on recording after the first blast.
    std::vector<shooter::DamageInfo> hits;
    void ApplyDamage(const shooter::DamageInfo& info) override { hits.push_back(info); }
};

EnemyHealth* Enemy(shooter_test::ShooterWorld& w, engine::Vec3 at) {
    shooter::EnemySpec spec;
    spec.position = at;
    // Five times the 200 damage the grenade test gives its blast.
    spec.hitPoints = 1000.0f;  // survives, so the damage can be read
    spec.type.sightRange = 1.0f;
    return shooter::BuildEnemy(w, spec)->GetComponent<EnemyHealth>();
}

TEST(ExplosionTest, GrenadeHurtsEnemiesInRangeAsAnExplosionButNotBehindCover) {
    shooter_test::ShooterWorld w;
    // With the blast radius of 6 set below, the enemies at 2 and 4.5 are inside it, the one at 9
    // is outside, and the one at 3 is inside but has the wall in front of him.
    EnemyHealth* near = Enemy(w, {2.0f, 0.0f, 0.0f});
    EnemyHealth* far = Enemy(w, {4.5f, 0.0f, 0.0f});
    EnemyHealth* covered = Enemy(w, {0.0f, 0.0f, -3.0f});
    EnemyHealth* outside = Enemy(w, {0.0f, 0.0f, 9.0f});
    // Spans z = -1.65 to -1.35 and x = -2 to 2, which puts it between the grenade and the covered
    // enemy and leaves the line to the two on the x axis open.
    w.Wall({0.0f, 1.5f, -1.5f}, {4.0f, 3.0f, 0.3f});
    w.StepFrames(1);
    shooter::Grenade* g =
        shooter::Grenade::Throw(w, 0, {0.0f, 0.2f, 0.0f}, engine::Vec3{0.0f}, 0.5f);
    ASSERT_NE(g, nullptr);
    // The blast can still be changed after the throw because its values are not needed until the
    // fuse of 0.5 seconds has run out.
    g->blast.radius = 6.0f;
    g->blast.damage = 200.0f;
    w.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(near->hitPoints, 1000.0f);  // the fuse has not burnt down yet
    // Brings the total to 0.7 seconds, past the fuse.
    w.StepSeconds(0.3);
    EXPECT_LT(near->hitPoints, 1000.0f);
    EXPECT_TRUE(near->lastHit().explosion);
    EXPECT_TRUE(near->lastHit().fromPlayer);
    EXPECT_LT(far->hitPoints, 1000.0f);
    // Falloff: the nearer enemy loses more.
    EXPECT_LT(near->hitPoints, far->hitPoints);
    EXPECT_FLOAT_EQ(covered->hitPoints, 1000.0f);
    EXPECT_FLOAT_EQ(outside->hitPoints, 1000.0f);
}

TEST(ExplosionTest, BlastPushesLooseBodiesAndKillsWithARagdoll) {
    shooter_test::ShooterWorld w;
    engine::GameObject* ball = w.CreateObject("Ball");
    ball->transform().SetPosition({2.0f, 0.5f, 0.0f});
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    auto* body = ball->AddComponent<engine::Rigidbody>();
    shooter::EnemySpec spec;
    spec.position = {0.0f, 0.0f, 2.0f};
    EnemyHealth* enemy = shooter::BuildEnemy(w, spec)->GetComponent<EnemyHealth>();
    w.StepFrames(1);
    // The default settings are used on purpose: they must be enough to kill an enemy of default
    // hit points two units away.
    shooter::Explosion::Settings s;
    shooter::Explosion::Detonate(w, {0.0f, 0.3f, 0.0f}, s);
    w.StepFrames(1);
    // The ball lies on the +X side of the blast, so being pushed away from it shows as positive x
    // velocity.
    EXPECT_GT(body->velocity().x, 1.0f);
    EXPECT_TRUE(enemy->dead());
    EXPECT_EQ(shooter::EnemyRegistry::Of(w).count(), 0);
}

TEST(ExplosionTest, BarrelExplodesOnceAndSetsOffItsNeighbour) {
    shooter_test::ShooterWorld w;
    std::vector<shooter::ExplosiveBarrel*> barrels;
    for (float x : {0.0f, 2.0f}) {
        engine::GameObject* go = w.CreateObject("Barrel");
        go->SetLayer(shooter::layers::kProps);
        go->transform().SetPosition({x, 0.6f, 0.0f});
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        barrels.push_back(go->AddComponent<shooter::ExplosiveBarrel>());
    }
    // Stands 4 from the first barrel and 2 from the second, within reach of both blasts, so its
    // log gets one entry for each barrel that goes off.
    engine::GameObject* target = w.CreateObject("Target");
    target->transform().SetPosition({4.0f, 0.6f, 0.0f});
    target->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    auto* log = target->AddComponent<HitLog>();
    w.StepFrames(1);
    shooter::DamageInfo shot;
    shot.amount = 10.0f;
    shot.fromPlayer = true;
    barrels[0]->ApplyDamage(shot);
    // Waiting here also rules out that the weak shot sets the barrel off after a delay.
    w.StepSeconds(0.5);
    EXPECT_FALSE(barrels[0]->exploded());  // 30 hit points: one shot is not enough
    // The first shot left 30 - 10 = 20 hit points, so 25 more finish the barrel. Only this one is
    // shot; the neighbour has to be set off by the blast.
    shot.amount = 25.0f;
    barrels[0]->ApplyDamage(shot);
    w.StepSeconds(1.0);
    ASSERT_EQ(log->hits.size(), 2u);  // both barrels went off, each once
    EXPECT_TRUE(log->hits[0].explosion);
    // The blast must carry over from the shot that it was the player's doing.
    EXPECT_TRUE(log->hits[0].fromPlayer);
    // Both barrels have the same name, so finding none means that both are gone. The pointers in
    // the list are not to be used from here on.
    EXPECT_EQ(w.Find("Barrel"), nullptr);
}

TEST(ExplosionTest, PoolReusesAndCapsBulletMarks) {
    shooter_test::ShooterWorld w;
    shooter::Effects* fx = nullptr;
    {
        engine::World::BuildScope scope(w);  // the cap is read when it wakes
        fx = w.CreateObject("Effects")->AddComponent<shooter::Effects>();
        fx->maxBulletMarks = 5;
    }
    engine::GameObject* wall = w.Wall({0.0f, 1.0f, 5.0f}, {10.0f, 2.0f, 0.5f});
    w.StepFrames(1);
    auto& physics = engine::PhysicsWorld::Of(w);
    for (int i = 0; i < 12; ++i) {
        // The twelve rays run from x = -2.0 to 1.3 in steps of 0.3, all within the wall's width of
        // 10, so each leaves a mark at a place of its own.
        auto hit = physics.Raycast({i * 0.3f - 2.0f, 1.0f, 0.0f}, engine::math::kForward, 20.0f);
        ASSERT_TRUE(hit.hit);
        fx->BulletMarks(hit, false);
    }
    shooter::ObjectPool* pool = fx->pool();
    // Twelve marks with a cap of 5: the first five are built and the other seven have to reuse
    // them.
    EXPECT_EQ(pool->builtCount(fx->bulletMarkEntry()), 5);
    EXPECT_EQ(pool->activeCount(fx->bulletMarkEntry()), 5);
    // They stick to the wall they struck.
    int onWall = 0;
    // Counts the wall's active children only; the bool adds 1 or 0.
    for (engine::Transform* child : wall->transform().children())
        onWall += child->gameObject().activeSelf();
    EXPECT_EQ(onWall, 5);
}

}  // namespace
