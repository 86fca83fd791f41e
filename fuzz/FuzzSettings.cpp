// The settings reader on arbitrary bytes: whatever the file holds, it gives settings within
// range and never crashes.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const app::SettingsLoad load = app::ParseSettings(text);
    const services::Settings& s = load.settings;
    if (!(s.audio.volume >= 0.0f && s.audio.volume <= 1.0f)) std::abort();
    (void)load.Summary("settings.json");
    return 0;
}
