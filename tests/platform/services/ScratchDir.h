/*
 * Gives a test a place for its files, at a path built from a tag, the process id and a counter.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace services_test {

// A fresh directory under the system's temporary directory, removed with its contents.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("final-shot-" + tag + "-" + std::to_string(getpid()) + "-" +
                 std::to_string(++counter));
        // Process ids come round again, so leftovers under the same name are cleared first.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        // With an error_code a failed removal is ignored; an exception leaving a destructor would
        // end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace services_test
