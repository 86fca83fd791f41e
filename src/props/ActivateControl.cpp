/*
 * Switches its object off at start unless the stored `LevelCount` is exactly 1; an absent key
 * counts as not.
 */
#include "props/ActivateControl.h"

#include "platform/engine/GameObject.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace props {

void ActivateControl::Start() {
    if (progress::ProgressStore(world()).GetInt(progress::key::kLevelCount) != 1)
        gameObject().SetActive(false);
}

}  // namespace props
