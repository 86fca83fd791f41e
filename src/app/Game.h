#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace app {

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

    struct State;
    CommandLine options_;
    std::unique_ptr<State> state_;
};

}  // namespace app
