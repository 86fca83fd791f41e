#pragma once

#include <chrono>
#include <optional>

namespace engine {

// The wall clock, for dates only (daily bonus, refill and offer timers). Game code never reads
// the system clock directly: it asks the world's Clock, which a test or the command line can
// set to any moment. A set clock keeps running with the world's real frame time unless frozen.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Duration = std::chrono::system_clock::duration;

    // Now, in UTC.
    TimePoint Now() const;
    // Offset of local time from UTC (the system's zone unless set).
    std::chrono::minutes utcOffset() const;
    // Now, as local wall time expressed on the UTC scale (Now() + utcOffset()).
    TimePoint NowLocal() const { return Now() + utcOffset(); }

    void Set(TimePoint now);
    void SetUtcOffset(std::chrono::minutes offset) { utcOffset_ = offset; }
    // A frozen clock stands still between frames; only Set and Advance move it.
    void SetFrozen(bool frozen) { frozen_ = frozen; }
    void Advance(Duration d);
    // Back to the system clock.
    void UseSystemClock() { set_.reset(); }
    bool isSet() const { return set_.has_value(); }

    // Called by the world once per frame with the real frame time.
    void Tick(double realSeconds);

private:
    std::optional<TimePoint> set_;
    std::optional<std::chrono::minutes> utcOffset_;
    bool frozen_ = false;
};

}  // namespace engine
