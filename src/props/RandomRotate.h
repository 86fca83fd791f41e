#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

namespace props {

// A piece of debris thrown by a blast. It starts with a random tumble for its model (the child
// named "default") and, on its first frame, four random shoves for its body: back, up, right
// and left, as plain forces for the next physics step, so the pieces fly apart unevenly. It is
// gone five seconds of game time after it starts, wherever it came down.
class RandomRotate : public engine::Component {
public:
    int x = 0, y = 0, z = 0;  // the model's tumble, degrees per second about its own axes
    engine::Ref<engine::GameObject> child;
    bool on = false;  // the shoves have been given

    static constexpr float kLifetime = 5.0f;

    void Start() override;
    void Update() override;
};

}  // namespace props
