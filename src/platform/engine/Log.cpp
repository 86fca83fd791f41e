/*
 * Tallies warnings and errors, then passes a message that clears the minimum level to the sink or,
 * without one, to standard error.
 */
#include "platform/engine/Log.h"

#include <cstdio>

namespace engine {

void Log::Write(LogLevel level, std::string_view message) {
    // Counted before the level filter, so dropped warnings and errors still show in the counts.
    if (level == LogLevel::Warning) ++warnings_;
    if (level == LogLevel::Error) ++errors_;
    if (level < minimum_) return;
    if (sink_) {
        sink_(level, message);
        return;
    }
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    // A string_view need not end in a null character, so the length goes along as the precision.
    std::fprintf(stderr, "final-shot: %s%.*s\n", prefix, static_cast<int>(message.size()),
                 message.data());
}

}  // namespace engine
