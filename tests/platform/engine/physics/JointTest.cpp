/*
 * Joins bodies with cone-twist and hinge joints and checks that the joined points stay together,
 * that limits hold and that joints connect and release at the right time. Part builds the limbs,
 * and AnchorGap measures how far apart the two sides of a joint have drifted. The first test lets
 * a small ragdoll fall and settle, the second adds and takes away the bodies a hinge depends on.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace {

using engine::Vec3;
using physics_test::PhysicsScene;

// A limb: a capsule 0.6 m long, or a box as wide as a chest.
engine::Rigidbody* Part(PhysicsScene& scene, const char* name, const Vec3& position,
                        engine::Transform* parent, bool box = false) {
    engine::GameObject* go = scene.CreateObject(name, parent);
    // A world position, set after the parent, so callers can place parts without working out local
    // offsets.
    go->transform().SetPosition(position);
    if (box) {
        go->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.6f, 0.3f});
    } else {
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.15f);
        capsule->SetHeight(0.6f);
    }
    return go->AddComponent<engine::Rigidbody>();
}

// World position of a joint's anchor seen from its own body and from the connected one.
float AnchorGap(const engine::Joint& joint, const Vec3& anchorInConnected) {
    // Both anchors are local to their bodies and are compared in world space. The joint must have
    // a connected body, or the next line follows a null pointer.
    Vec3 own = joint.transform().TransformPoint(joint.anchor());
    Vec3 other = joint.connectedBody()->transform().TransformPoint(anchorInConnected);
    return glm::length(own - other);
}

TEST(Joints, AThreePartRagdollHoldsTogetherAndSettles) {
    PhysicsScene scene;
    scene.Ground();
    // A chest, an upper arm hanging from its shoulder and a forearm from the elbow, built as
    // a hierarchy the way an enemy's bones are, then dropped from a slant.
    engine::Rigidbody* chest = Part(scene, "Chest", {0, 2.0f, 0}, nullptr, true);
    // Neighbours meet end to end: the chest's bottom and the upper arm's top are both at 1.7, and
    // the two arm parts meet at 1.1.
    engine::Rigidbody* upper = Part(scene, "UpperArm", {0, 1.4f, 0}, &chest->transform());
    engine::Rigidbody* lower = Part(scene, "LowerArm", {0, 0.8f, 0}, &upper->transform());
    // Turning the root after its children are placed swings the whole chain, so the joint points
    // still coincide.
    chest->transform().SetRotation(engine::math::Euler(0, 0, 30));

    auto* shoulder = upper->gameObject().AddComponent<engine::ConeTwistJoint>();
    shoulder->SetConnectedBody(chest);
    shoulder->SetAnchor({0, 0.3f, 0});
    shoulder->SetAxis({0, 1, 0});
    shoulder->SetSwingAxis({1, 0, 0});
    shoulder->SetLimits(60, 60, 20);
    auto* elbow = lower->gameObject().AddComponent<engine::HingeJoint>();
    elbow->SetConnectedBody(upper);
    elbow->SetAnchor({0, 0.3f, 0});
    elbow->SetAxis({1, 0, 0});
    elbow->SetLimits(-10, 120);
    lower->SetVelocity({0, 0, 3});

    scene.StepFrames(1);
    // Asserted before the loop, because AnchorGap needs the connected bodies.
    ASSERT_TRUE(shoulder->isConnected());
    ASSERT_TRUE(elbow->isConnected());
    const Vec3 shoulderOnChest{0, -0.3f, 0};
    const Vec3 elbowOnUpper{0, -0.3f, 0};
    float worstGap = 0.0f;
    for (int i = 0; i < 250; ++i) {
        scene.StepFrames(1);
        // Keeps the largest gap of the whole five seconds, since a joint that tears and closes
        // again would look fine at the end.
        worstGap = std::max(
            {worstGap, AnchorGap(*shoulder, shoulderOnChest), AnchorGap(*elbow, elbowOnUpper)});
    }
    EXPECT_LT(worstGap, 0.05f);
    // The solver may overshoot a limit a little, so three degrees are allowed on either side.
    EXPECT_GE(elbow->angle(), -10.0f - 3.0f);
    EXPECT_LE(elbow->angle(), 120.0f + 3.0f);
    for (engine::Rigidbody* part : {chest, upper, lower}) {
        EXPECT_LT(glm::length(part->velocity()), 0.05f) << part->gameObject().name();
        // A part lying on the ground has its centre between 0.1 and 0.5. Lower means sunk in,
        // higher means still propped up.
        EXPECT_GT(part->transform().position().y, 0.1f) << part->gameObject().name();
        EXPECT_LT(part->transform().position().y, 0.5f) << part->gameObject().name();
    }
}

TEST(Joints, AJointWaitsForItsBodiesAndLetsGoWhenOneLeaves) {
    PhysicsScene scene;
    engine::Rigidbody* anchor = Part(scene, "Anchor", {0, 5, 0}, nullptr);
    anchor->SetIsKinematic(true);
    engine::GameObject* bob = scene.CreateObject("Bob");
    bob->transform().SetPosition({0, 4, 0});
    auto* hinge = bob->AddComponent<engine::HingeJoint>();
    hinge->SetConnectedBody(anchor);
    hinge->SetAnchor({0, 1, 0});
    hinge->SetAxis({0, 0, 1});
    scene.StepFrames(1);
    // The object has no Rigidbody yet, so the hinge waits and logs why.
    EXPECT_FALSE(hinge->isConnected());
    EXPECT_TRUE(scene.Logged("needs a Rigidbody"));

    bob->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    // Adding the body later is enough: the hinge connects without being set up again.
    auto* body = bob->AddComponent<engine::Rigidbody>();
    body->SetVelocity({2, 0, 0});
    scene.StepSeconds(1.0);
    EXPECT_TRUE(hinge->isConnected());
    // The bob swings but stays one metre from the anchor point at (0, 5, 0).
    EXPECT_NEAR(glm::length(bob->transform().position() - Vec3(0, 5, 0)), 1.0f, 0.02f);

    anchor->SetEnabled(false);
    // The release shows at once, before another step.
    EXPECT_FALSE(hinge->isConnected());
    scene.StepSeconds(1.0);
    // Free fall covers about 4.9 m in a second and there is no ground here, so the bob drops below
    // 0.
    EXPECT_LT(bob->transform().position().y, 0.0f);
}

}  // namespace
