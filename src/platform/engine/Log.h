#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The developer log of one world. Messages go to standard error by default; tests install a
// sink to read them. Nothing here is shown to the player.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void Info(std::string_view message) { Write(LogLevel::Info, message); }
    void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    void Error(std::string_view message) { Write(LogLevel::Error, message); }
    void Write(LogLevel level, std::string_view message);

    // Replaces where messages go; an empty sink restores standard error.
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    // Messages below this level are dropped.
    void SetMinimumLevel(LogLevel level) { minimum_ = level; }

    int warningCount() const { return warnings_; }
    int errorCount() const { return errors_; }

private:
    Sink sink_;
    LogLevel minimum_ = LogLevel::Info;
    int warnings_ = 0;
    int errors_ = 0;
};

}  // namespace engine
