#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/SettingsFile.h"

namespace engine {
class AudioOutput;
}

namespace app {

struct ScriptCommand;

// The program's one run: builds the world and its scenes, opens the window and the sound
// device (or neither, headless), plays the automation script, and steps frames until the
// player, the script or --frames ends it. Returns the process's exit status: 0 for a normal
// end, 1 when the window cannot open, 2 for a bad script or an unusable option.
class Game {
public:
    explicit Game(CommandLine options);
    ~Game();
    int Run();

private:
    // An --autoplay run: the bot plays the missions and the report is written.
    int RunAutoplay();
    // A --career run: the bot plays the whole game from a new store and the report is written.
    int RunCareer();

    // The steps of a run, in order. Those that can fail return the exit status to end with (0
    // to go on) or nothing.
    int CheckOptions() const;
    int OpenSettingsAndStore(SettingsLoad& settings);
    int OpenFrontEnd(const services::Settings& settings,
                     std::unique_ptr<engine::AudioOutput>& output);
    int InstallSystems(const std::vector<ScriptCommand>& script, const services::Settings& settings,
                       std::unique_ptr<engine::AudioOutput> output);
    std::optional<int> FirstScene();
    // Returns the number of frames stepped.
    std::int64_t StepUntilTheEnd(std::chrono::steady_clock::time_point started);
    int Finish(std::int64_t frames);

    struct State;
    CommandLine options_;
    std::unique_ptr<State> state_;
};

}  // namespace app
