#include "app/Game.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/AutomationScript.h"
#include "app/ScriptRunner.h"
#include "app/SettingsFile.h"
#include "autoplay/AutoplayCommand.h"
#include "autoplay/CareerCommand.h"
#include "dev/DemoYard.h"
#include "dev/DemonstrationScene.h"
#include "dev/ModelGallery.h"
#include "platform/desktop/AudioDevice.h"
#include "platform/desktop/ControlsInput.h"
#include "platform/desktop/DesktopFrontEnd.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/SdlAudioOutput.h"
#include "platform/desktop/WorldFrameSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/engine/ui/Ui.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/HouseAds.h"
#include "platform/services/XdgLauncher.h"
#include "platform/touch/Controls.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "progress/Seeding.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"

namespace app {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kFrameTime = 1.0 / 60.0;
// With the display's sync off (the mission scene asks for that) a window's frames are not
// tied to its refresh, but they still leave the processor some rest: at most this many a second.
constexpr double kUnsyncedFrameTime = 1.0 / 240.0;
constexpr int kMissionScene = 1;
constexpr int kYardScene = 98;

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

// Everything one run owns. The world goes first (its systems use the rest); Shutdown runs the
// quit hooks and the store's last commit before anything else is taken apart.
struct Game::State : public AutomationTarget {
    engine::World world;
    desktop::WorldFrameSource frames{world};
    std::unique_ptr<desktop::ControlsInput> controlsInput;
    desktop::DesktopFrontEnd* frontEnd = nullptr;
    ScriptRunner* runner = nullptr;

    explicit State(std::uint64_t seed) : world(engine::WorldOptions{seed}) {}
    ~State() override { world.Shutdown(); }

    std::optional<engine::Vec2> FindButton(std::string_view handler) override {
        auto* ui = world.FindSystem<engine::UiSystem>();
        engine::Button* button = ui != nullptr ? ui->FindButton(handler) : nullptr;
        if (button == nullptr) return std::nullopt;
        return button->GetComponent<engine::RectTransform>()->screenRect().center();
    }
    desktop::InputSink& input() override { return *controlsInput; }
    bool Screenshot(const std::string& path, std::string& error) override {
        if (frontEnd == nullptr) {
            error = "a screenshot needs the window; this run is headless";
            return false;
        }
        return frontEnd->Screenshot(path, error);
    }
    bool DumpStore(const std::string& path, std::string& error) override {
        auto* store = world.FindSystem<engine::Preferences>();
        if (store == nullptr) {
            error = "there is no progress store to dump";
            return false;
        }
        nlohmann::ordered_json dump = nlohmann::ordered_json::object();
        for (const auto& [key, value] : store->Entries())
            std::visit([&, k = &key](const auto& v) { dump[*k] = v; }, value);
        std::ofstream file(path, std::ios::trunc);
        file << dump.dump(2) << '\n';
        // Closed before it is judged: a full disk shows only when the buffer is written out.
        file.close();
        if (!file) {
            error = "cannot write the store dump to " + path;
            return false;
        }
        return true;
    }
};

Game::Game(CommandLine options) : options_(std::move(options)) {}

int Game::RunAutoplay() {
    // The bot plays at full speed on fixed frames; a window would only slow it down and make
    // the run depend on a display, so it is refused rather than opened.
    if (!options_.headless) {
        std::fprintf(stderr, "final-shot: --autoplay runs without a window; add --headless\n");
        return 2;
    }
    autoplay::AutoplayCommand command;
    command.options.missions = options_.autoplay;
    command.options.upgradeLevel = options_.upgrades;
    command.options.seed = options_.seed;
    command.options.frameTime = options_.fixedDt.value_or(kFrameTime);
    if (options_.storeGiven) command.options.storeFile = options_.storeFile;
    command.dataDir = options_.data.empty() ? FS_DEFAULT_DATA_DIR : options_.data;
    command.reportFile = options_.report;
    return autoplay::RunAutoplayCommand(command);
}

int Game::RunCareer() {
    if (!options_.headless) {
        std::fprintf(stderr, "final-shot: --career runs without a window; add --headless\n");
        return 2;
    }
    autoplay::CareerCommand command;
    command.options.seed = options_.seed;
    if (options_.careerDays) command.options.days = *options_.careerDays;
    if (options_.careerUntil) command.options.lastMission = *options_.careerUntil;
    if (!options_.policy.empty()) command.options.policy = options_.policy;
    command.options.frameTime = options_.fixedDt.value_or(kFrameTime);
    command.dataDir = options_.data.empty() ? FS_DEFAULT_DATA_DIR : options_.data;
    command.reportFile = options_.report;
    return autoplay::RunCareerCommand(command);
}

Game::~Game() = default;

int Game::Run() {
    const SteadyClock::time_point started = SteadyClock::now();
    if (const int refused = CheckOptions(); refused != 0) return refused;
    if (!options_.autoplay.empty()) return RunAutoplay();
    if (options_.career) return RunCareer();
    AutomationScript::ParseResult script;
    if (!options_.script.empty()) {
        script = AutomationScript::Load(options_.script);
        if (!script.error.empty()) {
            std::fprintf(stderr, "final-shot: %s\n", script.error.c_str());
            return 2;
        }
    }
    state_ = std::make_unique<State>(options_.seed);
    SettingsLoad settings;
    if (const int failed = OpenSettingsAndStore(settings); failed != 0) return failed;
    std::unique_ptr<engine::AudioOutput> output;
    if (const int failed = OpenFrontEnd(settings.settings, output); failed != 0) return failed;
    if (const int failed = InstallSystems(script.commands, settings.settings, std::move(output));
        failed != 0)
        return failed;
    const std::optional<int> scene = FirstScene();
    if (!scene) return 2;
    state_->world.scenes().LoadScene(*scene);
    const std::int64_t frames = StepUntilTheEnd(started);
    return Finish(frames);
}

int Game::CheckOptions() const {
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
    return 0;
}

int Game::OpenSettingsAndStore(SettingsLoad& settings) {
    engine::World& world = state_->world;
    const auto settingsFile = SettingsPath(options_.configDir);
    settings = LoadSettings(settingsFile);
    if (const std::string problems = settings.Summary(settingsFile); !problems.empty())
        world.log().Warning(problems);
    ApplySettings(world, settings.settings);
    // A second copy on the same store would play from memory only and lose everything played
    // in it without the player knowing: it does not start.
    if (progress::ProgressStore::Attach(world, options_.storeFile).state() ==
        engine::Preferences::State::InUse) {
        const std::string message = "Final Shot is already running with the progress store " +
                                    options_.storeFile +
                                    ". Close that copy and start the game again; this copy "
                                    "does not start, so nothing played in it could be lost.";
        std::fprintf(stderr, "final-shot: %s\n", message.c_str());
        if (!options_.headless) desktop::MessageBox::ShowError("Final Shot", message);
        return 1;
    }
    return 0;
}

// The window and its sound device come first among the systems: the window's events must reach
// the controls before they latch the frame's input. Headless, a stop signal ends the run instead.
int Game::OpenFrontEnd(const services::Settings& settings,
                       std::unique_ptr<engine::AudioOutput>& output) {
    State& s = *state_;
    engine::World& world = s.world;
    if (options_.headless) {
        std::signal(SIGINT, RequestStop);
        std::signal(SIGTERM, RequestStop);
        return 0;
    }
    const services::WindowSettings& w = settings.window;
    desktop::FrontEndOptions frontEndOptions;
    frontEndOptions.window.width = w.width;
    frontEndOptions.window.height = w.height;
    frontEndOptions.window.fullscreen = w.fullscreen;
    frontEndOptions.window.vsync = w.vsync;
    const services::GlContext gl = options_.gl.value_or(w.gl);
    frontEndOptions.window.gl =
        gl == services::GlContext::Es3 ? desktop::GlApi::Es3 : desktop::GlApi::Desktop;
    frontEndOptions.pauseWhenUnfocused = w.pauseWhenUnfocused;
    frontEndOptions.dynamicResolution = w.dynamicResolution;
    frontEndOptions.features.shadows = w.shadows;
    frontEndOptions.features.patterns = w.textures;
    s.frontEnd = &world.AddSystem<desktop::DesktopFrontEnd>(world, frontEndOptions, s.frames);
    std::string error;
    if (!s.frontEnd->Open(error)) {
        std::fprintf(stderr, "final-shot: %s (--headless runs without a window)\n", error.c_str());
        return 1;
    }
    world.log().Info("window: " + s.frontEnd->window().glVersion());
    auto device = desktop::AudioDevice::Open(engine::AudioSystem::kDefaultSampleRate, 2, error);
    if (device) {
        s.frontEnd->SetAudioDevice(device.get());
        auto sdl = std::make_unique<desktop::SdlAudioOutput>(std::move(device));
        sdl->SetGain(settings.audio.volume);
        output = std::move(sdl);
    } else {
        world.log().Warning("audio: no sound device (" + error + "); the game plays silently");
    }
    return 0;
}

int Game::InstallSystems(const std::vector<ScriptCommand>& script,
                         const services::Settings& settings,
                         std::unique_ptr<engine::AudioOutput> output) {
    State& s = *state_;
    engine::World& world = s.world;
    // The script presses the controls too, so it goes before them.
    if (!options_.script.empty())
        s.runner = &world.AddSystem<ScriptRunner>(world, s, options_.script, script);
    // The game's own scenes, from its data files; a fault in them is reported, and the
    // missions it touches refuse to start.
    const std::string dataFolder = options_.data.empty() ? FS_DEFAULT_DATA_DIR : options_.data;
    auto sceneData = scenes::SceneData::Load(dataFolder);
    if (const std::string problems = sceneData->Problems(); !problems.empty())
        world.log().Error("data: " + problems);
    // A window shows the refusal screen; a headless run has nobody to show it to.
    if (options_.mission && options_.headless &&
        !sceneData->content.report().CanStart(*options_.mission)) {
        std::fprintf(stderr, "final-shot: mission %d cannot start: the data refuses it\n",
                     *options_.mission);
        return 1;
    }
    scenes::GameSystems systems;
    const std::shared_ptr<const data::ContentSet> content(sceneData, &sceneData->content);
    systems.data = std::move(sceneData);
    systems.audio = std::move(output);
    systems.analytics = std::make_unique<services::JsonLinesSink>(
        std::filesystem::path(options_.dataDir) / "analytics.jsonl");
    systems.launcher = std::make_unique<services::XdgLauncher>();
    scenes::InstallGameSystems(world, std::move(systems));
    // The desktop has no ad network: the studio's own ads stand in for both services.
    world.AddSystem<services::HouseAds>(world, settings.ads.house);
    s.controlsInput = std::make_unique<desktop::ControlsInput>(*touch::Controls::Of(world));
    dev::DemonstrationScene::Register(world);
    // The shooter kit's yard: a few enemies to walk, aim and shoot at, for development.
    world.scenes().Register(kYardScene, "yard", &dev::BuildDemoYard);
    // The soldiers and guns up close, for development.
    dev::ModelGallery::Register(world, content);
    return 0;
}

std::optional<int> Game::FirstScene() {
    engine::World& world = state_->world;
    int scene = world.scenes().IsRegistered(0) ? 0 : dev::DemonstrationScene::kIndex;
    if (options_.mission) {
        if (!world.scenes().IsRegistered(kMissionScene)) {
            std::fprintf(stderr,
                         "final-shot: --mission needs the mission scene (scene 1), "
                         "which this build does not have yet\n");
            return std::nullopt;
        }
        progress::ProgressStore store(world);
        store.SetInt(progress::key::kLevelCount, *options_.mission);
        // Straight into a mission on a store the menu never saw: the new player's weapons, as
        // the menu would have seeded them (each step behind its own marker, so a played store
        // keeps its own).
        progress::SeedPrimaryWeapons(store);
        progress::SeedSecondaryWeapons(store);
        progress::SeedMouseSensitivity(store);
        scene = kMissionScene;
    }
    if (options_.scene) {
        if (!world.scenes().IsRegistered(*options_.scene)) {
            std::fprintf(stderr, "final-shot: there is no scene %d\n", *options_.scene);
            return std::nullopt;
        }
        scene = *options_.scene;
    }
    return scene;
}

std::int64_t Game::StepUntilTheEnd(std::chrono::steady_clock::time_point started) {
    engine::World& world = state_->world;
    SteadyClock::time_point last = SteadyClock::now();
    double frameTime = kFrameTime;
    std::int64_t frames = 0;
    while (!world.quitRequested() && stopRequested == 0) {
        const SteadyClock::time_point frameStart = SteadyClock::now();
        world.Step(static_cast<float>(options_.fixedDt.value_or(frameTime)));
        if (++frames == 1)
            world.log().Info("first frame after " +
                             std::to_string(static_cast<int>(SecondsSince(started) * 1000.0)) +
                             " ms");
        if (options_.frames > 0 && frames >= options_.frames) break;
        // Headless, real-time runs keep the pace a display would set; a window without sync
        // keeps its own cap.
        double pace = 0.0;
        if (options_.headless && !options_.fixedDt)
            pace = kFrameTime;
        else if (!options_.headless && world.Shared<engine::QualitySettings>().vSyncCount == 0)
            pace = kUnsyncedFrameTime;
        if (const double spent = SecondsSince(frameStart); spent < pace)
            std::this_thread::sleep_for(std::chrono::duration<double>(pace - spent));
        const SteadyClock::time_point now = SteadyClock::now();
        frameTime = std::chrono::duration<double>(now - last).count();
        last = now;
    }
    return frames;
}

int Game::Finish(std::int64_t frames) {
    State& s = *state_;
    int status = 0;
    if (s.runner != nullptr && s.runner->failed()) {
        std::fprintf(stderr, "final-shot: %s\n", s.runner->error().c_str());
        status = 2;
    } else if (s.runner != nullptr && !s.runner->finished()) {
        // A script cut short has not shown what it was written to show.
        const std::string why = options_.frames > 0 && frames >= options_.frames
                                    ? "--frames " + std::to_string(options_.frames) + " ran out"
                                : stopRequested != 0 ? "the program was asked to stop"
                                : options_.headless  ? "the game quit"
                                                     : "the window was closed or the game quit";
        std::fprintf(stderr,
                     "final-shot: %s:%d: %s before the script ended; the rest was not run\n",
                     options_.script.c_str(), s.runner->pendingLine(), why.c_str());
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
