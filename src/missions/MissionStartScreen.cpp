#include "missions/MissionStartScreen.h"

#include <string>

#include "missions/MissionTexts.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "progress/Seeding.h"

namespace missions {

namespace {
int StoredMission(engine::World& world) {
    const int stored = progress::ProgressStore(world).GetInt(progress::key::kLevelCount);
    return IsMission(stored) ? stored : 1;
}
}  // namespace

void MissionStartScreen::Start() {
    // A new player's first-run seeding, each step behind its own marker as the hub runs it:
    // without it a new installation would enter its first mission with no weapon equipped.
    progress::ProgressStore store(world());
    progress::SeedSpin(store);
    progress::SeedPrimaryWeapons(store);
    progress::SeedSecondaryWeapons(store);
    progress::SeedMouseSensitivity(store);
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
