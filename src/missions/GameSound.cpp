/*
 * Deactivates the music object once, at scene start, when the stored sound value is 0.
 */
#include "missions/GameSound.h"

#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace missions {

void GameSound::Start() {
    if (music && progress::ProgressStore(world()).GetInt(progress::key::kSound) == 0)
        music->SetActive(false);
}

}  // namespace missions
