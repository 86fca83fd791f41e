#pragma once

#include "platform/engine/Component.h"

namespace shooter {

// Takes a corpse (or a dropped gun) away once it has lain for its stay time. Starts counting
// when enabled; a disabled remover keeps the body.
class BodyRemover : public engine::Component {
public:
    float bodyStayTime = 15.0f;

    void OnEnable() override { elapsed_ = 0.0f; }
    void Update() override;

private:
    float elapsed_ = 0.0f;
};

}  // namespace shooter
