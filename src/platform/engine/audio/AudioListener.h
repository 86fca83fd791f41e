#pragma once

#include "platform/engine/Component.h"

namespace engine {

// The ears of the scene, usually on the main camera: spatial sources are heard from its
// position and facing. With no enabled listener the mix is silent; sounds go on playing.
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
