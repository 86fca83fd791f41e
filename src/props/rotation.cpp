/*
 * Scales a constant rate by the frame's delta time: 0.02 seconds turns it 1 degree.
 */
#include "props/rotation.h"

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace props {

void rotation::Update() {
    transform().Rotate(engine::math::kUp, kDegreesPerSecond * world().time().deltaTime(),
                       engine::Space::Self);
}

}  // namespace props
