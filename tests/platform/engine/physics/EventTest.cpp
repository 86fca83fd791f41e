/*
 * Checks which collision and trigger events reach the components of the objects involved, and how
 * often. Listener counts the calls and keeps details of the latest enter, and the tests hang one
 * on either or both sides of a contact. A scene is then stepped through falling, resting, lifting
 * off, sleeping or destruction, and the counts are compared. Events are raised during steps, so
 * counts are read after stepping.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "PhysicsScene.h"

namespace {

using engine::Vec3;
using physics_test::PhysicsScene;

// Counts the physics events its object receives.
struct Listener : engine::Component {
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    // Written by collision and trigger enters alike, so it names whichever came last.
    std::string lastOther;
    Vec3 enterNormal{0.0f};
    Vec3 enterPoint{0.0f};
    bool throwOnEnter = false;

    void OnCollisionEnter(const engine::Collision& c) override {
        ++collisionEnter;
        lastOther = c.gameObject->name();
        // The normal and point are read only when there is a contact, and keep their earlier
        // values otherwise.
        if (!c.contacts.empty()) {
            enterNormal = c.contacts[0].normal;
            enterPoint = c.contacts[0].point;
        }
        // Thrown after the counting, so the call is on record even when it fails.
        if (throwOnEnter) throw std::runtime_error("boom");
    }
    void OnCollisionStay(const engine::Collision&) override { ++collisionStay; }
    void OnCollisionExit(const engine::Collision& c) override {
        ++collisionExit;
        // An exit has no touching points left to report.
        EXPECT_TRUE(c.contacts.empty());
    }
    void OnTriggerEnter(engine::Collider& other) override {
        ++triggerEnter;
        lastOther = other.gameObject().name();
    }
    void OnTriggerStay(engine::Collider&) override { ++triggerStay; }
    void OnTriggerExit(engine::Collider&) override { ++triggerExit; }
};

TEST(Events, ABodyFallingThroughATriggerEntersAndLeavesItOnce) {
    PhysicsScene scene;
    scene.Ground();
    engine::GameObject* zone = scene.Box("Zone", {0, 3, 0}, {4, 1, 4});
    // The zone spans heights 2.5 to 3.5. The ball starts above it at 6 and needs about 1.1 s to
    // reach the ground, so 3 s cover the whole passage.
    zone->GetComponent<engine::Collider>()->SetIsTrigger(true);
    auto* zoneEars = zone->AddComponent<Listener>();
    engine::Rigidbody* ball = scene.Ball("Ball", {0, 6, 0}, 0.25f);
    auto* ballEars = ball->gameObject().AddComponent<Listener>();

    scene.StepSeconds(3.0);
    EXPECT_EQ(zoneEars->triggerEnter, 1);
    EXPECT_EQ(zoneEars->triggerExit, 1);
    EXPECT_GT(zoneEars->triggerStay, 0);
    EXPECT_EQ(zoneEars->lastOther, "Ball");
    EXPECT_EQ(ballEars->triggerEnter, 1);
    EXPECT_EQ(ballEars->triggerExit, 1);
    // The trigger never stopped the ball, the ground did.
    EXPECT_EQ(ballEars->collisionEnter, 1);
    // The ground's enter came after the zone's and replaced its name.
    EXPECT_EQ(ballEars->lastOther, "Ground");
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
}

TEST(Events, LandingReportsTheContactAndLiftingOffEndsIt) {
    PhysicsScene scene;
    engine::GameObject* ground = scene.Ground();
    auto* groundEars = ground->AddComponent<Listener>();
    engine::Rigidbody* ball = scene.Ball("Ball", {0, 1, 0});
    auto* ballEars = ball->gameObject().AddComponent<Listener>();

    scene.StepSeconds(1.5);
    EXPECT_EQ(ballEars->collisionEnter, 1);
    EXPECT_EQ(groundEars->collisionEnter, 1);
    EXPECT_GT(ballEars->collisionStay, 0);
    EXPECT_NEAR(ballEars->enterNormal.y, 1.0f, 0.01f);     // out of the ground, towards the ball
    EXPECT_NEAR(groundEars->enterNormal.y, -1.0f, 0.01f);  // and the other way round
    // The contact lies on the ground's top face at height 0, not at the ball's centre.
    EXPECT_NEAR(ballEars->enterPoint.y, 0.0f, 0.05f);
    EXPECT_EQ(ballEars->collisionExit, 0);

    // Eight metres a second upward lifts the ball well clear within five steps, and both sides
    // must hear the exit.
    ball->SetVelocity({0, 8, 0});
    scene.StepFrames(5);
    EXPECT_EQ(ballEars->collisionExit, 1);
    EXPECT_EQ(groundEars->collisionExit, 1);
}

TEST(Events, ASleepingBodyStaysInContactWithoutStayEvents) {
    PhysicsScene scene;
    scene.Ground();
    engine::Rigidbody* ball = scene.Ball("Ball", {0, 0.5f, 0});
    auto* ears = ball->gameObject().AddComponent<Listener>();
    scene.StepSeconds(4.0);
    // The counts below mean something only if the body is really asleep, so the test stops here
    // otherwise.
    ASSERT_TRUE(ball->IsSleeping());
    int stays = ears->collisionStay;
    scene.StepSeconds(1.0);
    // Fifty more steps add no stay, and sleep must not be mistaken for the end of the contact
    // either.
    EXPECT_EQ(ears->collisionStay, stays);
    EXPECT_EQ(ears->collisionExit, 0);
    EXPECT_EQ(ears->collisionEnter, 1);
}

TEST(Events, AThrowingHandlerIsReportedAndOthersStillHear) {
    PhysicsScene scene;
    // The ground's listener throws and the ball's does not, so the ball's count shows that the
    // other side is still served.
    scene.Ground()->AddComponent<Listener>()->throwOnEnter = true;
    engine::Rigidbody* ball = scene.Ball("Ball", {0, 1, 0});
    auto* ears = ball->gameObject().AddComponent<Listener>();
    scene.StepSeconds(1.0);
    EXPECT_EQ(ears->collisionEnter, 1);
    EXPECT_TRUE(scene.Logged("OnCollisionEnter failed: boom"));
}

TEST(Events, ADestroyedTriggerSendsNothingMore) {
    PhysicsScene scene;
    engine::GameObject* zone = scene.Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<engine::Collider>()->SetIsTrigger(true);
    engine::Rigidbody* ball = scene.Ball("Ball", {0, 0, 0});
    // Without gravity the ball stays inside the zone, so an exit could come only from the zone's
    // removal.
    ball->SetUseGravity(false);
    auto* ears = ball->gameObject().AddComponent<Listener>();
    scene.StepFrames(3);
    EXPECT_EQ(ears->triggerEnter, 1);
    scene.Destroy(zone);
    scene.StepFrames(3);
    EXPECT_EQ(ears->triggerExit, 0);
    // Taken after the removal has gone through. Three more steps must leave the number as it is.
    int stays = ears->triggerStay;
    scene.StepFrames(3);
    EXPECT_EQ(ears->triggerStay, stays);
}

}  // namespace
