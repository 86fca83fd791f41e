#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Settings.h"

namespace engine {
class World;
}

namespace app {

// The settings file read over the built-in defaults. Every entry is checked; a wrong one is
// named by its JSON path with what was expected, and its default stands; an unknown key is
// named and ignored. A file that is not JSON at all leaves every default standing. No file is
// not a problem: the defaults are the settings.
struct SettingsLoad {
    services::Settings settings;
    std::vector<std::string> problems;
    bool fileFound = false;

    // One message naming the file and every problem, or empty when there was none.
    std::string Summary(const std::filesystem::path& file) const;
};

// The GL context kinds by their names in the settings file and on the command line; nothing
// for a name that is none of them.
std::optional<services::GlContext> GlContextNamed(const std::string& name);
// The names, for messages: "desktop, es3".
std::string GlContextNames();

// <configDir>/settings.json
std::filesystem::path SettingsPath(const std::string& configDir);

SettingsLoad LoadSettings(const std::filesystem::path& file);
SettingsLoad ParseSettings(const std::string& text);

// Puts the settings into the world: game code reads them with services::Settings::Of, and the
// date culture follows them.
void ApplySettings(engine::World& world, const services::Settings& settings);

}  // namespace app
