#pragma once

#include <chrono>
#include <cstdint>

#include "platform/engine/Clock.h"

namespace engine {

// The time between two dates split the way the timers show it: whole days, and the hours,
// minutes and seconds left over; or the whole time in one unit. Every part is truncated
// towards zero, and all parts share the sign of the difference, so a clock that went back
// gives negative numbers rather than a large positive day count.
struct Elapsed {
    std::int64_t days = 0;
    int hours = 0;    // -23..23
    int minutes = 0;  // -59..59
    int seconds = 0;  // -59..59
    std::int64_t totalHours = 0;
    std::int64_t totalMinutes = 0;
    std::int64_t totalSeconds = 0;

    static Elapsed Between(Clock::TimePoint from, Clock::TimePoint to);
    // From a stored wall-clock time to the clock's local now.
    static Elapsed Since(const Clock& clock, Clock::TimePoint wallTime) {
        return Between(wallTime, clock.NowLocal());
    }
};

}  // namespace engine
