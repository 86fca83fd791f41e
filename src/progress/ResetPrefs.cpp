/*
 * Clears the store on start, seeding markers included, so those steps run again.
 */
#include "progress/ResetPrefs.h"

#include "platform/engine/World.h"
#include "progress/ProgressStore.h"

namespace progress {

void ResetPrefs::Start() {
    ProgressStore(world()).DeleteAll();
}

}  // namespace progress
