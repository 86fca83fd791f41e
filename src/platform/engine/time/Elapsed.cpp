#include "platform/engine/time/Elapsed.h"

#include <utility>

namespace engine {

Elapsed Elapsed::Between(Clock::TimePoint from, Clock::TimePoint to) {
    // In whole seconds and the nanoseconds left over, each side apart: the difference of two
    // time points in nanoseconds overflows beyond 292 years, which two readable dates can be
    // apart. The total truncates towards zero, as do the integer divisions below.
    auto split = [](Clock::TimePoint t) {
        const auto whole = std::chrono::floor<std::chrono::seconds>(t);
        return std::pair{whole.time_since_epoch().count(), (t - whole).count()};
    };
    const auto [fromSeconds, fromRest] = split(from);
    const auto [toSeconds, toRest] = split(to);
    std::int64_t total = toSeconds - fromSeconds;
    const auto rest = toRest - fromRest;
    if (total > 0 && rest < 0) --total;
    if (total < 0 && rest > 0) ++total;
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
