#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Settings.h"

namespace app {

// What the command line asked for. Unknown options and bad values are errors, reported with
// the usage text, never guessed at.
struct CommandLine {
    bool headless = false;
    bool help = false;
    int frames = 0;  // quit after this many frames; 0 runs until the player quits
    std::uint64_t seed = 1;
    std::optional<double> fixedDt;  // a fixed frame time in seconds, for reproducible runs
    std::string dataDir;            // progress and analytics; empty: the default place
    std::string configDir;          // settings; empty: the default place
    // The progress store: --store, else $FINAL_SHOT_STORE, else progress.db in dataDir.
    std::string storeFile;
    std::string data;            // the game's data files; empty: the built-in place
    std::string screenshot;      // a PNG of the last frame
    std::string script;          // an automation script to run
    std::optional<int> scene;    // start in this scene
    std::optional<int> mission;  // start this mission (1..30)
    // The window's GL context (--gl); without it the settings file's stands.
    std::optional<services::GlContext> gl;
    // --store was given (an autoplay run keeps that store; without it, it plays on a fresh one)
    bool storeGiven = false;
    // Autoplay: the missions the bot plays (empty: no autoplay run), the equipped weapons'
    // upgrade level, and the JSON report file (its SVG plot goes beside it).
    std::vector<int> autoplay;
    std::optional<int> upgrades;
    std::string report;
    // Career: the bot plays the whole game from a brand-new store through the menus, for at
    // most careerDays simulated days, spending as the named policy says.
    bool career = false;
    std::optional<int> careerDays;
    std::optional<int> careerUntil;  // the mission whose win ends the career
    std::string policy;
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

// The range of --fixed-dt, in seconds.
inline constexpr double kMinFixedDt = 0.001;
inline constexpr double kMaxFixedDt = 1.0;

// The most simulated days a career may be given.
inline constexpr int kMaxCareerDays = 365;

// The environment variable that moves the progress store to another file.
inline constexpr const char* kStoreVariable = "FINAL_SHOT_STORE";

}  // namespace app
