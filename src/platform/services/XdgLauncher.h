#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

#include "platform/services/Launcher.h"

namespace services {

// Opens addresses with the desktop's xdg-open, started directly (never through a shell) with
// the address as its only argument, so nothing in an address is ever read as a command. The
// child is not waited for: it is reaped on a later frame, and a failure it reports is logged.
class XdgLauncher : public Launcher {
public:
    // The program to start; found on PATH when it has no slash.
    explicit XdgLauncher(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~XdgLauncher() override;

    bool Launch(const std::string& address, std::string& error) override;
    void Poll(engine::Log& log) override;
    int running() const { return static_cast<int>(children_.size()); }

private:
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace services
