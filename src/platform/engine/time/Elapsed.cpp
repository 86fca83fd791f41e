#include "platform/engine/time/Elapsed.h"

namespace engine {

Elapsed Elapsed::Between(Clock::TimePoint from, Clock::TimePoint to) {
    // duration_cast truncates towards zero, as do the integer divisions below.
    const std::int64_t total = std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
    Elapsed e;
    e.totalSeconds = total;
    e.totalMinutes = total / 60;
    e.totalHours = total / 3600;
    e.days = total / 86400;
    e.hours = static_cast<int>(e.totalHours % 24);
    e.minutes = static_cast<int>(e.totalMinutes % 60);
    e.seconds = static_cast<int>(total % 60);
    return e;
}

}  // namespace engine
