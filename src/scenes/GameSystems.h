#pragma once

#include <memory>

#include "platform/engine/audio/AudioOutput.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/Launcher.h"

namespace engine {
class World;
}

namespace scenes {

struct SceneData;

// What differs between the worlds that run the game (the program, the bot, the tests and the
// benchmarks): where the sound goes, where the analytics events are written, what opens web
// and mail addresses, and the data the scenes are built from.
struct GameSystems {
    std::shared_ptr<const SceneData> data;
    // Where the mixed sound goes; none plays silently on the audio clock.
    std::unique_ptr<engine::AudioOutput> audio;
    // Where level events are written; none sends no events.
    std::unique_ptr<services::AnalyticsSink> analytics;
    // What opens web and mail addresses; none opens nothing.
    std::unique_ptr<services::Launcher> launcher;
};

// Gives a world the game's systems, in the order a frame needs them, and registers the game's
// two scenes on the data. Systems run in the order they were added, so whatever feeds the
// touch controls (the window's events, a script, the bot) is added before this, and the
// progress store is attached before it too.
void InstallGameSystems(engine::World& world, GameSystems systems);

}  // namespace scenes
