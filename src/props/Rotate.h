#pragma once

#include "platform/engine/Component.h"

namespace props {

// Turns its object about its own forward axis by `speed` degrees every frame, however long
// the frame: rotors and fans, whose blur does not care for an exact rate. A faster frame rate
// turns it faster, and the pause does not stop it.
class Rotate : public engine::Component {
public:
    int speed = 0;

    void Update() override;
};

}  // namespace props
