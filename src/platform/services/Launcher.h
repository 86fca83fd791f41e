#pragma once

#include <string>

namespace engine {
class Log;
}

namespace services {

// What actually hands a checked address to the desktop: the real one starts the desktop's
// opener, the recording one (for tests) only remembers.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts opening the address; false with a reason in error when it could not be started.
    virtual bool Launch(const std::string& address, std::string& error) = 0;
    // Called once a frame to collect what earlier launches left behind.
    virtual void Poll(engine::Log&) {}
};

}  // namespace services
