// final-shot: the program people run.

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/engine/audio/GeneratedSounds.h"

int main(int argc, char** argv) {
    app::ParseResult parsed =
        app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "final-shot: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", app::UsageText().c_str());
        return 0;
    }
    // The sounds are made on a second core while the window opens and the first scene builds.
    engine::GeneratedSounds::WarmUp sounds;
    return app::Game(parsed.options).Run();
}
