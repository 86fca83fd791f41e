/*
 * Writes a zero sync count into the world's shared quality settings once.
 */
#include "props/TargetFrame.h"

#include "platform/engine/QualitySettings.h"
#include "platform/engine/World.h"

namespace props {

void TargetFrame::Start() {
    world().Shared<engine::QualitySettings>().vSyncCount = 0;
}

}  // namespace props
