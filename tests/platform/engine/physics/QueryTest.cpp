/*
 * Fires rays, swept spheres, lines and overlap checks at known shapes and compares the collider,
 * distance and other details of the hit. QueryScene sets up a row of boxes along +z for the tests
 * on masks, triggers and ranges, and the later tests build bodies, hierarchies and meshes of their
 * own. Many objects are moved, switched off or relabelled between queries without a step, since a
 * query has to see the world as it is at that moment. Distances are measured to the near face, so
 * a box of 1 m centred at 10 is hit at 9.5.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace {

using engine::LayerBit;
using engine::QueryTriggers;
using engine::Vec3;
using physics_test::PhysicsScene;

constexpr int kEnemy = 13;
constexpr int kWater = 18;

// Along +z from the origin: a wall at 5 on the water layer, a trigger at 7, an enemy box at 10
// and a prop at 20, each a metre thick.
class QueryScene : public ::testing::Test {
protected:
    // The near faces lie at z = 4.5, 6.5, 9.5 and 19.5. The enemy box is only 1 m wide, so a ray
    // at x = 0.8 goes past it while the others are still hit.
    void SetUp() override {
        scene.Box("Wall", {0, 0, 5}, {4, 4, 1}, kWater);
        scene.Box("Trigger", {0, 0, 7}, {4, 4, 1})
            ->GetComponent<engine::Collider>()
            ->SetIsTrigger(true);
        scene.Box("Enemy", {0, 0, 10}, {1, 1, 1}, kEnemy);
        scene.Box("Prop", {0, 0, 20}, {4, 4, 1});
    }
    PhysicsScene scene;
};

// Runs one table through Raycast and SphereCast. Each pair of limits sits just around a face: the
// enemy at 9.5 is out of reach for 9.0 and within reach for 9.6. A cast that starts inside a box
// must not report that box, so from z = 10 the prop is hit, 9.5 m on.
TEST_F(QueryScene, CastsHitTheNearestColliderInTheMask) {
    const engine::LayerMask all = engine::kAllLayers;
    const engine::LayerMask noWater = all & ~LayerBit(kWater);
    struct Case {
        const char* what;
        bool sphere;
        Vec3 origin;
        float maxDistance;
        engine::LayerMask mask;
        QueryTriggers triggers;
        const char* expected;  // nullptr: no hit
        // For a sphere this is the way its centre travels, half a metre less than for the ray: 9.5
        // - 0.5 = 9.0. A 0 on a row that expects a hit leaves the distance unchecked.
        float distance;
    } cases[] = {
        {"mask in: the wall", false, {0, 0, 0}, 100, all, QueryTriggers::Ignore, "Wall", 4.5f},
        {"through a masked-out wall",
         false,
         {0, 0, 0},
         100,
         noWater,
         QueryTriggers::Ignore,
         "Enemy",
         9.5f},
        {"enemy layer only",
         false,
         {0, 0, 0},
         100,
         LayerBit(kEnemy),
         QueryTriggers::Ignore,
         "Enemy",
         9.5f},
        {"mask out: the prop",
         false,
         {0, 0, 0},
         100,
         LayerBit(0),
         QueryTriggers::Ignore,
         "Prop",
         19.5f},
        {"triggers when asked",
         false,
         {0, 0, 0},
         100,
         noWater,
         QueryTriggers::Collide,
         "Trigger",
         6.5f},
        {"beyond the maximum distance",
         false,
         {0, 0, 0},
         9.0f,
         LayerBit(kEnemy),
         QueryTriggers::Ignore,
         nullptr,
         0},
        {"just within it",
         false,
         {0, 0, 0},
         9.6f,
         LayerBit(kEnemy),
         QueryTriggers::Ignore,
         "Enemy",
         9.5f},
        {"from inside a box", false, {0, 0, 10}, 100, noWater, QueryTriggers::Ignore, "Prop", 9.5f},
        {"ray beside the enemy misses",
         false,
         {0.8f, 0, 0},
         100,
         LayerBit(kEnemy),
         QueryTriggers::Ignore,
         nullptr,
         0},
        {"sphere beside the enemy hits",
         true,
         {0.8f, 0, 0},
         100,
         LayerBit(kEnemy),
         QueryTriggers::Ignore,
         "Enemy",
         0},
        {"sphere through a masked-out wall",
         true,
         {0, 0, 0},
         100,
         noWater,
         QueryTriggers::Ignore,
         "Enemy",
         9.0f},
        {"sphere stops at the wall",
         true,
         {0, 0, 0},
         100,
         all,
         QueryTriggers::Ignore,
         "Wall",
         4.0f},
        {"sphere from inside a box",
         true,
         {0, 0, 10},
         100,
         noWater,
         QueryTriggers::Ignore,
         "Prop",
         9.0f},
        {"sphere beyond the maximum distance",
         true,
         {0, 0, 0},
         8.5f,
         LayerBit(kEnemy),
         QueryTriggers::Ignore,
         nullptr,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::RaycastHit hit =
            c.sphere
                ? scene.physics->SphereCast(c.origin, 0.5f, {0, 0, 1}, c.maxDistance, c.mask,
                                            c.triggers)
                : scene.physics->Raycast(c.origin, {0, 0, 1}, c.maxDistance, c.mask, c.triggers);
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        // These boxes have no Rigidbody, so the hit names the collider's own transform and a null
        // body.
        EXPECT_EQ(hit.transform, &hit.collider->transform());
        EXPECT_EQ(hit.rigidbody, nullptr);
        if (c.distance > 0) {
            EXPECT_NEAR(hit.distance, c.distance, 0.02f);
        }
        // The surface struck must face back towards the caster. The bound is loose because the
        // sphere beside the enemy meets an edge, where the normal is slanted: 0.3 across and 0.4
        // back over a radius of 0.5 gives -0.8.
        EXPECT_LT(hit.normal.z, -0.5f);
    }
}

TEST_F(QueryScene, RaycastAllListsEveryHitNearestFirstAndLinecastStopsAtItsEnd) {
    // Starting at z = -1 adds a metre to each distance, which is why the enemy comes out at 10.5
    // and not 9.5.
    auto hits = scene.physics->RaycastAll({0, 0, -1}, {0, 0, 1}, 100, engine::kAllLayers,
                                          QueryTriggers::Collide);
    std::vector<std::string> names;
    for (auto& h : hits)
        names.push_back(h.collider->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Wall", "Trigger", "Enemy", "Prop"}));
    EXPECT_NEAR(hits[2].distance, 10.5f, 0.01f);

    // The enemy's face is at 9.5, so a line ending at 9.4 falls short and one ending at 9.6
    // reaches it. Both cross the trigger at 7, which a line ignores by default.
    EXPECT_FALSE(scene.physics->Linecast({0, 0, 6}, {0, 0, 9.4f}));
    auto line = scene.physics->Linecast({0, 0, 6}, {0, 0, 9.6f});
    ASSERT_TRUE(line);
    EXPECT_NEAR(line.point.z, 9.5f, 0.01f);
}

TEST_F(QueryScene, AMovedFixedColliderIsFoundWhereItNowIsBeforeAnyStep) {
    engine::GameObject* enemy = scene.Find("Enemy");
    // No step follows, so the query itself has to pick up the new place: 30 - 0.5 = 29.5.
    enemy->transform().SetPosition({0, 0, 30});
    auto hit = scene.physics->Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBit(kEnemy));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 29.5f, 0.01f);

    // A change of layer counts at once too: the old mask loses the box, and the new one finds it
    // further down.
    enemy->SetLayer(3);
    EXPECT_FALSE(scene.physics->Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBit(kEnemy)));
    // Switching the collider off hides it from the same ray that finds it again when it is back
    // on.
    enemy->GetComponent<engine::Collider>()->SetEnabled(false);
    EXPECT_FALSE(scene.physics->Raycast({0, 0, 25}, {0, 0, 1}, 100, LayerBit(3)));
    enemy->GetComponent<engine::Collider>()->SetEnabled(true);
    EXPECT_TRUE(scene.physics->Raycast({0, 0, 25}, {0, 0, 1}, 100, LayerBit(3)));
}

TEST_F(QueryScene, BadCastsHitNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A ray without a direction, one from a NaN origin and one with a negative length are each
    // answered with no hit.
    EXPECT_FALSE(scene.physics->Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(scene.physics->Raycast({nan, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(scene.physics->Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
    // Infinity is a valid length, unlike the values above, and must still find the wall.
    EXPECT_TRUE(
        scene.physics->Raycast({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity()));
}

TEST(Query, AHitOnABodyReportsThePartStruckAndTheBody) {
    PhysicsScene scene;
    // One body, a chest box on its object and a head sphere on a child on the enemy layer.
    engine::GameObject* enemy = scene.CreateObject("Enemy");
    enemy->transform().SetPosition({0, 1, 10});
    enemy->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    engine::GameObject* head = scene.CreateObject("NeckHead", &enemy->transform());
    head->SetLayer(kEnemy);
    // The head's centre comes to (0, 2, 10), above the chest box, which ends at 1.5. A ray at
    // height 2 can therefore meet only the head.
    head->transform().SetLocalPosition({0, 1, 0});
    head->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    auto* body = enemy->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);

    auto chest = scene.physics->Raycast({0, 1, 0}, {0, 0, 1});
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest.collider->gameObject().name(), "Enemy");
    EXPECT_EQ(chest.rigidbody, body);
    auto shot = scene.physics->Raycast({0, 2, 0}, {0, 0, 1}, 100, LayerBit(kEnemy));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot.collider->gameObject().name(), "NeckHead");
    EXPECT_EQ(shot.rigidbody, body);
    // The transform is that of the object with the body, not the head's. The part struck is known
    // from the collider.
    EXPECT_EQ(shot.transform, &enemy->transform());
    // The head's centre is 10 m away and its radius is 0.3, which leaves 9.7.
    EXPECT_NEAR(shot.distance, 9.7f, 0.01f);
    // Layers belong to each part: the chest is on the default layer, so a mask for enemies goes
    // through it even though its head is one.
    EXPECT_FALSE(scene.physics->Raycast({0, 1, 0}, {0, 0, 1}, 100, LayerBit(kEnemy)));
}

// Between steps each query brings Bullet up to the transforms that moved since the last one:
// a limb moved on its own (the body still), a collider moved through its grandparent, and a
// moved object destroyed before the next query.
TEST(Query, EveryKindOfMoveBetweenQueriesIsSeenByTheNext) {
    PhysicsScene scene;
    engine::GameObject* enemy = scene.CreateObject("Enemy");
    enemy->transform().SetPosition({0, 0, 10});
    // A tall torso keeps the body's bounds around wherever the limb goes.
    enemy->AddComponent<engine::BoxCollider>()->SetSize({1, 4, 1});
    engine::GameObject* arm = scene.CreateObject("Arm", &enemy->transform());
    engine::GameObject* hand = scene.CreateObject("Hand", &arm->transform());
    hand->SetLayer(kEnemy);
    hand->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    enemy->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    engine::GameObject* base = scene.CreateObject("Base");
    engine::GameObject* mid = scene.CreateObject("Mid", &base->transform());
    engine::GameObject* crate = scene.CreateObject("Crate", &mid->transform());
    crate->SetLayer(3);
    crate->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    // Looks along +z for the enemy layer, where the hand is the sole collider. The torso on the
    // default layer can't be hit by mistake.
    auto handAt = [&](engine::Vec3 from) {
        return scene.physics->Raycast(from, {0, 0, 1}, 100, LayerBit(kEnemy));
    };
    // The hand has to be found in its first place, or the miss below would prove nothing.
    ASSERT_TRUE(handAt({0, 0, 0}));

    arm->transform().SetLocalPosition({0, 1.5f, 0});  // only the limb: the body stays
    // The old place must be empty as well as the new one filled.
    EXPECT_FALSE(handAt({0, 0, 0}));
    auto raised = handAt({0, 1.5f, 0});
    ASSERT_TRUE(raised);
    // The hand's centre is at z = 10 and its radius is 0.25, hence 9.75.
    EXPECT_NEAR(raised.distance, 9.75f, 0.01f);

    // The crate is still at the origin, so this ray at x = 5 misses. The query also brings physics
    // up to date before the move that follows.
    EXPECT_FALSE(scene.physics->Raycast({5, 0, 0}, {0, 0, 1}, 100, LayerBit(3)));
    base->transform().SetPosition({5, 0, 20});  // two levels up
    auto crateHit = scene.physics->Raycast({5, 0, 0}, {0, 0, 1}, 100, LayerBit(3));
    ASSERT_TRUE(crateHit);
    // The crate has no offset from its grandparent, so its centre lands at z = 20 and its face at
    // 19.5.
    EXPECT_NEAR(crateHit.distance, 19.5f, 0.01f);

    engine::GameObject* doomed = scene.CreateObject("Doomed");
    doomed->AddComponent<engine::BoxCollider>();
    // The result doesn't matter. The query makes physics take in the new box, so that the move and
    // the removal after it concern a collider already known.
    scene.physics->Raycast({0, 0, 0}, {0, 0, 1});
    doomed->transform().SetPosition({0, 0, 3});
    scene.Destroy(doomed);
    scene.StepFrames(1);
    enemy->transform().SetPosition({0, 0, 40});
    // A stale entry for the destroyed box would come up in this query, which must still deliver
    // the enemy's own move: 40 - 0.25 = 39.75.
    auto moved = handAt({0, 1.5f, 0});
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved.distance, 39.75f, 0.01f);
}

TEST(Query, AMeshHitReportsItsTriangleAndTextureCoordinate) {
    PhysicsScene scene;
    // A 2x2 quad facing -z at z = 5, uv (0,0) at the lower left and (1,1) at the upper right.
    auto mesh = std::make_shared<engine::CollisionMesh>();
    mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both triangles are wound so that their normals point to -z, which makes the quad one-sided:
    // rays travelling towards +z hit it, those from behind pass.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    engine::GameObject* go = scene.CreateObject("Billboard");
    go->transform().SetPosition({0, 0, 5});
    go->AddComponent<engine::MeshCollider>()->SetMesh(mesh);

    struct Case {
        Vec3 origin;
        Vec3 direction;
        bool hit;
        // The quad runs from -1 to 1, so u = (x + 1) / 2 and v = (y + 1) / 2. The point (0.9,
        // -0.8) gives (0.95, 0.1).
        engine::Vec2 uv;
    } cases[] = {
        {{0.5f, 0.5f, 0}, {0, 0, 1}, true, {0.75f, 0.75f}},
        {{-0.5f, 0.0f, 0}, {0, 0, 1}, true, {0.25f, 0.5f}},
        {{0.9f, -0.8f, 0}, {0, 0, 1}, true, {0.95f, 0.1f}},
        {{0.5f, 0.5f, 10}, {0, 0, -1}, false, {}},  // from behind
        {{1.5f, 0.0f, 0}, {0, 0, 1}, false, {}},
    };
    for (const Case& c : cases) {
        auto hit = scene.physics->Raycast(c.origin, c.direction);
        ASSERT_EQ(bool(hit), c.hit);
        // A miss has no distance or texture coordinate worth checking.
        if (!c.hit) continue;
        EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-3f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-3f);
        // The first ray strikes the diagonal that both triangles share, so either index is
        // accepted.
        EXPECT_GE(hit.triangleIndex, 0);
    }
}

TEST(Query, ABrokenMeshIsRefusedWithAMessage) {
    PhysicsScene scene;
    auto mesh = std::make_shared<engine::CollisionMesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}};
    // With two vertices the last valid index is 1, so the 2 is out of range.
    mesh->indices = {0, 1, 2};
    auto* collider = scene.CreateObject("Broken")->AddComponent<engine::MeshCollider>();
    collider->SetMesh(mesh);
    EXPECT_TRUE(scene.Logged("past the last of 2 vertices"));
    // The whole mesh is turned down, leaving the collider empty. Stepping and casting must cope
    // with a collider in that state.
    EXPECT_EQ(collider->mesh(), nullptr);
    scene.StepFrames(2);
    EXPECT_FALSE(scene.physics->Raycast({0, 0, -1}, {0, 0, 1}));
}

TEST(Query, OverlapSphereFindsTheCollidersItTouches) {
    PhysicsScene scene;
    scene.Box("Near", {1, 0, 0}, {1, 1, 1});
    scene.Box("Far", {5, 0, 0}, {1, 1, 1});
    scene.Box("Masked", {-1, 0, 0}, {1, 1, 1}, 5);
    // Near begins at 0.5, inside the 1 m sphere, and Far at 4.5, outside it. Masked lies as close
    // as Near on the other side, so its layer alone keeps it out.
    auto found = scene.physics->OverlapSphere({0, 0, 0}, 1.0f, ~LayerBit(5));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject().name(), "Near");
}

}  // namespace
