#include "missions/MissionStartScreen.h"

#include <string>

#include "missions/MissionTexts.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace missions {

namespace {
int StoredMission(engine::World& world) {
    const int stored = progress::ProgressStore(world).GetInt(progress::key::kLevelCount);
    return IsMission(stored) ? stored : 1;
}
}  // namespace

void MissionStartScreen::Start() {
    engine::AudioSystem::Of(world()).SetVolume(1.0f);
    if (missionLabel) missionLabel->SetText("MISSION " + std::to_string(StoredMission(world())));
}

void MissionStartScreen::OnPlay() {
    progress::ProgressStore store(world());
    if (!IsMission(store.GetInt(progress::key::kLevelCount)))
        store.SetInt(progress::key::kLevelCount, 1);
    if (LoadingCont) LoadingCont->SetActive(true);
}

}  // namespace missions
