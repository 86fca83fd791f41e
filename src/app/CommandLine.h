#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asked for. Unknown options and bad values are errors, reported with
// the usage text, never guessed at.
struct CommandLine {
    bool headless = false;
    bool help = false;
    int frames = 300;  // headless: how many frames to run
    std::uint64_t seed = 1;
    std::string dataDir;    // progress and analytics; empty: the default place
    std::string configDir;  // settings; empty: the default place
    // The progress store: --store, else $FINAL_SHOT_STORE, else progress.db in dataDir.
    std::string storeFile;
};

struct ParseResult {
    CommandLine options;
    std::string error;  // empty on success
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

// $XDG_DATA_HOME/final-shot (default ~/.local/share/final-shot) and
// $XDG_CONFIG_HOME/final-shot (default ~/.config/final-shot).
std::string DefaultDataDir();
std::string DefaultConfigDir();

// The environment variable that moves the progress store to another file.
inline constexpr const char* kStoreVariable = "FINAL_SHOT_STORE";

}  // namespace app
