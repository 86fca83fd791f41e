// final-shot: the program people run.

#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "SettingsFile.h"
#include "platform/engine/Engine.h"
#include "progress/ProgressStore.h"

namespace {

using engine::Component;
using engine::Task;
using engine::WaitSeconds;

// The demonstration scene's turntable: one marker spinning about the world's up axis.
class Turntable : public Component {
public:
    float degreesPerSecond = 90.0f;
    void Update() override {
        transform().Rotate(engine::math::kUp, degreesPerSecond * world().time().deltaTime(),
                           engine::Space::World);
    }
};

// Reports the demonstration's progress once a second, from a timed sequence.
class Narrator : public Component {
public:
    void Start() override { StartTask(Tell()); }

private:
    Task Tell() {
        for (int second = 1;; ++second) {
            co_await WaitSeconds(1.0);
            auto markers = world().FindGameObjectsWithTag("marker");
            float yaw = markers.empty() ? 0.0f : markers.front()->transform().eulerAngles().y;
            std::printf("  t=%ds  frame %lld  %zu markers turning, the first at %.0f degrees\n",
                        second, static_cast<long long>(world().time().frameCount()), markers.size(),
                        static_cast<double>(yaw));
        }
    }
};

int RunHeadlessDemonstration(const app::CommandLine& options) {
    std::printf(
        "final-shot: the window front end is not built yet; running the headless "
        "demonstration of the engine core (%d frames).\n",
        options.frames);
    engine::World world(engine::WorldOptions{options.seed});
    progress::ProgressStore::Attach(world, options.storeFile);
    const auto settingsFile =
        app::SettingsPath(options.configDir.empty() ? app::DefaultConfigDir() : options.configDir);
    const app::SettingsLoad settings = app::LoadSettings(settingsFile);
    if (const std::string problems = settings.Summary(settingsFile); !problems.empty())
        world.log().Warning(problems);
    app::ApplySettings(world, settings.settings);
    world.scenes().Register(0, "demonstration", [](engine::World& w) {
        for (int i = 0; i < 8; ++i) {
            engine::GameObject* marker = w.CreateObject("marker " + std::to_string(i));
            marker->SetTag("marker");
            marker->transform().SetPosition({static_cast<float>(i) * 2.0f, 0.0f, 10.0f});
            marker->AddComponent<Turntable>()->degreesPerSecond = 45.0f * static_cast<float>(i + 1);
        }
        w.CreateObject("narrator")->AddComponent<Narrator>();
    });
    world.scenes().LoadScene(0);
    for (int i = 0; i < options.frames && !world.quitRequested(); ++i)
        world.Step(1.0f / 60.0f);
    std::printf("final-shot: demonstration done after %lld frames (%.1f s of game time).\n",
                static_cast<long long>(world.time().frameCount()), world.time().time());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::ParseResult parsed =
        app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "final-shot: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", app::UsageText().c_str());
        return 0;
    }
    return RunHeadlessDemonstration(parsed.options);
}
