#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/System.h"
#include "platform/services/Launcher.h"

namespace engine {
class World;
}

namespace services {

// Opens web and mail addresses in the device's browser or mail client: the store pages, the
// privacy policy, the promotion links and the feedback mail. Every address is checked first
// (CheckAddress); one that is refused or cannot be started is reported in the log and
// nothing opens. The game does not wait for the browser.
class Opener : public engine::System {
public:
    Opener(engine::World& world, std::unique_ptr<Launcher> launcher);

    // True when the address was handed on.
    bool Open(std::string_view address);
    Launcher& launcher() { return *launcher_; }

    void BeginFrame() override;

private:
    engine::World* world_;
    std::unique_ptr<Launcher> launcher_;
};

}  // namespace services
