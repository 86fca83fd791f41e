/*
 * Vets an address with CheckAddress, hands it to the launcher only when no refusal comes back, and
 * turns either failure into a log warning and a false result.
 */
#include "platform/services/Opener.h"

#include "platform/engine/World.h"
#include "platform/services/AddressCheck.h"

namespace services {

Opener::Opener(engine::World& world, std::unique_ptr<Launcher> launcher)
    : world_(&world), launcher_(std::move(launcher)) {}

bool Opener::Open(std::string_view address) {
    if (auto refused = CheckAddress(address)) {
        world_->log().Warning("not opening \"" + std::string(address) + "\": " + *refused);
        return false;
    }
    std::string error;
    if (!launcher_->Launch(std::string(address), error)) {
        world_->log().Warning("cannot open \"" + std::string(address) + "\": " + error);
        return false;
    }
    return true;
}

void Opener::BeginFrame() {
    // The log goes along because a started program can still fail after Open returned true.
    launcher_->Poll(world_->log());
}

}  // namespace services
