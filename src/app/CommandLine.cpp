/*
 * Turns the program's arguments into options or an error message. ParseCommandLine goes through
 * them once from left to right and stops at the first it cannot take, then checks the options that
 * depend on each other, and last fills in the paths that were not given. That last step has an
 * order of its own, because the default store file lies in the data directory settled just before.
 * The default directories come from the environment through XdgDir, and the usage text shows the
 * same ones.
 */
#include "CommandLine.h"

#include "SettingsFile.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "autoplay/AutoplayRunner.h"
#include "autoplay/CareerPolicy.h"
#include "autoplay/MissionList.h"
#include "progress/ProgressStore.h"

namespace app {

namespace {

// True only if the whole text is a number that fits T. from_chars skips no leading space and takes
// no plus sign, so " 5" and "+5" fail, and so does a value out of range. "5x" returns false as
// well but leaves 5 in out, so out means nothing without the result.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// The variable counts only when it holds an absolute path; an empty or relative one falls through
// to HOME. With XDG_DATA_HOME unset and HOME=/home/player the data directory is
// /home/player/.local/share/final-shot, and without HOME it lies below the current directory.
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

// The default directories are worked out at each call, so the text shows those of the current
// environment. The ranges are plain text and have to be kept in step with the checks in
// ParseCommandLine.
std::string UsageText() {
    return "usage: final-shot [options]\n"
           "  --headless          no window and no sound device; the same game loop\n"
           "  --frames N          quit after N frames (default: when the player quits)\n"
           "  --fixed-dt S        every frame advances S seconds (0.001 to 1), for reproducible "
           "runs\n"
           "  --seed N            seed of the random generator (default 1)\n"
           "  --scene N           start in scene N\n"
           "  --mission N         start mission N (1 to 30)\n"
           "  --script FILE       run an automation script (see README, \"Automation\")\n"
           "  --screenshot FILE   save the last frame as a PNG\n"
           "  --gl KIND           the window's GL context: desktop (OpenGL 3.3) or es3 (OpenGL ES\n"
           "                      3.0 through EGL, as phones have); default from the settings\n"
           "  --data DIR          the game's data files\n"
           "  --data-dir DIR      where progress is kept (default " +
           DefaultDataDir() +
           ")\n"
           "  --config-dir DIR    where settings are kept (default " +
           DefaultConfigDir() +
           ")\n"
           "  --store FILE        the progress store (default $" +
           kStoreVariable +
           ", else progress.db in the data directory)\n"
           "  --autoplay LIST     with --headless: the bot plays missions LIST (1-30, 3, 1-5,9)\n"
           "                      on a fresh store (or --store FILE, kept) and prints a table\n"
           "  --upgrades LEVEL    autoplay with the equipped weapons at upgrade level 1 to 5\n"
           "  --report FILE       autoplay or career: write the report as JSON to FILE, its plot "
           "as .svg\n"
           "  --career            with --headless: the bot plays the whole game from a new store,\n"
           "                      menus and all, and prints a table per mission and per day\n"
           "  --days D            career: at most D simulated days (1 to 365, default 30)\n"
           "  --policy NAME       career: how the bot spends (default, none)\n"
           "  --until N           career: end once mission N is won (default 30)\n"
           "  --help              this text\n";
}

// Options are filled in as they are read. After an error they hold what came before it plus the
// default paths, so a caller has to look at error first.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. It is taken as it stands: "--script --headless" names a script
        // called "--headless" and does not turn headless on.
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
            // No switch surrounds these branches, so break leaves the for loop: the first error
            // ends the parsing and is the one reported.
            if (!value(v)) break;
            if (!ParseNumber(v, r.options.frames) || r.options.frames < 1) {
                r.error = "--frames takes a whole number >= 1, not '" + v + "'";
                break;
            }
        } else if (a == "--seed") {
            if (!value(v)) break;
            if (!ParseNumber(v, r.options.seed)) {
                r.error = "--seed takes a whole number >= 0, not '" + v + "'";
                break;
            }
        } else if (a == "--fixed-dt") {
            if (!value(v)) break;
            // The isfinite test below is what stops "nan", which is neither less than the minimum
            // nor greater than the maximum and would pass both comparisons.
            double dt = 0.0;
            // Below a millisecond a frame is too short to mean anything and a run of game
            // seconds takes frames without end; above a second the physics steps pile up.
            if (!ParseNumber(v, dt) || !std::isfinite(dt) || dt < kMinFixedDt || dt > kMaxFixedDt) {
                r.error = "--fixed-dt takes seconds from 0.001 to 1, not '" + v + "'";
                break;
            }
            r.options.fixedDt = dt;
        } else if (a == "--scene") {
            if (!value(v)) break;
            // Read into a local, so that the option is set only once the number has passed its
            // check.
            int scene = 0;
            if (!ParseNumber(v, scene) || scene < 0) {
                r.error = "--scene takes a scene number >= 0, not '" + v + "'";
                break;
            }
            r.options.scene = scene;
        } else if (a == "--mission") {
            if (!value(v)) break;
            int mission = 0;
            if (!ParseNumber(v, mission) || mission < 1 || mission > 30) {
                r.error = "--mission takes a mission number from 1 to 30, not '" + v + "'";
                break;
            }
            r.options.mission = mission;
        } else if (a == "--script") {
            if (!value(r.options.script)) break;
        } else if (a == "--screenshot") {
            if (!value(r.options.screenshot)) break;
        } else if (a == "--gl") {
            if (!value(v)) break;
            r.options.gl = GlContextNamed(v);
            if (!r.options.gl) {
                r.error = "--gl takes one of " + GlContextNames() + ", not '" + v + "'";
                break;
            }
        } else if (a == "--data") {
            if (!value(r.options.data)) break;
        } else if (a == "--data-dir") {
            if (!value(r.options.dataDir)) break;
        } else if (a == "--config-dir") {
            if (!value(r.options.configDir)) break;
        } else if (a == "--store") {
            if (!value(r.options.storeFile)) break;
            // Kept besides storeFile because that field gets a default further down and then no
            // longer tells whether the option was given.
            r.options.storeGiven = true;
        } else if (a == "--autoplay") {
            if (!value(v)) break;
            autoplay::MissionListParse list = autoplay::ParseMissionList(v);
            if (!list.error.empty()) {
                r.error = "--autoplay: " + list.error;
                break;
            }
            r.options.autoplay = std::move(list.missions);
        } else if (a == "--upgrades") {
            if (!value(v)) break;
            int level = 0;
            const int most = autoplay::AutoplayRunner::kMaxUpgradeLevel;
            if (!ParseNumber(v, level) || level < 1 || level > most) {
                r.error = "--upgrades takes an upgrade level from 1 to " + std::to_string(most) +
                          " (" + std::to_string(most) + " is fully upgraded), not '" + v + "'";
                break;
            }
            r.options.upgrades = level;
        } else if (a == "--report") {
            if (!value(r.options.report)) break;
        } else if (a == "--career") {
            r.options.career = true;
        } else if (a == "--days") {
            if (!value(v)) break;
            int days = 0;
            if (!ParseNumber(v, days) || days < 1 || days > kMaxCareerDays) {
                r.error = "--days takes a number of days from 1 to " +
                          std::to_string(kMaxCareerDays) + ", not '" + v + "'";
                break;
            }
            r.options.careerDays = days;
        } else if (a == "--until") {
            if (!value(v)) break;
            int mission = 0;
            if (!ParseNumber(v, mission) || mission < 1 || mission > 30) {
                r.error = "--until takes a mission number from 1 to 30, not '" + v + "'";
                break;
            }
            r.options.careerUntil = mission;
        } else if (a == "--policy") {
            if (!value(v)) break;
            // The policy is looked up only to check its name; the options keep the name itself.
            if (!autoplay::CareerPolicy::Named(v)) {
                std::string names;
                for (const std::string& name : autoplay::CareerPolicy::Names())
                    names += (names.empty() ? "" : ", ") + name;
                r.error = "--policy takes one of " + names + ", not '" + v + "'";
                break;
            }
            r.options.policy = v;
        } else {
            r.error = "unknown option '" + a + "'";
            break;
        }
    }
    // Checks across options wait until the arguments have been read, so their order does not
    // matter: "--days 5 --career" is as good as "--career --days 5".
    if (r.error.empty() && r.options.career && !r.options.autoplay.empty())
        r.error = "--career and --autoplay are two different runs; choose one";
    if (r.error.empty() && !r.options.career) {
        // Each of these overwrites the one before, so with both --days and --policy given it is
        // --policy that is named.
        if (r.options.careerDays) r.error = "--days is for a career run; add --career";
        if (r.options.careerUntil) r.error = "--until is for a career run; add --career";
        if (!r.options.policy.empty()) r.error = "--policy is for a career run; add --career";
    }
    // The list is empty in a career run too, since the two together were refused above. So
    // --upgrades is turned down with --career, while --report is let through.
    if (r.error.empty() && r.options.autoplay.empty()) {
        if (r.options.upgrades) r.error = "--upgrades is for an autoplay run; add --autoplay";
        if (!r.options.report.empty() && !r.options.career)
            r.error = "--report is for an autoplay or career run; add --autoplay or --career";
    }
    // The defaults are filled in after an error as well, and an option given as an empty string is
    // treated as not given.
    if (r.options.dataDir.empty()) r.options.dataDir = DefaultDataDir();
    if (r.options.configDir.empty()) r.options.configDir = DefaultConfigDir();
    if (r.options.storeFile.empty()) {
        // The store is taken from --store, then from the variable if it is not empty, then from
        // the data directory. With --data-dir /tmp/run and neither of the first two, it is the
        // progress.db in /tmp/run.
        const char* fromEnvironment = std::getenv(kStoreVariable);
        r.options.storeFile = fromEnvironment != nullptr && fromEnvironment[0] != '\0'
                                  ? fromEnvironment
                                  : progress::ProgressStore::FileIn(r.options.dataDir).string();
    }
    return r;
}

}  // namespace app
