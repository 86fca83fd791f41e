#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace missions {

// The mission's music: switched off for the whole mission when the player turned sound off.
class GameSound : public engine::Component {
public:
    engine::Ref<engine::GameObject> music;

    void Start() override;
};

}  // namespace missions
