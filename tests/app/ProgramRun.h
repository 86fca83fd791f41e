#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace app_test
