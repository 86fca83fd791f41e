#pragma once

#include "TestWorld.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/shooter/Layers.h"
#include "platform/touch/Controls.h"

namespace shooter_test {

// A flat ground and the controls, for tests that put a player or enemies on it.
class ShooterWorld : public testing_support::TestWorld {
public:
    ShooterWorld() {
        controls = &AddSystem<touch::Controls>(*this);
        Wall(engine::Vec3{0.0f, -0.5f, 0.0f}, engine::Vec3{200.0f, 1.0f, 200.0f}, "Ground");
    }

    engine::GameObject* Wall(const engine::Vec3& center, const engine::Vec3& size,
                             const char* name = "Wall") {
        engine::GameObject* go = CreateObject(name);
        go->SetLayer(shooter::layers::kWorld);
        go->transform().SetPosition(center);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }

    // Holds a control button (as a finger or a key would) until released.
    void Hold(const char* button, bool held) { controls->SetButtonHeld(button, 1, held); }
    void Push(const char* stick, engine::Vec2 value) { controls->SetStick(stick, 1, value); }
    // Presses and lets go within one frame.
    void Tap(const char* button) {
        Hold(button, true);
        StepFrames(1);
        Hold(button, false);
        StepFrames(1);
    }

    touch::Controls* controls = nullptr;
};

}  // namespace shooter_test
