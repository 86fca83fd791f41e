#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/ScriptRunner.h"

namespace {

using desktop::Control;
using desktop::PointerPhase;
using engine::Vec2;

// Records, frame by frame, what a script did to the game's input path. Only the button's
// position and the picture are stand-ins here; the program test drives the real ones.
class Recorder : public app::AutomationTarget, public desktop::InputSink {
public:
    explicit Recorder(engine::World& world) : world_(world) {}

    std::vector<std::string> events;
    bool screenshotsFail = false;
    // "TapClick" is there from this frame on, as a panel opened by a timed sequence is.
    std::int64_t tapFrom = 0;

    std::optional<Vec2> FindButton(std::string_view handler) override {
        if (handler == "OnPlay") return Vec2{100, 50};
        if (handler == "TapClick" && world_.time().frameCount() >= tapFrom) return Vec2{640, 360};
        return std::nullopt;
    }
    desktop::InputSink& input() override { return *this; }
    bool Screenshot(const std::string& path, std::string& error) override {
        if (screenshotsFail) {
            error = "cannot write " + path;
            return false;
        }
        Note("screenshot " + path);
        return true;
    }
    bool DumpStore(const std::string& path, std::string&) override {
        Note("dump " + path);
        return true;
    }
    void Pointer(PointerPhase phase, int id, Vec2 p) override {
        if (phase == PointerPhase::Move) return;
        EXPECT_EQ(id, app::ScriptRunner::kPointerId);
        Note(std::string(phase == PointerPhase::Down ? "down " : "up ") +
             std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
    }
    void SetControl(Control c, bool held) override {
        Note(std::string(desktop::ControlName(c)) + (held ? " on" : " off"));
    }
    void SetMove(Vec2 a) override { Note("move " + std::to_string(a.x)); }
    void AddLook(Vec2 d) override { Note("look " + std::to_string(d.x)); }
    void ReleaseAll() override {}

private:
    void Note(const std::string& what) {
        events.push_back(std::to_string(world_.time().frameCount()) + ": " + what);
    }
    engine::World& world_;
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    app::ScriptRunner& Run(const std::string& text) {
        auto parsed = app::AutomationScript::Parse(text, "s.txt");
        EXPECT_EQ(parsed.error, "");
        return world.AddSystem<app::ScriptRunner>(world, recorder, "s.txt", parsed.commands);
    }
    testing_support::TestWorld world;
    Recorder recorder{world};
};

TEST_F(ScriptRunnerTest, ClicksAndPressesReleaseOnTheNextFrameAndTheScriptGoesOnAfter) {
    auto& runner = Run("click OnPlay\npress reload\nmove 0.5 0\nscreenshot a.png\nquit\n");
    for (int i = 0; i < 10 && !world.quitRequested(); ++i)
        world.StepFrames(1);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{
                                   "1: down 100,50", "2: up 100,50", "3: reload on",
                                   "4: reload off", "5: move 0.500000", "5: screenshot a.png"}));
    EXPECT_TRUE(world.quitRequested());
    EXPECT_FALSE(runner.failed());
    EXPECT_EQ(world.time().frameCount(), 5);
}

TEST_F(ScriptRunnerTest, HoldCountsGameTimeWaitCountsFrameTimeAndFramesCountFrames) {
    // At half speed, half a second of game time takes a whole second of frames; a wait
    // counts frames' time as they pass, whatever the speed.
    world.time().SetTimeScale(0.5f);
    Run("hold fire 0.5\nwait 0.25\nframes 3\nstore-dump s.json\n");
    world.StepSeconds(2.0);
    // 60 frames for the hold (frame 1 to 61), 15 for the wait, then 3 frames.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"1: fire on", "61: fire off", "79: dump s.json"}));
}

// A paused game (the tap-to-start hint holds the time scale at 0) never holds a script up: a
// wait ends after its frame time, and a hold, which could never end, ends the run instead.
TEST_F(ScriptRunnerTest, APausedGameNeitherStopsAWaitNorHangsAHold) {
    world.time().SetTimeScale(0.0f);
    auto& waiting = Run("wait 0.5\nstore-dump s.json\n");
    world.StepFrames(40);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"31: dump s.json"}));
    EXPECT_FALSE(waiting.failed());

    testing_support::TestWorld paused;
    paused.time().SetTimeScale(0.0f);
    Recorder pausedRecorder{paused};
    auto parsed = app::AutomationScript::Parse("frames 1\nhold fire 1\nquit\n", "h.txt");
    auto& holding =
        paused.AddSystem<app::ScriptRunner>(paused, pausedRecorder, "h.txt", parsed.commands);
    paused.StepFrames(5);
    EXPECT_TRUE(holding.failed());
    EXPECT_NE(holding.error().find("h.txt:2: hold cannot end while the game's time stands still"),
              std::string::npos)
        << holding.error();
    // The input is let go, not left held.
    EXPECT_EQ(pausedRecorder.events, (std::vector<std::string>{"2: fire on", "3: fire off"}));
    EXPECT_TRUE(paused.quitRequested());
}

// A click waits the two frames a panel opened by a scene's start-up takes to appear, no more.
TEST_F(ScriptRunnerTest, AClickWaitsTwoFramesForItsButtonToAppear) {
    const struct {
        std::int64_t appearsAt;
        bool clicked;
    } cases[] = {{1, true}, {2, true}, {3, true}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appearsAt);
        testing_support::TestWorld w;
        Recorder r{w};
        r.tapFrom = c.appearsAt;
        auto parsed = app::AutomationScript::Parse("click TapClick\nquit\n", "t.txt");
        auto& runner = w.AddSystem<app::ScriptRunner>(w, r, "t.txt", parsed.commands);
        w.StepFrames(8);
        EXPECT_EQ(runner.failed(), !c.clicked) << runner.error();
        if (c.clicked) {
            const std::string at = std::to_string(c.appearsAt);
            EXPECT_EQ(r.events,
                      (std::vector<std::string>{at + ": down 640,360",
                                                std::to_string(c.appearsAt + 1) + ": up 640,360"}));
        } else {
            EXPECT_EQ(runner.error(),
                      "t.txt:1: no visible, interactable button is bound to "
                      "'TapClick'");
            EXPECT_TRUE(r.events.empty());
        }
    }
}

TEST_F(ScriptRunnerTest, AClickWithNoButtonEndsTheRunNamingTheLine) {
    auto& runner = Run("frames 2\nclick OnShop\npress fire\n");
    world.StepFrames(5);
    EXPECT_TRUE(runner.failed());
    EXPECT_EQ(runner.error(), "s.txt:2: no visible, interactable button is bound to 'OnShop'");
    EXPECT_TRUE(world.quitRequested());
    EXPECT_TRUE(recorder.events.empty());  // nothing after the failing line ran
}

TEST_F(ScriptRunnerTest, AFailedScreenshotEndsTheRunWithItsReason) {
    recorder.screenshotsFail = true;
    auto& runner = Run("screenshot /x/a.png\nquit\n");
    world.StepFrames(1);
    EXPECT_EQ(runner.error(), "s.txt:1: cannot write /x/a.png");
}

}  // namespace
