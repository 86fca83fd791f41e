#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PngReader.h"
#include "ProgramRun.h"
#include "TestWorld.h"
#include "platform/engine/prefs/Preferences.h"

namespace {

using desktop::Image;

using app_test::kForeignLeaks;
using app_test::Spawned;

// Runs the real program under SDL's offscreen video driver (a GL context on Mesa's software
// renderer, no display) and checks the pictures it saves.
class ProgramTest : public app_test::ProgramRun {
protected:
    std::string WriteScript(const std::string& text) {
        std::string path = Path("script.txt");
        std::ofstream(path) << text;
        return path;
    }

    Image Load(const std::string& path) {
        Image image;
        std::string error;
        EXPECT_TRUE(desktop_testing::ReadPng(path, image, error)) << path << ": " << error;
        return image;
    }
};

struct Rgb {
    int r, g, b;
};

Rgb At(const Image& image, int x, int y) {
    const std::uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}

// Pixels within a rect that are nearly white: glyphs of the white labels.
int WhitePixels(const Image& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb c = At(image, x, y);
            n += c.r > 235 && c.g > 235 && c.b > 235;
        }
    return n;
}

// The game starts on its menu; these tests ask for the demonstration scene instead.
const std::string kDemonstration = "--scene 99 ";

// The demonstration's layout at 1280x720: the title across the top, the ball in the middle,
// the button at the bottom (x 490..790, y 560..644), its caption in its middle.
TEST_F(ProgramTest, TheDemonstrationSceneShowsSkyShapesTextAndAPressedButton) {
    std::string script = WriteScript(
        "frames 3\n"
        "screenshot " +
        Path("before.png") +
        "\n"
        "click OnDemoPress\n"
        "frames 1\n"
        "screenshot " +
        Path("after.png") +
        "\n"
        "quit\n");
    ASSERT_EQ(Run(kDemonstration + "--fixed-dt 0.0166667 --script '" + script + "'"), 0) << output;

    Image before = Load(Path("before.png"));
    ASSERT_EQ(before.width, 1280);
    ASSERT_EQ(before.height, 720);
    Rgb sky = At(before, 100, 20);
    EXPECT_GT(sky.b, sky.r + 40) << "the day sky is blue at the top";
    // The ball is lit from the upper right: its lit side is bright blue, its far side dark.
    Rgb litSide = At(before, 665, 305), shadedSide = At(before, 650, 392);
    EXPECT_GT(litSide.b, 200);
    EXPECT_GT(litSide.b, litSide.r + 60);
    EXPECT_GT(litSide.b, shadedSide.b + 80);
    EXPECT_GT(WhitePixels(before, 470, 40, 810, 115), 1500) << "the title's text";
    EXPECT_EQ(WhitePixels(before, 20, 40, 400, 115), 0);
    EXPECT_GT(WhitePixels(before, 500, 130, 780, 170), 300) << "the counter's text";

    Rgb idle = At(before, 505, 575);
    EXPECT_GT(idle.r, idle.g + 60) << "the button starts orange";
    Image after = Load(Path("after.png"));
    Rgb pressed = At(after, 505, 575);
    EXPECT_GT(pressed.g, pressed.r + 60) << "the pressed button turns green";
    EXPECT_GT(WhitePixels(after, 560, 580, 720, 625), 400) << "the button's caption";
}

TEST_F(ProgramTest, ScreenshotOptionSavesTheLastFrameAfterTheGivenFrames) {
    ASSERT_EQ(Run("--frames 2 --fixed-dt 0.02 --screenshot '" + Path("last.png") + "'"), 0)
        << output;
    Image last = Load(Path("last.png"));
    EXPECT_EQ(last.width, 1280);
    EXPECT_EQ(last.height, 720);
}

// The settings file picks the window's GL context and the command line overrides it; the
// program says which context it drew on.
TEST_F(ProgramTest, TheGlSettingAndOptionPickTheWindowsContext) {
    const struct {
        const char* settings;
        const char* option;
        bool es;
    } cases[] = {
        {"", "", false},
        {"", "--gl es3", true},
        {R"({"window": {"gl": "es3"}})", "", true},
        {R"({"window": {"gl": "es3"}})", "--gl desktop", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " " + c.option);
        std::filesystem::remove(Path("settings.json"));
        if (c.settings[0] != '\0') std::ofstream(Path("settings.json")) << c.settings;
        ASSERT_EQ(Run(std::string("--frames 2 --fixed-dt 0.02 ") + c.option + " --screenshot '" +
                          Path("shot.png") + "'",
                      "MESA_GLES_VERSION_OVERRIDE=3.0"),
                  0)
            << output;
        const auto said = output.find("window: ");
        ASSERT_NE(said, std::string::npos) << output;
        EXPECT_EQ(output.compare(said, 22, "window: OpenGL ES 3.0 ") == 0, c.es) << output;
        EXPECT_EQ(Load(Path("shot.png")).width, 1280);
    }
    // Where no EGL can be loaded there is no ES context: the run ends with a message naming
    // what could not be had.
    std::filesystem::remove(Path("settings.json"));
    EXPECT_EQ(Run("--gl es3 --frames 2", "SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so.1"), 1)
        << output;
    EXPECT_NE(output.find("OpenGL ES 3.0 context"), std::string::npos) << output;
}

TEST_F(ProgramTest, AScriptMistakeEndsTheRunWithStatusTwoAndTheLine) {
    std::string script = WriteScript("frames 1\ndance\n");
    EXPECT_EQ(Run("--script '" + script + "'"), 2);
    EXPECT_NE(output.find("script.txt:2: unknown command 'dance'"), std::string::npos) << output;

    script = WriteScript("frames 2\nclick OnMissing\nquit\n");
    EXPECT_EQ(Run("--fixed-dt 0.02 --script '" + script + "'"), 2);
    EXPECT_NE(output.find("script.txt:2: no visible, interactable button is bound to "
                          "'OnMissing'"),
              std::string::npos)
        << output;
}

// A script that did not run to its end, or whose dump was not written, is a failed run.
TEST_F(ProgramTest, AScriptCutShortOrAFailedDumpOrAnEndlessScriptIsAFailedRun) {
    struct Case {
        std::string script;  // empty: the options name the script themselves
        std::string options;
        std::string message;
    };
    const Case cases[] = {
        {"frames 10\nquit\n", "--frames 3", "script.txt:1: --frames 3 ran out before the script"},
        {"frames 1\nwait 5\nquit\n", "--frames 20", "script.txt:2: --frames 20 ran out"},
        {"frames 1\nstore-dump /dev/full\nquit\n", "",
         "script.txt:2: cannot write the store dump to /dev/full"},
        {"", "--script /dev/zero", "the script /dev/zero is larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string options = "--headless --fixed-dt 0.02 " + c.options;
        if (!c.script.empty()) options += " --script '" + WriteScript(c.script) + "'";
        EXPECT_EQ(Run(options), 2) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

// Headless, nobody sees the screen that refuses a mission: the run fails and says why.
TEST_F(ProgramTest, AHeadlessMissionTheDataRefusesIsAFailedRun) {
    std::filesystem::create_directories(Path("no-data"));
    EXPECT_EQ(
        Run("--headless --fixed-dt 0.02 --frames 5 --mission 3 --data '" + Path("no-data") + "'"),
        1)
        << output;
    EXPECT_NE(output.find("mission 3 cannot start"), std::string::npos) << output;
}

TEST_F(ProgramTest, HeadlessRunsTheSameLoopWithoutAWindowOrSoundDevice) {
    std::string script = WriteScript("frames 5\nclick OnDemoPress\nwait 0.5\nquit\n");
    EXPECT_EQ(Run(kDemonstration + "--headless --fixed-dt 0.02 --script '" + script + "'"), 0)
        << output;
    EXPECT_EQ(Run("--headless --screenshot x.png"), 2);
    EXPECT_NE(output.find("--screenshot needs the window"), std::string::npos) << output;
}

TEST_F(ProgramTest, NoSoundDeviceFallsBackToSilenceWithOneMessage) {
    ASSERT_EQ(Run("--frames 3 --fixed-dt 0.02", "SDL_AUDIODRIVER=none-such"), 0) << output;
    std::size_t first = output.find("no sound device");
    ASSERT_NE(first, std::string::npos) << output;
    EXPECT_EQ(output.find("no sound device", first + 1), std::string::npos) << output;
}

TEST_F(ProgramTest, BadOptionsAndUnknownScenesExitTwo) {
    EXPECT_EQ(Run("--frames soon"), 2);
    EXPECT_NE(output.find("usage:"), std::string::npos);
    EXPECT_EQ(Run("--headless --scene 57 --frames 1"), 2);
    EXPECT_NE(output.find("there is no scene 57"), std::string::npos) << output;
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_NE(output.find("--fixed-dt S"), std::string::npos);
}

}  // namespace

namespace {

// Xvfb picks a free display itself and writes its number to the descriptor named by
// -displayfd once it accepts clients: no guessed display, no polling for the server.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) return;
        server_ = std::make_unique<Spawned>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(Spawned::kChildFd),
                                     "-screen", "0", "1280x720x24", "-nolisten", "tcp"},
            std::vector<std::string>{}, ready[1]);
        close(ready[1]);
        std::string number;
        char c;
        while (read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (server_) server_->Terminate();
    }
    // Empty when the server did not come up; log() then says why.
    const std::string& name() const { return name_; }
    std::string log() {
        if (server_ && name_.empty()) server_->Wait();
        return server_ ? server_->said() : "Xvfb could not be started";
    }

private:
    std::unique_ptr<Spawned> server_;
    std::string name_;
};

}  // namespace

// A run through a real X server: Xvfb, with xdotool moving the real pointer and clicking, so
// the click travels X -> SDL -> the input router -> the button.
TEST_F(ProgramTest, ARealXClickUnderXvfbPressesTheButton) {
    if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup installs them)";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << display.log();
    const std::string displayVariable = "DISPLAY=" + display.name();

    // Focus comes and goes on a server without a window manager; this test is about the
    // pointer's path, so the game keeps taking input whatever the focus.
    std::ofstream(Path("settings.json")) << R"({"window": {"pauseWhenUnfocused": false}})";
    Spawned game({FS_GAME_BINARY, "--scene", "99", "--config-dir", Path(""), "--data-dir", Path(""),
                  "--screenshot", Path("x.png")},
                 {displayVariable, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", kForeignLeaks});
    ASSERT_TRUE(game.started());
    // The first frame is drawn in a window that SDL has already seen mapped.
    ASSERT_TRUE(game.WaitFor("first frame")) << game.said();

    // The pointer query after the click is a round trip on xdotool's own connection: when it
    // answers, the server has handled the fake press and release and sent them on to the game,
    // however slowly a loaded machine let it run. The game then reads the click from its
    // connection before the quit that this termination becomes, and saves the last frame as it
    // ends.
    const std::string click = "env " + displayVariable +
                              " sh -c 'w=$(xdotool search --name \"Final Shot\" | head -1) && "
                              "xdotool mousemove --window $w 640 600 click 1 getmouselocation' "
                              ">/dev/null 2>&1";
    ASSERT_EQ(std::system(click.c_str()), 0);
    game.Terminate();
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << game.said();
    Image shot = Load(Path("x.png"));
    ASSERT_EQ(shot.width, 1280);
    Rgb button = At(shot, 505, 575);
    EXPECT_GT(button.g, button.r + 60) << "the X click pressed the button\n" << game.said();
}

// On an X server too the ES context is made and drawn on.
TEST_F(ProgramTest, AnXServerGivesTheEsContextToo) {
    if (std::system("command -v Xvfb >/dev/null") != 0)
        GTEST_SKIP() << "needs Xvfb (scripts/setup installs it)";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << display.log();
    ASSERT_EQ(
        Run("--gl es3 --frames 2 --fixed-dt 0.02 --screenshot '" + Path("x.png") + "'",
            "DISPLAY=" + display.name() + " SDL_VIDEODRIVER=x11 MESA_GLES_VERSION_OVERRIDE=3.0"),
        0)
        << output;
    EXPECT_NE(output.find("window: OpenGL ES 3.0 "), std::string::npos) << output;
    EXPECT_EQ(Load(Path("x.png")).width, 1280);
}

// --mission starts that mission's scene, armed even on a fresh store; its menu button and the
// menu's play button lead out and back in through the real handlers.
TEST_F(ProgramTest, MissionOptionPlaysThatMissionAndTheMenuLeadsBackIn) {
    std::string script =
        WriteScript("frames 3\nclick TapClick\nframes 2\nstore-dump " + Path("mission.json") +
                    "\nclick OnPause\nclick OnPauseQuit\nframes 3\nclick OnCollectOneTime\nwait 2\n"
                    "click crossDaily\nwait 0.5\nclick OnPlay\nframes 2\nclick OnLevel1\nframes "
                    "2\nclick OnStart\nwait 3\n"
                    "frames 2\nclick OnPause\nstore-dump " +
                    Path("again.json") + "\nquit\n");
    ASSERT_EQ(Run("--headless --fixed-dt 0.02 --mission 3 --script '" + script + "'"), 0) << output;
    auto mission = nlohmann::json::parse(std::ifstream(Path("mission.json")));
    EXPECT_EQ(mission["LevelCount"], 3);
    EXPECT_EQ(mission["TotalEnemies"], 2);
    EXPECT_EQ(mission["EnemyKilled"], 0);
    EXPECT_DOUBLE_EQ(mission["PlayerMax"].get<double>(), 300.0);
    EXPECT_EQ(mission["Tutorial_once"], 1);
    // A store that never saw the menu still enters armed as a new player is.
    EXPECT_EQ(mission["PrimaryWeapon"], 1);
    EXPECT_EQ(mission["SecondaryWeapon"], 6);
    EXPECT_EQ(mission["R1Bu"], 1);
    auto again = nlohmann::json::parse(std::ifstream(Path("again.json")));
    // Back in through the hub: the welcome reward, level selection and the first mission's
    // briefing, whose start took 5 of the reward's 80 energy.
    EXPECT_EQ(again["LevelCount"], 1);
    EXPECT_EQ(again["energy"], 75);
    std::ifstream events(Path("analytics.jsonl"));
    int starts3 = 0, starts1 = 0;
    for (std::string line; std::getline(events, line);) {
        const bool start = line.find("\"level_start\"") != std::string::npos;
        starts3 += start && line.find("\"mission\":3") != std::string::npos;
        starts1 += start && line.find("\"mission\":1") != std::string::npos;
    }
    EXPECT_EQ(starts3, 1);
    EXPECT_EQ(starts1, 1);
}

// The mission's tap-to-start hint stops the game's time until it is tapped: a script still gets
// past it, in real time (where the first frames' lengths are the machine's) and on fixed frames,
// with waits before the hint is up and while it holds the game still.
TEST_F(ProgramTest, AScriptGetsPastTheTapToStartHintWhateverTheFramesAndThePause) {
    struct Case {
        const char* name;
        const char* options;
        const char* before;  // the script's lines before the click
    };
    const Case cases[] = {
        {"real time, a short wait", "", "wait 0.05\n"},
        {"real time, straight away", "", ""},
        {"fixed frames, waiting while paused", "--fixed-dt 0.02 ", "frames 3\nwait 0.5\n"},
        {"real time, waiting while paused", "", "frames 3\nwait 0.2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path("progress.db"));
        std::filesystem::remove(Path("d.json"));
        const std::string script =
            WriteScript(std::string(c.before) + "click TapClick\nwait 0.1\nstore-dump " +
                        Path("d.json") + "\nquit\n");
        ASSERT_EQ(
            Run(std::string("--headless --mission 3 ") + c.options + "--script '" + script + "'"),
            0)
            << output;
        auto dump = nlohmann::json::parse(std::ifstream(Path("d.json")));
        EXPECT_EQ(dump["Tutorial_once"], 1) << "the hint was tapped away";
    }
}

// A second copy of the game on the store a running one holds does not start: it says so (on
// standard error, and in a message box where there is a display) and leaves the store alone.
TEST_F(ProgramTest, ASecondCopyOnTheSameStoreRefusesToStart) {
    testing_support::TestWorld first({.storeFile = Path("progress.db")});
    first.store()->SetInt("cash", 1500);
    first.StepFrames(1);
    const auto before = std::filesystem::last_write_time(Path("progress.db"));
    for (const char* how : {"--headless ", ""}) {
        SCOPED_TRACE(*how == '\0' ? "with a window" : "headless");
        EXPECT_EQ(Run(std::string(how) + "--frames 5 --fixed-dt 0.02"), 1) << output;
        EXPECT_NE(output.find("Final Shot is already running with the progress store " +
                              Path("progress.db")),
                  std::string::npos)
            << output;
        EXPECT_EQ(output.find("first frame"), std::string::npos) << "it never started";
    }
    EXPECT_EQ(std::filesystem::last_write_time(Path("progress.db")), before);
    EXPECT_EQ(first.store()->state(), engine::Preferences::State::Saved);
    first.store()->SetInt("cash", 1600);
    first.StepFrames(1);
    EXPECT_EQ(first.store()->pendingCount(), 0);
}

TEST_F(ProgramTest, StoreDumpWritesEveryKeyWithItsType) {
    {
        testing_support::TestWorld world;
        engine::Preferences store(world, Path("progress.db"));
        store.SetInt("cash", 1500);
        store.SetFloat("Sensitivity", 0.5f);
        store.SetString("DailyDate", "2026-01-01 12:00:00");
        ASSERT_TRUE(store.Commit());
    }
    std::string script = WriteScript("frames 2\nstore-dump " + Path("dump.json") + "\nquit\n");
    // In the demonstration scene, which stores nothing of its own (the menu seeds a new player).
    ASSERT_EQ(Run(kDemonstration + "--headless --fixed-dt 0.02 --store '" + Path("progress.db") +
                  "' --script '" + script + "'"),
              0)
        << output;
    std::ifstream in(Path("dump.json"));
    auto dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["cash"], 1500);
    EXPECT_TRUE(dump["cash"].is_number_integer());
    EXPECT_DOUBLE_EQ(dump["Sensitivity"].get<double>(), 0.5);
    EXPECT_TRUE(dump["Sensitivity"].is_number_float());
    EXPECT_EQ(dump["DailyDate"], "2026-01-01 12:00:00");
    EXPECT_EQ(dump.size(), 3u);
}

TEST_F(ProgramTest, TheUiScalesWithTheWindowAndTheClickFindsTheScaledButton) {
    std::ofstream(Path("settings.json")) << R"({"window": {"width": 640, "height": 360}})";
    std::string script = WriteScript("frames 2\nclick OnDemoPress\nframes 1\nscreenshot " +
                                     Path("small.png") + "\nquit\n");
    ASSERT_EQ(Run(kDemonstration + "--fixed-dt 0.02 --script '" + script + "'"), 0) << output;
    Image small = Load(Path("small.png"));
    ASSERT_EQ(small.width, 640);
    ASSERT_EQ(small.height, 360);
    // Half the reference size: the button spans x 245..395, y 280..322.
    Rgb button = At(small, 253, 288);
    EXPECT_GT(button.g, button.r + 60) << "the scaled button was found and pressed";
    Rgb outside = At(small, 236, 288);
    EXPECT_LT(outside.g, outside.r + 60);
}
