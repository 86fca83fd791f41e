/*
 * Moves a character controller through small worlds of boxes and checks where its feet end up,
 * what it reports touching and when it counts as grounded. The fixture puts the character on the
 * ground before each test, and Walk then feeds it short moves with a downward part. Move acts at
 * once, so many tests never step the scene, whereas the falling test has to let time pass between
 * its calls. Expected positions are built from the box faces, the 0.5 m radius and a skin of 0.08
 * m.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace {

using engine::CollisionFlags;
using engine::Vec3;
using physics_test::PhysicsScene;

// Counts what the controller walks into.
struct Bumper : engine::Component {
    // Names in the order of the hits, with repeats, so back() is the latest thing touched.
    std::vector<std::string> hits;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override {
        hits.push_back(hit.gameObject->name());
    }
};

class ControllerScene : public ::testing::Test {
protected:
    // A character 2 m tall with a 0.5 m radius, standing on the ground at the origin, its
    // pivot at its feet.
    void SetUp() override {
        scene.Ground();
        engine::GameObject* go = scene.CreateObject("Player");
        go->transform().SetPosition({0, 0.1f, 0});
        controller = go->AddComponent<engine::CharacterController>();
        // The pivot is at the feet, so the middle of a 2 m capsule lies 1 m above it.
        controller->SetCenter({0, 1, 0});
        controller->SetStepOffset(0.3f);
        bumper = go->AddComponent<Bumper>();
        scene.StepFrames(1);
        // The drop from 0.1 m sets the grounded state and records the first hit, so the bumper has
        // to be added before it.
        controller->Move({0, -1, 0});
    }

    // Walks along a direction in small moves, as a frame loop would, with gravity.
    void Walk(const Vec3& step, int moves) {
        // The small downward part keeps the character pressed to the ground, without which
        // isGrounded would turn false.
        for (int i = 0; i < moves; ++i)
            controller->Move(step + Vec3{0, -0.1f, 0});
    }

    Vec3 feet() const { return controller->transform().position(); }

    PhysicsScene scene;
    engine::CharacterController* controller = nullptr;
    Bumper* bumper = nullptr;
};

TEST_F(ControllerScene, StandsOnTheGroundAndIsGroundedOnlyThere) {
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(feet().y, 0.08f, 0.02f);  // kept a skin's width above it
    EXPECT_EQ(bumper->hits.back(), "Ground");

    controller->Move({0, 3, 0});
    EXPECT_FALSE(controller->isGrounded());
    EXPECT_NEAR(feet().y, 3.08f, 0.02f);
    controller->Move({0, -1, 0});
    EXPECT_FALSE(controller->isGrounded());
    // The feet are at about 2.08 after the last move, so a drop of 5 is sure to reach the ground.
    controller->Move({0, -5, 0});
    EXPECT_TRUE(controller->isGrounded());

    // Pressed against a wall without going down, it is touching the side only.
    scene.Box("Wall", {1.5f, 2, 0}, {1, 4, 4});
    // The wall's face is at x = 1 and the capsule's side at 0.5, so the move is blocked sideways.
    // The upward part rules out ground contact.
    controller->Move({2, 0.5f, 0});
    EXPECT_TRUE(engine::HasFlag(controller->collisionFlags(), CollisionFlags::Sides));
    EXPECT_FALSE(controller->isGrounded());
}

TEST_F(ControllerScene, StopsAtAWallAndSlidesAlongIt) {
    scene.Box("Wall", {3, 2, 0}, {1, 4, 20});
    Walk({0.1f, 0, 0}, 50);
    // The wall's near face is at 3 - 0.5 = 2.5, and taking off the radius and the skin leaves
    // 1.92. Fifty moves would otherwise reach 5.
    EXPECT_NEAR(feet().x, 3 - 0.5f - 0.5f - 0.08f, 0.03f);
    EXPECT_TRUE(std::find(bumper->hits.begin(), bumper->hits.end(), "Wall") != bumper->hits.end());

    float x = feet().x;
    Walk({0.1f, 0, 0.1f}, 30);
    EXPECT_NEAR(feet().x, x, 0.01f);
    // The blocked x part must not eat the z part: 30 * 0.1 = 3.
    EXPECT_NEAR(feet().z, 3.0f, 0.05f);
    EXPECT_TRUE(controller->isGrounded());
}

TEST_F(ControllerScene, ClimbsAStepBelowItsOffsetButNotAbove) {
    struct Case {
        float height;
        bool climbs;
    } cases[] = {{0.1f, true}, {0.25f, true}, {0.5f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // Centred at half its height, the box stands on the ground. Its front face is at x = 2, so
        // a blocked character stops near 2 - 0.5 - 0.08 = 1.42.
        engine::GameObject* step = scene.Box("Step", {3, c.height * 0.5f, 0}, {2, c.height, 4});
        controller->transform().SetPosition({0, 0.1f, 0});
        controller->Move({0, -1, 0});
        Walk({0.1f, 0, 0}, 40);
        if (c.climbs) {
            EXPECT_GT(feet().x, 2.5f);
            EXPECT_NEAR(feet().y, c.height + 0.08f, 0.03f);
        } else {
            EXPECT_LT(feet().x, 1.5f);
            EXPECT_NEAR(feet().y, 0.08f, 0.03f);
        }
        EXPECT_TRUE(controller->isGrounded());
        // Removed before the next row puts another box in the same place.
        scene.Destroy(step);
        scene.StepFrames(1);
    }
}

TEST_F(ControllerScene, ItsCapsuleIsHitByCastsUnlessItsLayerIsMaskedOut) {
    controller->gameObject().SetLayer(8);
    auto hit = scene.physics->Raycast({-5, 1, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, controller);
    // The ray meets the capsule at x = -0.5, so the skin is not part of the shape that casts see.
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    EXPECT_FALSE(scene.physics->Raycast({-5, 1, 0}, {1, 0, 0}, 100, ~engine::LayerBit(8)));
}

TEST_F(ControllerScene, OnlyLayersItCollidesWithBlockIt) {
    scene.Box("Glass", {3, 2, 0}, {1, 4, 4}, 6);
    scene.physics->IgnoreLayerCollision(0, 6);
    Walk({0.1f, 0, 0}, 50);
    // The box reaches from 2.5 to 3.5, so the character can get here only by going through it.
    EXPECT_GT(feet().x, 4.5f);
}

TEST_F(ControllerScene, SimpleMoveFallsUnderGravityAndLands) {
    controller->transform().SetPosition({0, 5, 0});
    controller->SimpleMove({1, 0, 0});
    EXPECT_FALSE(controller->isGrounded());
    // A fall of 5 m takes about one second, or 50 steps. The cap of 100 ends the loop if the
    // character never lands.
    for (int i = 0; i < 100 && !controller->isGrounded(); ++i) {
        scene.StepFrames(1);
        controller->SimpleMove({1, 0, 0});
    }
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(feet().y, 0.08f, 0.03f);
    EXPECT_GT(feet().x, 0.5f);
}

TEST_F(ControllerScene, AStaticColliderMovedOntoItIsPushedOutOf) {
    engine::GameObject* crate = scene.Box("Crate", {3, 1, 0}, {1, 1, 1});
    crate->transform().SetPosition({0.7f, 1, 0});
    // No step is run and the move is zero, yet the controller must still resolve the overlap. The
    // crate's near face is at 0.2, which puts the centre below about -0.3.
    controller->Move({0, 0, 0});
    EXPECT_LT(feet().x, 0.7f - 0.5f - 0.5f + 0.02f);
}

}  // namespace
