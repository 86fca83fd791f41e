/*
 * Checks how settings text and settings files become a settings object plus a list of problems.
 * Most tests hand JSON text straight to ParseSettings, then look at both halves of the result: the
 * problem messages, and the values that were taken or left at their defaults. The file tests go
 * through SettingsPath and LoadSettings instead, which add the question of whether something was
 * found at that path. One test carries on through ApplySettings into a world, where the culture
 * and the settings are read back. Expected defaults mostly come from a default-constructed
 * settings object, so changing a default there does not break those comparisons.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "TempDir.h"
#include "TestWorld.h"
#include "app/SettingsFile.h"
#include "platform/engine/time/Culture.h"

using app::ParseSettings;
using app::SettingsLoad;

namespace {
// One matching problem is enough and the fragment may sit anywhere in it, so a test can pin the
// setting's path without fixing the whole wording. It does not count problems; tests that need
// exactly one check the size themselves.
bool Mentions(const SettingsLoad& load, const std::string& fragment) {
    for (const auto& p : load.problems)
        if (p.find(fragment) != std::string::npos) return true;
    return false;
}
}  // namespace

// The file leaves out some neighbours of the entries it sets, such as makerStorePage, bannerId and
// vsync. Those must keep their defaults, which shows that merging works entry by entry and does
// not replace a whole section.
TEST(SettingsFile, AGoodFileReplacesTheDefaultsItNames) {
    const SettingsLoad load = ParseSettings(R"({
        "addresses": {"gameStorePage": "https://shop.example/game",
                      "promotionLinks": ["https://a.example", "https://b.example",
                                         "https://c.example", "https://d.example"],
                      "feedbackMail": "help@studio.example"},
        "ads": {"testMode": true, "appId": "app-7"},
        "culture": "de-DE",
        "window": {"width": 1920, "height": 1080, "fullscreen": true, "gl": "es3",
                   "shadows": false},
        "audio": {"volume": 0.25}
    })");
    EXPECT_TRUE(load.problems.empty()) << load.Summary("settings.json");
    const services::Settings defaults;
    EXPECT_EQ(load.settings.addresses.gameStorePage, "https://shop.example/game");
    EXPECT_EQ(load.settings.addresses.makerStorePage, defaults.addresses.makerStorePage);
    EXPECT_EQ(load.settings.addresses.promotionLinks[3], "https://d.example");
    EXPECT_EQ(load.settings.addresses.feedbackMail, "help@studio.example");
    EXPECT_TRUE(load.settings.ads.testMode);
    EXPECT_EQ(load.settings.ads.appId, "app-7");
    EXPECT_EQ(load.settings.ads.bannerId, defaults.ads.bannerId);
    EXPECT_EQ(load.settings.culture, "de-DE");
    EXPECT_EQ(load.settings.window.width, 1920);
    EXPECT_TRUE(load.settings.window.vsync);
    EXPECT_EQ(load.settings.window.gl, services::GlContext::Es3);
    // The defaults for gl and shadows are checked as well because they must differ from the file's
    // values; if they were equal, the checks on the loaded settings would pass even when the file
    // was ignored.
    EXPECT_EQ(defaults.window.gl, services::GlContext::Desktop);
    EXPECT_FALSE(load.settings.window.shadows);
    EXPECT_TRUE(load.settings.window.textures);
    EXPECT_TRUE(defaults.window.shadows);
    EXPECT_FLOAT_EQ(load.settings.audio.volume, 0.25f);

    // Parsing alone touches no world. ApplySettings is what makes the culture and the settings
    // reachable through their Of(world) lookups.
    testing_support::TestWorld world;
    app::ApplySettings(world, load.settings);
    EXPECT_EQ(engine::Culture::Of(world).name(), "de-DE");
    EXPECT_EQ(services::Settings::Of(world).addresses.gameStorePage, "https://shop.example/game");
}

// Each case holds a single mistake, so exactly one message is expected. More than one would mean
// that a bad entry also set off complaints about something else.
TEST(SettingsFile, AWrongEntryIsNamedAndItsDefaultStands) {
    const services::Settings defaults;
    const struct {
        const char* json;
        // Matched as a fragment that begins with the entry's path. For the case whose top level is
        // a list the path is empty, so its fragment starts at the colon.
        const char* path;  // named in the message
    } cases[] = {
        {R"({"window": {"width": "wide"}})", "/window/width: expected a whole number"},
        {R"({"window": {"width": 99999}})", "/window/width"},
        {R"({"window": {"height": 1.5}})", "/window/height"},
        {R"({"audio": {"volume": 2}})", "/audio/volume: expected a number from 0 to 1"},
        {R"({"ads": {"testMode": 1}})", "/ads/testMode: expected true or false"},
        {R"({"culture": "klingon"})", "/culture: expected one of invariant"},
        {R"({"addresses": {"privacyPolicy": "file:///etc/passwd"}})", "/addresses/privacyPolicy"},
        {R"({"addresses": {"gameStorePage": "mailto:a@b.example"}})", "/addresses/gameStorePage"},
        {R"({"addresses": {"feedbackMail": "a@b.example?cc=everyone@c.example"}})",
         "/addresses/feedbackMail"},
        {R"({"addresses": {"promotionLinks": ["https://a.example"]}})",
         "/addresses/promotionLinks: expected a list of 4"},
        {R"({"addresses": {"promotionLinks": ["https://a.example", 3, "https://c.example", "https://d.example"]}})",
         "/addresses/promotionLinks/1: expected a text"},
        {R"({"window": {"gl": "opengl"}})", "/window/gl: expected one of desktop, es3"},
        {R"({"window": {"gl": 3}})", "/window/gl: expected one of desktop, es3"},
        {R"({"window": []})", "/window: expected an object"},
        {R"([1, 2])", ": expected an object"},
        {R"({"window": {"width": 800, "colour": "red"}})", "/window/colour: unknown setting"},
        {R"({"volume": 1})", "/volume: unknown setting"},
        {R"({"window": {"width": 800,}})", "not valid JSON"},
        {"", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const SettingsLoad load = ParseSettings(c.json);
        // This has to be an ASSERT: it leaves the test when the count is wrong, before problems[0]
        // below could index an empty list.
        ASSERT_EQ(load.problems.size(), 1u) << load.Summary("settings.json");
        EXPECT_TRUE(Mentions(load, c.path)) << load.problems[0];
        // Only the wrong entry falls back: a good neighbour in the same file still counts.
        EXPECT_EQ(load.settings.window.height, defaults.window.height);
        EXPECT_EQ(load.settings.window.gl, defaults.window.gl);
        EXPECT_EQ(load.settings.addresses.privacyPolicy, defaults.addresses.privacyPolicy);
        EXPECT_EQ(load.settings.addresses.feedbackMail, defaults.addresses.feedbackMail);
        EXPECT_EQ(load.settings.culture, "invariant");
        // Index 1 matters for both list cases: one list stops before it and the other has the
        // number 3 there. Either way the default link must remain.
        EXPECT_EQ(load.settings.addresses.promotionLinks[1], defaults.addresses.promotionLinks[1]);
    }
    // An unknown name costs only itself: the width of 800 beside the unknown colour is still
    // taken.
    EXPECT_EQ(ParseSettings(R"({"window": {"width": 800, "colour": "red"}})").settings.window.width,
              800);
}

// Texts the JSON library itself chokes on: a number beyond any double, nesting deep enough to
// exhaust the stack of a recursive walk, a setting given twice. Each is one message and the
// defaults stand; none may end the program.
TEST(SettingsFile, HostileJsonIsOneMessageAndNeverACrash) {
    // The brackets balance, so this is well-formed JSON and its depth is the only thing to object
    // to.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // An object needs a name before a nested value, so braces directly inside braces are not valid
    // JSON. The case still expects the depth message, so depth has to be noticed before the syntax
    // error is reported.
    const std::string deepInside =
        R"({"window": {"width": )" + std::string(5000, '{') + std::string(5000, '}') + "}}";
    const struct {
        std::string json;
        std::string says;
    } cases[] = {
        {R"({"window": {"width": 1e999}})", "number overflow"},
        {R"({"audio": {"volume": -1e400}})", "number overflow"},
        {deep, "nested deeper than"},
        {deepInside, "nested deeper than"},
        {R"({"window": {"width": 800, "width": 900}})",
         "/window/width: the name \"width\" is given twice"},
    };
    const services::Settings defaults;
    for (const auto& c : cases) {
        // Cut to 60 characters because the deepest text is 200000 characters long and would swamp
        // a failure report.
        SCOPED_TRACE(c.json.substr(0, 60));
        const SettingsLoad load = ParseSettings(c.json);
        ASSERT_EQ(load.problems.size(), 1u) << load.Summary("settings.json");
        EXPECT_TRUE(Mentions(load, c.says)) << load.problems[0];
        EXPECT_EQ(load.settings.audio.volume, defaults.audio.volume);
    }
}

TEST(SettingsFile, SeveralProblemsMakeOneMessage) {
    // Two separate mistakes, a width out of range and an unknown top-level name. The summary must
    // give their count after the file's path and still name both.
    const SettingsLoad load = ParseSettings(R"({"window": {"width": -1}, "sound": true})");
    const std::string summary = load.Summary("/home/p/.config/final-shot/settings.json");
    EXPECT_NE(summary.find("/home/p/.config/final-shot/settings.json: 2 problems"),
              std::string::npos);
    EXPECT_NE(summary.find("/window/width"), std::string::npos);
    EXPECT_NE(summary.find("/sound: unknown setting"), std::string::npos);
    // With no problems the summary is empty, without even the path.
    EXPECT_EQ(ParseSettings("{}").Summary("x"), "");
}

TEST(SettingsFile, NoFileMeansTheDefaults) {
    // The process id keeps test processes running at the same time out of each other's folder, and
    // the removal below clears anything left under the same name.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("final-shot-settings-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    const auto file = app::SettingsPath(dir.string());
    EXPECT_EQ(file.filename(), "settings.json");
    SettingsLoad load = app::LoadSettings(file);
    // A missing file is not a problem to report: fileFound is false, the list stays empty and the
    // defaults apply.
    EXPECT_FALSE(load.fileFound);
    EXPECT_TRUE(load.problems.empty());
    EXPECT_EQ(load.settings.window.width, 1280);

    // An ofstream does not create missing folders, so the folder comes first. The temporary stream
    // closes at the end of its statement, so the text is on disk before LoadSettings reads it.
    std::filesystem::create_directories(dir);
    std::ofstream(file) << R"({"window": {"width": 1600}})";
    load = app::LoadSettings(file);
    EXPECT_TRUE(load.fileFound);
    EXPECT_EQ(load.settings.window.width, 1600);

    // A directory where the file should be cannot be read: a message, and the defaults.
    std::filesystem::remove(file);
    // The file is removed first because a folder cannot be created under a name that a regular
    // file holds.
    std::filesystem::create_directories(file);
    load = app::LoadSettings(file);
    EXPECT_EQ(load.problems.size(), 1u);
    EXPECT_EQ(load.settings.window.width, 1280);
    std::filesystem::remove_all(dir);
}

// Zero is a valid loadDelay here but is refused for videoSeconds below, so the two lower limits
// differ and should not be merged into one check.
TEST(SettingsFile, TheHouseAdsCanBeToldHowToBehave) {
    const SettingsLoad good = ParseSettings(R"({"ads": {"house": {"fillRate": 0.25,
        "loadDelay": 0, "videoOutcome": "notReady", "videoSeconds": 3,
        "interstitialCloseDelay": 0.5}}})");
    EXPECT_TRUE(good.problems.empty()) << good.Summary("settings.json");
    const services::HouseAdSettings& h = good.settings.ads.house;
    EXPECT_FLOAT_EQ(h.fillRate, 0.25f);
    EXPECT_FLOAT_EQ(h.loadDelay, 0.0f);
    EXPECT_EQ(h.videoOutcome, services::HouseVideoOutcome::NotReady);
    EXPECT_FLOAT_EQ(h.videoSeconds, 3.0f);
    EXPECT_FLOAT_EQ(h.interstitialCloseDelay, 0.5f);

    const services::HouseAdSettings defaults;
    const struct {
        const char* json;
        const char* path;
    } cases[] = {
        {R"({"ads": {"house": {"videoOutcome": "maybe"}}})",
         "/ads/house/videoOutcome: expected one of watch, finish, skip, fail, notReady"},
        {R"({"ads": {"house": {"fillRate": 1.5}}})", "/ads/house/fillRate"},
        {R"({"ads": {"house": {"loadDelay": -1}}})", "/ads/house/loadDelay"},
        {R"({"ads": {"house": {"videoSeconds": 0}}})", "/ads/house/videoSeconds"},
        {R"({"ads": {"house": {"outcome": "finish"}}})", "/ads/house/outcome: unknown setting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const SettingsLoad load = ParseSettings(c.json);
        ASSERT_EQ(load.problems.size(), 1u) << load.Summary("settings.json");
        EXPECT_TRUE(Mentions(load, c.path)) << load.problems[0];
        // These three defaults are compared after every case, whichever entry was wrong, so a
        // refused value such as a fillRate of 1.5 must not leak into the settings.
        EXPECT_EQ(load.settings.ads.house.videoOutcome, defaults.videoOutcome);
        EXPECT_FLOAT_EQ(load.settings.ads.house.fillRate, defaults.fillRate);
        EXPECT_FLOAT_EQ(load.settings.ads.house.videoSeconds, defaults.videoSeconds);
    }
}

// Up to 8K the window is as asked; beyond, the asked size is named and the default stands.
TEST(SettingsFile, TheWindowIsAtMostEightK) {
    // The table takes the largest accepted size, then goes one pixel over in width alone (7681)
    // and in height alone (4321), so each limit is tested separately.
    const struct {
        int width, height;
        bool accepted;
    } cases[] = {
        {7680, 4320, true},  {320, 200, true},      {7681, 720, false},
        {1280, 4321, false}, {16384, 16384, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const SettingsLoad load =
            ParseSettings("{\"window\": {\"width\": " + std::to_string(c.width) +
                          ", \"height\": " + std::to_string(c.height) + "}}");
        EXPECT_EQ(load.problems.empty(), c.accepted) << load.Summary("settings.json");
        if (c.accepted) {
            EXPECT_EQ(load.settings.window.width, c.width);
            EXPECT_EQ(load.settings.window.height, c.height);
        } else {
            // Either limit will do because the cases break different ones: 7681x720 can only be
            // refused for its width and 1280x4321 only for its height.
            EXPECT_TRUE(Mentions(load, "to 7680") || Mentions(load, "to 4320"));
            EXPECT_LE(load.settings.window.width, 7680);
            EXPECT_LE(load.settings.window.height, 4320);
        }
    }
}

// A name where the settings file should be that leads to no file is said, not taken for
// broken JSON or for no file at all.
TEST(SettingsFile, AFolderOrABrokenLinkInPlaceOfTheFileIsSaid) {
    testing_support::TempDir dir;
    const auto file = app::SettingsPath(dir.path().string());
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; their auto
        // parameter is deduced from this signature.
        void (*make)(const std::filesystem::path&);
        const char* message;
    } cases[] = {
        {"a folder", [](const auto& f) { std::filesystem::create_directory(f); },
         "is a folder, not a settings file"},
        {"a link to itself", [](const auto& f) { std::filesystem::create_symlink(f, f); },
         "symbolic links"},
        {"a link round a loop",
         [](const auto& f) {
             // Two links that point at each other: the settings name leads to the .b name, which
             // leads back.
             std::filesystem::create_symlink(f.string() + ".b", f);
             std::filesystem::create_symlink(f, f.string() + ".b");
         },
         "symbolic links"},
        {"a link to nowhere",
         [](const auto& f) { std::filesystem::create_symlink(f.string() + ".gone", f); },
         "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop case leaves two links behind, so both names are cleared before the next case is
        // made. Removing a link deletes the link itself, not what it points to, and removing a
        // name that does not exist is no error.
        for (const char* suffix : {"", ".b"})
            std::filesystem::remove(file.string() + suffix);
        c.make(file);
        const SettingsLoad load = app::LoadSettings(file);
        // Even the link to nowhere counts as found. An existence test that follows links would
        // call it missing, and the user would get the defaults without a word.
        EXPECT_TRUE(load.fileFound);
        EXPECT_TRUE(Mentions(load, c.message)) << load.Summary(file);
        EXPECT_FALSE(Mentions(load, "JSON")) << load.Summary(file);
        EXPECT_EQ(load.settings.window.width, 1280);
    }
}
