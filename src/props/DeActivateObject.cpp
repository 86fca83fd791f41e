/*
 * Polls the store each frame until `FinalBulletFired` is 1, then sets `once` and switches its
 * object off.
 */
#include "props/DeActivateObject.h"

#include "platform/engine/GameObject.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace props {

void DeActivateObject::Start() {
    once = false;
}

void DeActivateObject::Update() {
    if (once) return;
    if (progress::ProgressStore(world()).GetInt(progress::key::kFinalBulletFired) != 1) return;
    once = true;
    gameObject().SetActive(false);
}

}  // namespace props
