/*
 * Turns the object in whole-degree steps, one per Update call.
 */
#include "props/Rotate.h"

#include "platform/engine/Transform.h"

namespace props {

void Rotate::Update() {
    transform().Rotate(engine::math::kForward, static_cast<float>(speed), engine::Space::Self);
}

}  // namespace props
