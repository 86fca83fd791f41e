#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Clock.h"

namespace engine {
class World;
}

namespace menu {

// A moment a menu screen stamped into the store earlier (a new day, a free spin, the start of
// the energy refill), read back for its timer.
struct StoredStamp {
    enum class State {
        Absent,      // no text stored
        Read,        // `when` holds the wall time
        Unreadable,  // `problem` says why the text cannot serve as a stamp
    };
    State state = State::Absent;
    engine::Clock::TimePoint when{};
    std::string problem;

    bool read() const { return state == State::Read; }
};

// Reads the stamps the timers of the menu keep as text. A stamp is text in the world's culture,
// but a device whose language setting changed may have written it in another one: a text that
// the world's culture cannot read is tried with every known culture, and taken when all the
// readings that succeed agree on one moment ("31.01.2026 ..." can only mean one thing,
// "01/02/2026 ..." could be two days a month apart and is refused).
//
// A stamp later than now is what a clock set back leaves behind. It is kept, so the timer
// waits for its moment and a clock turned back and forth never pays twice. More than a year
// later is no clock the player turned back but a broken stamp (a year 9999, a device that
// once ran years ahead): it is reported as unreadable, so the timer can start over from now
// instead of waiting for years.
class StoredDate {
public:
    static constexpr engine::Clock::Duration kMostAhead = std::chrono::hours(24 * 366);

    static StoredStamp Read(engine::World& world, std::string_view key);
    // The same for a text at hand.
    static StoredStamp ReadText(engine::World& world, std::string_view text);
    // Now, as the stored text form.
    static std::string NowText(engine::World& world);
    // A timer's label: seconds left as "HH:MM:SS", each part two digits or more; nothing
    // left (or less) reads "00:00:00".
    static std::string Countdown(std::int64_t secondsLeft);
};

}  // namespace menu
