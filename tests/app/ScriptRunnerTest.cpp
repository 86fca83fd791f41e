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

    std::optional<Vec2> FindButton(std::string_view handler) override {
        if (handler == "OnPlay") return Vec2{100, 50};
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

TEST_F(ScriptRunnerTest, HoldAndWaitCountGameTimeAndFramesCountFrames) {
    // At half speed, half a second of game time takes a whole second of frames.
    world.time().SetTimeScale(0.5f);
    Run("hold fire 0.5\nwait 0.25\nframes 3\nstore-dump s.json\n");
    world.StepSeconds(2.0);
    // 60 frames for the hold (frame 1 to 61), 30 for the wait, then 3 frames.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"1: fire on", "61: fire off", "94: dump s.json"}));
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
