/*
 * Turns the object about its own forward axis by `speed` per update, not per second.
 */
#include "enemies/Rotate.h"

#include "platform/engine/Transform.h"

namespace enemies {

void Rotate::Update() {
    transform().Rotate(engine::math::kForward, static_cast<float>(speed), engine::Space::Self);
}

}  // namespace enemies
