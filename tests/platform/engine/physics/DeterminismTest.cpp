/*
 * Builds the same crowded world twice, runs both for 600 steps and demands that the final
 * positions and rotations agree in each bit. SimulateScene makes a fresh scene, draws its random
 * values in a fixed order, drives the moving parts and returns the watched transforms as a flat
 * list of floats. Adding or moving a random draw changes each later one, but equally in both runs.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsScene.h"

namespace {

using engine::Vec3;
using physics_test::PhysicsScene;

// A busy scene: a stack of boxes and balls of several sizes dropped on one another, a
// kinematic paddle sweeping through them, a hinged pendulum and a walking character. Every
// input comes from the world's seeded generator.
std::vector<float> SimulateScene(int steps) {
    PhysicsScene scene;
    scene.Ground();
    std::vector<engine::Transform*> watched;
    for (int i = 0; i < 40; ++i) {
        // Braces evaluate from left to right, so x is drawn before z. The heights run from 1 to
        // 24.4 m, which makes the pieces rain down over time.
        Vec3 p{scene.random().Range(-2.0f, 2.0f), 1.0f + 0.6f * i,
               scene.random().Range(-2.0f, 2.0f)};
        engine::GameObject* go = scene.CreateObject("Piece");
        go->transform().SetPosition(p);
        go->transform().SetRotation(engine::math::Euler(scene.random().Range(0.0f, 90.0f), 0, 0));
        // Boxes and balls take turns, and either kind uses one draw for its size.
        if (i % 2 == 0)
            go->AddComponent<engine::BoxCollider>()->SetSize(
                Vec3{scene.random().Range(0.3f, 1.0f)});
        else
            go->AddComponent<engine::SphereCollider>()->SetRadius(scene.random().Range(0.2f, 0.5f));
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetMass(scene.random().Range(0.5f, 3.0f));
        watched.push_back(&go->transform());
    }
    engine::GameObject* paddle = scene.Box("Paddle", {-6, 0.5f, 0}, {0.5f, 1, 6});
    paddle->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);

    engine::GameObject* pivot = scene.Box("Pivot", {5, 4, 5}, {0.2f, 0.2f, 0.2f});
    pivot->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    engine::Rigidbody* bob = scene.Ball("Bob", {6, 4, 5}, 0.3f);
    auto* hinge = bob->gameObject().AddComponent<engine::HingeJoint>();
    hinge->SetConnectedBody(pivot->GetComponent<engine::Rigidbody>());
    // One metre left of the bob at x = 6 is the pivot's centre at x = 5, so the joint starts
    // without strain.
    hinge->SetAnchor({-1, 0, 0});
    hinge->SetAxis({0, 0, 1});
    watched.push_back(&bob->transform());

    engine::GameObject* walker = scene.CreateObject("Walker");
    walker->transform().SetPosition({0, 0.1f, -6});
    auto* controller = walker->AddComponent<engine::CharacterController>();
    controller->SetCenter({0, 1, 0});
    watched.push_back(&walker->transform());

    for (int i = 0; i < steps; ++i) {
        // At 0.02 a step, 600 steps take the paddle from -6 to 6, right through the pile.
        paddle->transform().Translate({0.02f, 0, 0}, engine::Space::World);
        controller->Move({0, -0.2f, 0.03f});
        // Pushes come at step 0 and each fiftieth step after it, twelve in a full run.
        if (i % 50 == 0)
            bob->AddForce({scene.random().Range(-1.0f, 1.0f), 0, 0}, engine::ForceMode::Impulse);
        scene.StepFrames(1);
    }
    std::vector<float> out;
    for (engine::Transform* t : watched) {
        Vec3 p = t->position();
        engine::Quat q = t->rotation();
        // Seven floats for each of the 42 watched transforms. The paddle is left out, since the
        // loop sets its path.
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST(Determinism, TwoRunsOfTheSameWorldEndBitForBitAlike) {
    std::vector<float> first = SimulateScene(600);
    std::vector<float> second = SimulateScene(600);
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than ==, which would take 0.0 and -0.0 for equal. The size check
    // above keeps memcmp inside both buffers.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // And the scene did move: a run that never stepped would compare equal too.
    std::vector<float> still = SimulateScene(0);
    EXPECT_NE(std::memcmp(first.data(), still.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
