/*
 * Finds or creates the world's one `Preferences` system and adds to its whole numbers without
 * overflow. `Attach` has to run before the first handle is made, since whichever comes first
 * decides where progress is kept.
 */
#include "progress/ProgressStore.h"

#include <cstdint>
#include <limits>

#include "platform/engine/World.h"

namespace progress {

ProgressStore::ProgressStore(engine::World& world)
    : prefs_(world.FindSystem<engine::Preferences>()) {
    if (prefs_ == nullptr) {
        world.log().Error(
            "no progress store was attached to this world; progress is kept in memory only "
            "and will not survive the run");
        // The system now belongs to the world, so later handles find it and share its values.
        prefs_ = &world.AddSystem<engine::Preferences>(world);
    }
}

int ProgressStore::Add(std::string_view key, int amount) {
    using Limits = std::numeric_limits<int>;
    // Summed in 64 bits so that it cannot wrap: 2147483600 + 100 is 2147483700, which is then cut
    // to 2147483647.
    const std::int64_t sum = std::int64_t{GetInt(key)} + amount;
    const int value = static_cast<int>(
        sum > Limits::max() ? Limits::max() : (sum < Limits::min() ? Limits::min() : sum));
    SetInt(key, value);
    return value;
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
