#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace app_test {

// Mesa's GL stack keeps a few hundred bytes in libraries it unloads at exit, which a sanitizer
// build's leak checker then reports as leaked from an unknown module (see ForeignLeaks.h). The
// whole program's runs with a window leave leak checking to the in-process renderer tests,
// which open the same window and renderer with those libraries kept loaded.
inline constexpr const char* kForeignLeaks = "LSAN_OPTIONS=detect_leaks=0";

// Runs the real program in a folder of the test's own (its data and settings folders too), under
// SDL's offscreen video driver and a dummy sound device, so no display or sound card is needed.
class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of this run's own: other builds on the same machine run these same tests
        // at the same time, and a folder named after the test alone would be shared with them.
        std::string pattern =
            (std::filesystem::path(::testing::TempDir()) /
             ("final-shot-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
              "-XXXXXX"))
                .string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // The exit status; what the program printed goes to output.
    int Run(const std::string& arguments, const std::string& environment = "") {
        std::string log = Path("output.txt");
        std::string command =
            "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(kForeignLeaks) +
            " " + environment + " '" FS_GAME_BINARY "' --data-dir '" + dir_.string() +
            "' --config-dir '" + dir_.string() + "' " + arguments + " > '" + log + "' 2>&1";
        int status = std::system(command.c_str());
        std::ifstream in(log);
        output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string output;

private:
    std::filesystem::path dir_;
};

// A process of the test's own with its standard output and error on one pipe, read line by
// line. Every wait here is on what the process says or on its end, never on a clock, so a
// loaded machine only makes the test slower.
class Spawned {
public:
    // extraFd, when not -1, is handed to the child as descriptor kChildFd.
    static constexpr int kChildFd = 9;
    // blocked, when given, is the signal mask the child starts with.
    Spawned(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            int extraFd = -1, const sigset_t* blocked = nullptr) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        if (extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, extraFd, kChildFd);
        std::vector<char*> args, envp;
        std::vector<std::string> strings(argv);
        std::vector<std::string> environment(env);
        for (char** e = environ; *e != nullptr; ++e)
            environment.emplace_back(*e);
        for (auto& a : strings)
            args.push_back(a.data());
        args.push_back(nullptr);
        for (auto& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        if (blocked != nullptr) {
            posix_spawnattr_setsigmask(&attributes, blocked);
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        }
        if (posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        out_ = out[0];
    }
    ~Spawned() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (out_ >= 0) close(out_);
    }

    bool started() const { return pid_ > 0; }
    // Reads until a line containing text has arrived; false when the output ended first.
    bool WaitFor(const std::string& text) {
        while (said_.find(text) == std::string::npos)
            if (!ReadSome()) return false;
        return true;
    }
    void Terminate() const { kill(pid_, SIGTERM); }
    void Signal(int signal) const { kill(pid_, signal); }
    // The wait status once the process has ended, with everything it said read.
    int Wait() {
        while (ReadSome()) {
        }
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    const std::string& said() const { return said_; }

private:
    bool ReadSome() {
        char buffer[4096];
        ssize_t n;
        do {
            n = read(out_, buffer, sizeof buffer);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) return false;
        said_.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string said_;
};

}  // namespace app_test
