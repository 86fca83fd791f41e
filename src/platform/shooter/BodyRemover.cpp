/*
 * Adds up frame time and destroys its object once bodyStayTime is reached.
 */
#include "platform/shooter/BodyRemover.h"

#include "platform/engine/World.h"

namespace shooter {

void BodyRemover::Update() {
    elapsed_ += world().time().deltaTime();
    if (elapsed_ >= bodyStayTime && !gameObject().destroyQueued()) world().Destroy(&gameObject());
}

}  // namespace shooter
