#pragma once

#include <string>
#include <vector>

#include "platform/services/Launcher.h"

namespace services {

// The opener's stand-in for tests: it keeps every address it was asked to open, in order, and
// can be told to fail as a desktop without a browser would.
class RecordingLauncher : public Launcher {
public:
    std::vector<std::string> opened;
    bool failLaunches = false;

    bool Launch(const std::string& address, std::string& error) override {
        if (failLaunches) {
            error = "no browser";
            return false;
        }
        opened.push_back(address);
        return true;
    }
};

}  // namespace services
