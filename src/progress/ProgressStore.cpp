#include "progress/ProgressStore.h"

#include "platform/engine/World.h"

namespace progress {

ProgressStore::ProgressStore(engine::World& world)
    : prefs_(world.FindSystem<engine::Preferences>()) {
    if (prefs_ == nullptr) {
        world.log().Error(
            "no progress store was attached to this world; progress is kept in memory only "
            "and will not survive the run");
        prefs_ = &world.AddSystem<engine::Preferences>(world);
    }
}

engine::Preferences& ProgressStore::Attach(engine::World& world, const std::filesystem::path& file,
                                           engine::PreferencesOptions options) {
    if (auto* existing = world.FindSystem<engine::Preferences>()) {
        if (existing->file() != file)
            world.log().Warning("the progress store is already '" + existing->file().string() +
                                "'; '" + file.string() + "' is not used");
        return *existing;
    }
    return world.AddSystem<engine::Preferences>(world, file, std::move(options));
}

}  // namespace progress
