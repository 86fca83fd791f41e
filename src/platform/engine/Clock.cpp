/*
 * Answers with a pinned moment when one is set, else with the system clock; Tick and Advance move
 * only the pinned moment.
 */
#include "platform/engine/Clock.h"

#include <ctime>

namespace engine {

Clock::TimePoint Clock::Now() const {
    return set_ ? *set_ : std::chrono::system_clock::now();
}

std::chrono::minutes Clock::utcOffset() const {
    if (utcOffset_) return *utcOffset_;
    std::time_t t = std::chrono::system_clock::to_time_t(Now());
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff counts seconds east of UTC, so 19800 gives 330 minutes.
    return std::chrono::minutes(local.tm_gmtoff / 60);
}

void Clock::Set(TimePoint now) {
    set_ = now;
}

void Clock::Advance(Duration d) {
    if (set_) *set_ += d;
}

void Clock::Tick(double realSeconds) {
    if (!set_ || frozen_ || realSeconds <= 0.0) return;
    *set_ += std::chrono::duration_cast<Duration>(std::chrono::duration<double>(realSeconds));
}

}  // namespace engine
