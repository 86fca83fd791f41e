#include "scenes/GameSystems.h"

#include <utility>

#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/NullAudioOutput.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/Launcher.h"
#include "platform/services/Opener.h"
#include "platform/touch/Controls.h"
#include "scenes/GameScenes.h"

namespace scenes {

void InstallGameSystems(engine::World& world, GameSystems systems) {
    world.AddSystem<touch::Controls>(world);
    world.AddSystem<engine::UiSystem>(world);
    if (!systems.audio) systems.audio = std::make_unique<engine::NullAudioOutput>();
    world.AddSystem<engine::AudioSystem>(world, std::move(systems.audio));
    // Made now rather than on first use: a front end first asks for it while the world is
    // walking its systems, and a system added during that walk would move the list under it.
    engine::RenderSystem::Of(world);
    if (systems.analytics)
        world.AddSystem<services::Analytics>(world, std::move(systems.analytics));
    if (systems.launcher) world.AddSystem<services::Opener>(world, std::move(systems.launcher));
    GameScenes::Register(world, std::move(systems.data));
}

}  // namespace scenes
