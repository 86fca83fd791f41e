/*
 * Runs single rigid bodies through a real physics world and checks the numbers that come out after
 * a known count of steps. Each test builds its own PhysicsScene, changes a body through its
 * setters or forces, steps the scene and then reads velocity or position back. A step lasts 0.02
 * s, which is where that factor in the expected values comes from. Forces are given before a step
 * and their effect is read after it.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace {

using engine::ForceMode;
using engine::Vec3;
using physics_test::PhysicsScene;

TEST(Body, ForcesChangeVelocityByTheirMode) {
    // Mass 2, no gravity: after one step each mode gives its own change of velocity.
    struct Case {
        ForceMode mode;
        Vec3 push;
        // Impulse divides by mass, 4 / 2 = 2, while VelocityChange ignores it and gives 4. Force
        // acts for one step and divides by mass, 100 / 2 * 0.02 = 1, and Acceleration skips the
        // mass, 100 * 0.02 = 2.
        float expectedX;
    } cases[] = {
        {ForceMode::Impulse, {4, 0, 0}, 2.0f},
        {ForceMode::VelocityChange, {4, 0, 0}, 4.0f},
        {ForceMode::Force, {100, 0, 0}, 100.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, {100, 0, 0}, 100.0f * 0.02f},
    };
    for (const Case& c : cases) {
        PhysicsScene scene;
        engine::Rigidbody* ball = scene.Ball("Ball", {0, 10, 0}, 0.5f, 2.0f);
        // Without gravity the ball is still at rest before the push, so its velocity afterwards is
        // the change itself.
        ball->SetUseGravity(false);
        scene.StepFrames(1);
        ball->AddForce(c.push, c.mode);
        scene.StepFrames(1);
        EXPECT_NEAR(ball->velocity().x, c.expectedX, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(ball->velocity().y, 0.0f, 1e-6f);
    }
}

TEST(Body, AnImpulseAddsToTheFallAndTheTransformFollows) {
    PhysicsScene scene;
    engine::Rigidbody* ball = scene.Ball("Ball", {0, 10, 0});
    scene.StepFrames(1);
    // The ball is already falling here, so the test compares the change over one step and not the
    // velocity itself.
    Vec3 before = ball->velocity();
    ball->AddForce({0, 0, 3}, ForceMode::Impulse);
    scene.StepFrames(1);
    Vec3 change = ball->velocity() - before;
    EXPECT_NEAR(change.z, 3.0f, 1e-4f);
    // Gravity still acts in the step of the impulse: -9.81 * 0.02 = -0.1962 m/s.
    EXPECT_NEAR(change.y, -9.81f * 0.02f, 1e-4f);
    // The position moves with the velocity the step has just produced: 3 * 0.02 = 0.06 m.
    EXPECT_NEAR(ball->transform().position().z, 3.0f * 0.02f, 1e-4f);
    EXPECT_LT(ball->transform().position().y, 10.0f);
}

TEST(Body, AForceOffCentreSpinsTheBodyWithinItsMaximum) {
    PhysicsScene scene;
    engine::Rigidbody* ball = scene.Ball("Ball", {0, 10, 0});
    ball->SetUseGravity(false);
    ball->SetAngularDrag(0.0f);
    scene.StepFrames(1);
    // The lever arm is (0.5, 0, 0), and its cross product with the impulse (0, 0, 1) is (0, -0.5,
    // 0), hence a negative spin about y. The linear part is the same as for a push through the
    // centre.
    ball->AddForceAtPosition({0, 0, 1}, {0.5f, 10, 0}, ForceMode::Impulse);
    scene.StepFrames(1);
    EXPECT_NEAR(ball->velocity().z, 1.0f, 1e-4f);
    EXPECT_LT(ball->angularVelocity().y, -1.0f);  // pushed forward on its right: turns left
    ball->SetMaxAngularVelocity(2.0f);
    // Far more torque than the limit allows, so the length checked below is the maximum just set.
    ball->AddTorque({0, 1000, 0}, ForceMode::Impulse);
    scene.StepFrames(1);
    EXPECT_NEAR(glm::length(ball->angularVelocity()), 2.0f, 1e-4f);
}

TEST(Body, DragSlowsABody) {
    PhysicsScene scene;
    engine::Rigidbody* ball = scene.Ball("Ball", {0, 10, 0});
    ball->SetUseGravity(false);
    ball->SetDrag(5.0f);
    ball->SetVelocity({10, 0, 0});
    scene.StepFrames(1);
    // Drag takes a linear share in each step: 10 * (1 - 0.1) = 9. An exponential decay would give
    // about 9.05 and fail the tolerance.
    EXPECT_NEAR(ball->velocity().x, 10.0f * (1.0f - 5.0f * 0.02f), 1e-4f);
}

TEST(Body, AKinematicBodyPushesADynamicOne) {
    PhysicsScene scene;
    scene.Ground();
    engine::Rigidbody* crate = scene.Ball("Crate", {2, 0.5f, 0});
    engine::GameObject* pusher = scene.Box("Pusher", {0, 0.5f, 0}, {1, 1, 1});
    auto* kinematic = pusher->AddComponent<engine::Rigidbody>();
    kinematic->SetIsKinematic(true);
    // The pusher's face is at 0.5 and the ball's near side at 1.5, so nothing may move the ball
    // yet.
    scene.StepFrames(10);
    EXPECT_NEAR(crate->transform().position().x, 2.0f, 1e-3f);
    // Fifty moves of 0.05 carry the pusher 2.5 m. Its front face ends at 3.0, so the ball must
    // have been pushed past that.
    for (int i = 0; i < 50; ++i) {
        pusher->transform().Translate({0.05f, 0, 0}, engine::Space::World);
        scene.StepFrames(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 2.5f, 1e-4f);  // unmoved by the crate
    EXPECT_GT(crate->transform().position().x, 3.0f);
}

TEST(Body, ABodyAtRestFallsAsleepAndWakesWhenPushed) {
    PhysicsScene scene;
    scene.Ground();
    engine::Rigidbody* ball = scene.Ball("Ball", {0, 0.5f, 0});
    scene.StepSeconds(4.0);
    EXPECT_TRUE(ball->IsSleeping());
    ball->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    // Checked before any step: the push itself wakes the body.
    EXPECT_FALSE(ball->IsSleeping());
    scene.StepFrames(5);
    // Five steps at 1 m/s cover 0.1 m at most, and the bound leaves half of that to friction.
    EXPECT_GT(ball->transform().position().x, 0.05f);
}

TEST(Body, SettingTheTransformOfADynamicBodyTeleportsIt) {
    PhysicsScene scene;
    engine::Rigidbody* ball = scene.Ball("Ball", {0, 10, 0});
    scene.StepFrames(5);
    ball->transform().SetPosition({5, 50, 0});
    scene.StepFrames(1);
    EXPECT_NEAR(ball->transform().position().x, 5.0f, 1e-4f);
    // After six steps of falling the speed is at most about 1.18 m/s, or 0.024 m in a step, so 0.1
    // covers the fall after the jump.
    EXPECT_NEAR(ball->transform().position().y, 50.0f, 0.1f);
}

// Ball A passes the ground by its layer, B by an ignored pair of colliders, and C is the control
// that must land. They stand 3 m apart so that they can't touch one another.
TEST(Body, TheLayerMatrixAndIgnoreCollisionLetBodiesPassThrough) {
    PhysicsScene scene;
    engine::GameObject* ground = scene.Ground();
    ground->SetLayer(9);
    engine::Rigidbody* a = scene.Ball("A", {0, 2, 0});
    engine::Rigidbody* b = scene.Ball("B", {3, 2, 0});
    engine::Rigidbody* c = scene.Ball("C", {6, 2, 0});
    a->gameObject().SetLayer(4);
    scene.physics->IgnoreLayerCollision(4, 9);
    // Asked with the layers swapped, because the matrix is symmetric.
    EXPECT_TRUE(scene.physics->GetIgnoreLayerCollision(9, 4));
    EXPECT_EQ(scene.physics->LayerCollisionMask(4) & engine::LayerBit(9), 0u);
    scene.physics->IgnoreCollision(*b->GetComponent<engine::Collider>(),
                                   *ground->GetComponent<engine::Collider>());
    scene.StepSeconds(1.0);
    // One second of free fall is about 4.9 m, which takes a ball from 2 to about -2.9.
    EXPECT_LT(a->transform().position().y, -1.0f);
    EXPECT_LT(b->transform().position().y, -1.0f);
    EXPECT_NEAR(c->transform().position().y, 0.5f, 0.05f);

    // Allowed again, a body that reaches the ground stops on it.
    scene.physics->IgnoreLayerCollision(4, 9, false);
    engine::Rigidbody* d = scene.Ball("D", {9, 2, 0});
    d->gameObject().SetLayer(4);
    scene.StepSeconds(1.0);
    EXPECT_NEAR(d->transform().position().y, 0.5f, 0.05f);
    scene.physics->IgnoreLayerCollision(40, 1);
    EXPECT_TRUE(scene.Logged("layers are 0..31"));
}

TEST(Body, SwitchingKinematicOffLetsABodyFallFromRest) {
    PhysicsScene scene;
    engine::Rigidbody* ball = scene.Ball("Ball", {0, 10, 0});
    ball->SetIsKinematic(true);
    for (int i = 0; i < 10; ++i) {
        // Half a metre a step amounts to 25 m/s. That speed must not be left in the body when it
        // turns dynamic.
        ball->transform().Translate({0.5f, 0, 0}, engine::Space::World);
        scene.StepFrames(1);
    }
    EXPECT_NEAR(ball->transform().position().y, 10.0f, 1e-5f);
    ball->SetIsKinematic(false);
    EXPECT_EQ(ball->velocity(), Vec3(0.0f));
    scene.StepFrames(1);
    EXPECT_NEAR(ball->velocity().y, -9.81f * 0.02f, 1e-4f);
    EXPECT_NEAR(ball->velocity().x, 0.0f, 1e-5f);
}

TEST(Body, BadValuesAreRefused) {
    PhysicsScene scene;
    engine::Rigidbody* ball = scene.Ball("Ball", {0, 10, 0});
    ball->SetMass(-1.0f);
    // The refused value leaves the old mass of 1 in place.
    EXPECT_EQ(ball->mass(), 1.0f);
    EXPECT_TRUE(scene.Logged("mass must be positive"));
    ball->SetVelocity({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    ball->AddForce({std::numeric_limits<float>::infinity(), 0, 0});
    scene.StepFrames(2);
    // One NaN or infinity taken into the body would spread to its position in the next step.
    EXPECT_TRUE(std::isfinite(ball->transform().position().x));
}

}  // namespace
