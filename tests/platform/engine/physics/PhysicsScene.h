/*
 * Gives the physics tests a small world with a physics system and one-line builders for common
 * bodies. Box and Ground make colliders without a Rigidbody, which stay fixed unless a test adds
 * one, whereas Ball makes a dynamic body and returns it.
 */
#pragma once

#include "TestWorld.h"
#include "platform/engine/physics/Physics.h"

namespace physics_test {

// A test world with physics and helpers that build simple bodies in it.
class PhysicsScene : public testing_support::TestWorld {
public:
    // The step is 0.02 s, and the expected values in the tests rely on it.
    PhysicsScene() : TestWorld(testing_support::TestWorldOptions{0.02f}) {
        physics = &AddSystem<engine::PhysicsWorld>(*this);
    }

    engine::GameObject* Box(const char* name, const engine::Vec3& position,
                            const engine::Vec3& size, int layer = 0) {
        engine::GameObject* go = CreateObject(name);
        go->SetLayer(layer);
        go->transform().SetPosition(position);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }

    engine::GameObject* Ground(float top = 0.0f) {
        // The slab is 1 m thick, so its centre lies half a metre under the wanted top face.
        return Box("Ground", {0.0f, top - 0.5f, 0.0f}, {100.0f, 1.0f, 100.0f});
    }

    engine::Rigidbody* Ball(const char* name, const engine::Vec3& position, float radius = 0.5f,
                            float mass = 1.0f) {
        engine::GameObject* go = CreateObject(name);
        go->transform().SetPosition(position);
        go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        return body;
    }

    engine::PhysicsWorld* physics;
};

}  // namespace physics_test
