#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class AudioSource;
}
namespace missions {
class GameController;
}

namespace props {

// On the helicopter over the map: its rotor loop falls silent while the mission's pause panel
// or its rating prompt is open, and comes back when they close. The pause mutes the listener's
// music through the controller; the rotor's own source needs this.
class HeliSoundControl : public engine::Component {
public:
    // The scene calls these `_Gamecontroller` and `_AudioSource`; a leading underscore and a
    // capital are reserved in C++.
    engine::Ref<missions::GameController> gameController;
    engine::Ref<engine::AudioSource> audioSource;

    void Start() override;
    void Update() override;
};

}  // namespace props
