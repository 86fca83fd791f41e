#pragma once

namespace engine {

// How the frames meet the display, as the scene asks for it: vSyncCount 0 draws as fast as the
// game runs, 1 waits for every refresh of the display. Kept per world
// (world.Shared<QualitySettings>()); a desktop front end takes its starting value from the
// player's settings and applies every change at the start of the next frame, and headless the
// value is only kept.
struct QualitySettings {
    int vSyncCount = 1;
};

}  // namespace engine
