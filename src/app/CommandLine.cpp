#include "CommandLine.h"

#include <charconv>
#include <cstdlib>

#include "progress/ProgressStore.h"

namespace app {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

std::string XdgDir(const char* variable, const char* fallback) {
    const char* base = std::getenv(variable);
    if (base != nullptr && base[0] == '/') return std::string(base) + "/final-shot";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/" + fallback + "/final-shot";
}

}  // namespace

std::string DefaultDataDir() {
    return XdgDir("XDG_DATA_HOME", ".local/share");
}
std::string DefaultConfigDir() {
    return XdgDir("XDG_CONFIG_HOME", ".config");
}

std::string UsageText() {
    return "usage: final-shot [options]\n"
           "  --headless          run without a window\n"
           "  --frames N          headless: frames to run (default 300)\n"
           "  --seed N            seed of the random generator (default 1)\n"
           "  --data-dir DIR      where progress is kept (default " +
           DefaultDataDir() +
           ")\n"
           "  --config-dir DIR    where settings are kept (default " +
           DefaultConfigDir() +
           ")\n"
           "  --store FILE        the progress store (default $" +
           kStoreVariable +
           ", else progress.db in the data directory)\n"
           "  --help              this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            r.options.headless = true;
        } else if (a == "--help" || a == "-h") {
            r.options.help = true;
        } else if (a == "--frames") {
            if (!value(v)) break;
            if (!ParseNumber(v, r.options.frames) || r.options.frames < 0) {
                r.error = "--frames takes a whole number >= 0, not '" + v + "'";
                break;
            }
        } else if (a == "--seed") {
            if (!value(v)) break;
            if (!ParseNumber(v, r.options.seed)) {
                r.error = "--seed takes a whole number >= 0, not '" + v + "'";
                break;
            }
        } else if (a == "--data-dir") {
            if (!value(r.options.dataDir)) break;
        } else if (a == "--config-dir") {
            if (!value(r.options.configDir)) break;
        } else if (a == "--store") {
            if (!value(r.options.storeFile)) break;
        } else {
            r.error = "unknown option '" + a + "'";
            break;
        }
    }
    if (r.options.dataDir.empty()) r.options.dataDir = DefaultDataDir();
    if (r.options.configDir.empty()) r.options.configDir = DefaultConfigDir();
    if (r.options.storeFile.empty()) {
        const char* fromEnvironment = std::getenv(kStoreVariable);
        r.options.storeFile = fromEnvironment != nullptr && fromEnvironment[0] != '\0'
                                  ? fromEnvironment
                                  : progress::ProgressStore::FileIn(r.options.dataDir).string();
    }
    return r;
}

}  // namespace app
