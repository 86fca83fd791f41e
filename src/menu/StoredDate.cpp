/*
 * Turns stored text back into a moment for the menu's timers and formats what they show. Read
 * fetches the text under a key and hands it to ReadText, which checks the year, tries the world's
 * culture, then the other known ones, and finally compares the result with the clock. Failures
 * come back as a state with a problem text, so a caller has to test read() before using `when`.
 */
#include "menu/StoredDate.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "platform/engine/World.h"
#include "platform/engine/time/Culture.h"
#include "platform/engine/time/Dates.h"
#include "progress/ProgressStore.h"

namespace menu {

namespace {

// The one moment every other culture reads the text as, or nothing when none or several do.
std::optional<engine::Clock::TimePoint> ReadInAnyCulture(engine::World& world,
                                                         std::string_view text) {
    std::optional<engine::Clock::TimePoint> agreed;
    for (const std::string& name : engine::Culture::KnownNames()) {
        const std::optional<engine::Culture> culture = engine::Culture::Find(name);
        if (!culture) continue;
        const engine::ParsedDate parsed = culture->Parse(text, world.clock().utcOffset());
        if (!parsed) continue;
        // Equal readings from several cultures are fine; the first one that differs makes the text
        // ambiguous and ends the search.
        if (agreed && *agreed != *parsed.value) return std::nullopt;
        agreed = *parsed.value;
    }
    return agreed;
}

// The first run of exactly four digits: the year in every form a stamp is written in.
std::optional<int> NamedYear(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        // "31.01.2026" gives 2026, as the runs "31" and "01" are too short; in "20260131" the run
        // has eight digits and is skipped whole.
        if (end - i == 4) return std::stoi(std::string(text.substr(i, 4)));
        i = end;
    }
    return std::nullopt;
}

int YearOf(engine::Clock::TimePoint t) {
    const auto day = std::chrono::floor<std::chrono::days>(t);
    return static_cast<int>(std::chrono::year_month_day{day}.year());
}

}  // namespace

StoredStamp StoredDate::Read(engine::World& world, std::string_view key) {
    const progress::ProgressStore store(world);
    if (!store.HasKey(key)) return StoredStamp{};
    StoredStamp stamp = ReadText(world, store.GetString(key));
    // ReadText calls empty text Absent, but here the key exists, so it is reported as Unreadable
    // with a reason.
    if (stamp.state == StoredStamp::State::Absent) {
        stamp.state = StoredStamp::State::Unreadable;
        stamp.problem = "the text is empty";
    }
    if (!stamp.read()) stamp.problem = "stored `" + std::string(key) + "`: " + stamp.problem;
    return stamp;
}

StoredStamp StoredDate::ReadText(engine::World& world, std::string_view text) {
    StoredStamp stamp;
    if (text.empty()) return stamp;
    // The clock holds the years 1678 to 2261 whole; a text naming another year is no stamp
    // this game wrote, and is refused before it is read as a date.
    if (const std::optional<int> year = NamedYear(text);
        year && (*year <= YearOf(engine::Clock::TimePoint::min()) ||
                 *year >= YearOf(engine::Clock::TimePoint::max()))) {
        stamp.state = StoredStamp::State::Unreadable;
        stamp.problem = "\"" + std::string(text) + "\" names a year the clock cannot hold";
        return stamp;
    }
    const engine::ParsedDate own = engine::Dates::Parse(world, text);
    std::optional<engine::Clock::TimePoint> when = own.value;
    if (!when) when = ReadInAnyCulture(world, text);
    if (!when) {
        stamp.state = StoredStamp::State::Unreadable;
        stamp.problem = own.error.empty() ? "\"" + std::string(text) + "\" is no date" : own.error;
        return stamp;
    }
    const engine::Clock::TimePoint now = world.clock().NowLocal();
    // Comparing first limits the subtraction to moments ahead. A stamp from 1700 lies 326 years
    // before 2026, more than the roughly 292 years that fit in a signed 64-bit count of
    // nanoseconds.
    if (*when > now && *when - now > kMostAhead) {
        stamp.state = StoredStamp::State::Unreadable;
        stamp.problem = "\"" + std::string(text) + "\" lies too far ahead of the clock (now " +
                        NowText(world) + ")";
        return stamp;
    }
    stamp.state = StoredStamp::State::Read;
    stamp.when = *when;
    return stamp;
}

std::string StoredDate::Countdown(std::int64_t secondsLeft) {
    if (secondsLeft < 0) secondsLeft = 0;
    char text[32];
    // 43199 seconds read "11:59:59" and 360000 read "100:00:00", as hours are not wrapped into
    // days. Even the largest 64-bit count has only 16 hour digits, so the buffer holds it.
    std::snprintf(text, sizeof text, "%02lld:%02d:%02d", static_cast<long long>(secondsLeft / 3600),
                  static_cast<int>(secondsLeft / 60 % 60), static_cast<int>(secondsLeft % 60));
    return text;
}

std::string StoredDate::NowText(engine::World& world) {
    return engine::Dates::NowText(world);
}

}  // namespace menu
