#pragma once

#include "platform/engine/Component.h"

namespace progress {

// Wipes the whole progress store when the screen that carries it starts. A tool for tests and
// for resetting a development machine: no screen a player can reach carries it.
class ResetPrefs : public engine::Component {
public:
    void Start() override;
};

}  // namespace progress
