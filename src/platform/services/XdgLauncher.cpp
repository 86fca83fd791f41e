#include "platform/services/XdgLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/Log.h"

extern char** environ;

namespace services {

XdgLauncher::~XdgLauncher() {
    // Children still running are left to finish on their own; those done are reaped.
    for (pid_t pid : children_)
        waitpid(pid, nullptr, WNOHANG);
}

bool XdgLauncher::Launch(const std::string& address, std::string& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener reads nothing from the game's input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program_.c_str()), const_cast<char*>(address.c_str()),
                            nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot start " + program_ + ": " + std::strerror(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
}

void XdgLauncher::Poll(engine::Log& log) {
    std::erase_if(children_, [&](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == 0) return false;
        if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            log.Warning(program_ + " could not open the address (exit status " +
                        std::to_string(WEXITSTATUS(status)) + ")");
        return true;  // done, or no longer ours to wait for
    });
}

}  // namespace services
