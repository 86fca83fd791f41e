#include "app/Game.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/AutomationScript.h"
#include "app/DemonstrationScene.h"
#include "app/ScriptRunner.h"
#include "platform/desktop/AudioDevice.h"
#include "platform/desktop/DesktopFrontEnd.h"
#include "platform/engine/Engine.h"

namespace app {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kFrameTime = 1.0 / 60.0;
constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;

// Set by SIGINT or SIGTERM in a headless run (with a window, SDL turns them into its quit
// event). A flag is all a signal handler may safely touch.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void RequestStop(int) {
    stopRequested = 1;
}

double SecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

}  // namespace

// Everything one run owns. The world goes last, after the sources and sinks its systems use.
struct Game::State : public AutomationTarget {
    engine::World world;
    DemonstrationFrameSource frames{world};
    DemonstrationInput demoInput{world};
    desktop::DesktopFrontEnd* frontEnd = nullptr;
    std::unique_ptr<desktop::AudioDevice> audio;
    ScriptRunner* runner = nullptr;

    explicit State(std::uint64_t seed) : world(engine::WorldOptions{seed}) {}
    ~State() override { world.Shutdown(); }

    std::optional<engine::Vec2> FindButton(std::string_view handler) override {
        if (frontEnd != nullptr) demoInput.SetWindowSize(frontEnd->width(), frontEnd->height());
        return demoInput.FindButton(handler);
    }
    desktop::InputSink& input() override { return demoInput; }
    bool Screenshot(const std::string& path, std::string& error) override {
        if (frontEnd == nullptr) {
            error = "a screenshot needs the window; this run is headless";
            return false;
        }
        return frontEnd->Screenshot(path, error);
    }
    bool DumpStore(const std::string& path, std::string& error) override {
        error = "cannot dump the store to " + path + ": this build has no progress store";
        return false;
    }
};

Game::Game(CommandLine options) : options_(std::move(options)) {}
Game::~Game() = default;

int Game::Run() {
    const SteadyClock::time_point started = SteadyClock::now();
    if (options_.headless && !options_.screenshot.empty()) {
        std::fprintf(stderr,
                     "final-shot: --screenshot needs the window; leave out --headless "
                     "(SDL_VIDEODRIVER=offscreen draws without a display)\n");
        return 2;
    }
    if (!options_.data.empty() && !std::filesystem::is_directory(options_.data)) {
        std::fprintf(stderr, "final-shot: --data %s is not a folder\n", options_.data.c_str());
        return 2;
    }
    AutomationScript::ParseResult script;
    if (!options_.script.empty()) {
        script = AutomationScript::Load(options_.script);
        if (!script.error.empty()) {
            std::fprintf(stderr, "final-shot: %s\n", script.error.c_str());
            return 2;
        }
    }

    state_ = std::make_unique<State>(options_.seed);
    State& s = *state_;
    engine::World& world = s.world;
    DemonstrationScene::Register(world);

    if (!options_.headless) {
        desktop::FrontEndOptions frontEndOptions;
        s.frontEnd = &world.AddSystem<desktop::DesktopFrontEnd>(world, frontEndOptions, s.frames,
                                                                s.demoInput);
        std::string error;
        if (!s.frontEnd->Open(error)) {
            std::fprintf(stderr, "final-shot: %s (--headless runs without a window)\n",
                         error.c_str());
            return 1;
        }
        s.audio = desktop::AudioDevice::Open(kSampleRate, kChannels, error);
        if (s.audio)
            s.frontEnd->SetAudioDevice(s.audio.get());
        else
            world.log().Warning("audio: no sound device (" + error + "); the game plays silently");
    } else {
        std::signal(SIGINT, RequestStop);
        std::signal(SIGTERM, RequestStop);
    }
    if (!options_.script.empty())
        s.runner = &world.AddSystem<ScriptRunner>(world, s, options_.script, script.commands);

    int scene = world.scenes().IsRegistered(0) ? 0 : DemonstrationScene::kIndex;
    if (options_.mission) {
        if (!world.scenes().IsRegistered(1)) {
            std::fprintf(stderr,
                         "final-shot: --mission needs the mission scene (scene 1), "
                         "which this build does not have yet\n");
            return 2;
        }
        scene = 1;
    }
    if (options_.scene) {
        if (!world.scenes().IsRegistered(*options_.scene)) {
            std::fprintf(stderr, "final-shot: there is no scene %d\n", *options_.scene);
            return 2;
        }
        scene = *options_.scene;
    }
    world.scenes().LoadScene(scene);

    SteadyClock::time_point last = SteadyClock::now();
    double frameTime = kFrameTime;
    std::int64_t frames = 0;
    while (!world.quitRequested() && stopRequested == 0) {
        const SteadyClock::time_point frameStart = SteadyClock::now();
        float dt = static_cast<float>(options_.fixedDt.value_or(frameTime));
        world.Step(dt);
        if (++frames == 1)
            world.log().Info("first frame after " +
                             std::to_string(static_cast<int>(SecondsSince(started) * 1000.0)) +
                             " ms");
        if (options_.frames > 0 && frames >= options_.frames) break;
        // Headless, real-time runs keep the pace a display would set.
        if (options_.headless && !options_.fixedDt) {
            double spent = SecondsSince(frameStart);
            if (spent < kFrameTime)
                std::this_thread::sleep_for(std::chrono::duration<double>(kFrameTime - spent));
        }
        const SteadyClock::time_point now = SteadyClock::now();
        frameTime = std::chrono::duration<double>(now - last).count();
        last = now;
    }

    int status = 0;
    if (s.runner != nullptr && s.runner->failed()) {
        std::fprintf(stderr, "final-shot: %s\n", s.runner->error().c_str());
        status = 2;
    }
    if (!options_.screenshot.empty() && s.frontEnd != nullptr) {
        std::string error;
        if (!s.frontEnd->Screenshot(options_.screenshot, error)) {
            std::fprintf(stderr, "final-shot: %s\n", error.c_str());
            if (status == 0) status = 1;
        }
    }
    state_.reset();
    return status;
}

}  // namespace app
