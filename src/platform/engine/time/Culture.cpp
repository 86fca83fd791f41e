/*
 * Writes and reads dates by walking a culture's pattern one run of equal letters at a time. Format
 * splits a time point into calendar fields and prints them; Parse trims the text, tries the
 * culture's own pattern and then ISO 8601. Both readers fill the same Fields and end in Build,
 * which alone checks the calendar and the clock's range and makes the time point. Failures travel
 * back as a ParsedDate with no value and a message quoting the text.
 */
#include "platform/engine/time/Culture.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "platform/engine/World.h"

namespace engine {
namespace {

using namespace std::chrono;

struct Known {
    const char* name;
    const char* pattern;
};
// The first entry must stay the invariant one, since the default constructor takes it by position.
// Find compares names exactly, including case.
constexpr std::array<Known, 7> kCultures{{
    {"invariant", "MM/dd/yyyy HH:mm:ss"},
    {"en-US", "M/d/yyyy h:mm:ss tt"},
    {"en-GB", "dd/MM/yyyy HH:mm:ss"},
    {"de-DE", "dd.MM.yyyy HH:mm:ss"},
    {"fr-FR", "dd/MM/yyyy HH:mm:ss"},
    {"ja-JP", "yyyy/MM/dd H:mm:ss"},
    {"ru-RU", "dd.MM.yyyy H:mm:ss"},
}};

// The calendar fields of a wall time, and back.
struct Fields {
    // The defaults matter: a field the text does not give keeps its value here, so an ISO date
    // without a time reads as midnight.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Rounds down rather than towards zero, so times before 1970 land on the right day: half a second
// before the epoch is 1969-12-31 23:59:59, and the time of day is never negative.
Fields Split(Clock::TimePoint t) {
    const auto secs = floor<seconds>(t);
    const auto dayPoint = floor<days>(secs);
    const year_month_day ymd{dayPoint};
    const hh_mm_ss<seconds> hms{secs - dayPoint};
    return Fields{static_cast<int>(ymd.year()),
                  static_cast<int>(static_cast<unsigned>(ymd.month())),
                  static_cast<int>(static_cast<unsigned>(ymd.day())),
                  static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count())};
}

ParsedDate Fail(std::string_view text, const std::string& why) {
    return ParsedDate{std::nullopt, "cannot read \"" + std::string(text) + "\" as a date: " + why};
}

// The whole seconds a time point can hold: the clock counts nanoseconds in 64 bits, which
// reaches from 1677-09-21 00:12:44 to 2262-04-11 23:47:16. A date outside would wrap round to
// a wrong one, so it is refused instead.
constexpr std::int64_t kEarliestSecond =
    ceil<seconds>(Clock::TimePoint::min()).time_since_epoch().count();
// The earliest bound rounds up and this one down, so every whole second between them fits when
// converted to nanoseconds.
constexpr std::int64_t kLatestSecond =
    floor<seconds>(Clock::TimePoint::max()).time_since_epoch().count();

// Checks the fields and builds the time point, shifted by shift (a zone's difference to local
// time); years outside 1..9999 are not dates anyone stored.
ParsedDate Build(std::string_view text, const Fields& f, seconds shift = seconds(0)) {
    if (f.year < 1 || f.year > 9999) return Fail(text, "year out of range");
    if (f.month < 1 || f.month > 12) return Fail(text, "month out of range");
    const year_month_day ymd{year{f.year}, month{static_cast<unsigned>(f.month)},
                             day{static_cast<unsigned>(f.day)}};
    // The calendar check depends on the year too: 29 February passes for 2024 and fails for 2023.
    if (f.day < 1 || !ymd.ok()) return Fail(text, "no such day in that month");
    if (f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 59)
        return Fail(text, "time of day out of range");
    // Counted in seconds, which hold any year, before it becomes a time point.
    const std::int64_t second =
        (sys_days{ymd} + hours{f.hour} + minutes{f.minute} + seconds{f.second} + shift)
            .time_since_epoch()
            .count();
    if (second < kEarliestSecond || second > kLatestSecond)
        return Fail(text, "outside the dates the clock can hold (1677-09-21 to 2262-04-11)");
    return ParsedDate{Clock::TimePoint(seconds{second}), {}};
}

// Reads between minDigits and maxDigits digits at pos.
bool Digits(std::string_view s, size_t& pos, int minDigits, int maxDigits, int& out) {
    // Stops at maxDigits even when more digits follow, leaving them for the next field or the end
    // check. Callers ask for at most 9, which keeps value within an int. On failure, pos stays
    // after the digits already taken.
    int n = 0;
    int value = 0;
    while (n < maxDigits && pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    out = value;
    return n >= minDigits;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The length of the run of one pattern letter at pos.
size_t RunLength(std::string_view pattern, size_t pos) {
    size_t n = 1;
    while (pos + n < pattern.size() && pattern[pos + n] == pattern[pos])
        ++n;
    return n;
}

}  // namespace

Culture::Culture() : Culture(kCultures[0].name, kCultures[0].pattern) {}

Culture::Culture(std::string name, std::string pattern)
    : name_(std::move(name)), pattern_(std::move(pattern)) {}

std::optional<Culture> Culture::Find(std::string_view name) {
    for (const Known& k : kCultures)
        if (name == k.name) return Culture(k.name, k.pattern);
    return std::nullopt;
}

std::vector<std::string> Culture::KnownNames() {
    std::vector<std::string> names;
    for (const Known& k : kCultures)
        names.emplace_back(k.name);
    return names;
}

Culture& Culture::Of(World& world) {
    return world.Shared<Culture>();
}

// Each run of a pattern letter becomes one field, and its length decides the padding of month, day
// and hour: for March, M gives 3 and MM gives 03. Fractions of a second are dropped by Split.
std::string Culture::Format(Clock::TimePoint wallTime) const {
    const Fields f = Split(wallTime);
    std::string out;
    char buffer[8];
    for (size_t i = 0; i < pattern_.size();) {
        const char c = pattern_[i];
        const size_t n = RunLength(pattern_, i);
        auto number = [&](int v, bool twoDigits) {
            std::snprintf(buffer, sizeof buffer, twoDigits ? "%02d" : "%d", v);
            out += buffer;
        };
        switch (c) {
            case 'y':
                std::snprintf(buffer, sizeof buffer, "%04d", f.year);
                out += buffer;
                break;
            case 'M':
                number(f.month, n >= 2);
                break;
            case 'd':
                number(f.day, n >= 2);
                break;
            case 'H':
                number(f.hour, n >= 2);
                break;
            case 'h':
                // Midnight and noon both show as 12: hour 0 gives 12 AM, 12 gives 12 PM and 13
                // gives 1 PM.
                number(f.hour % 12 == 0 ? 12 : f.hour % 12, n >= 2);
                break;
            case 'm':
                number(f.minute, true);
                break;
            case 's':
                number(f.second, true);
                break;
            case 't':
                out += f.hour < 12 ? "AM" : "PM";
                break;
            default:
                // Anything that is not a pattern letter is copied as it stands, the whole run at
                // once.
                out.append(n, c);
                break;
        }
        i += n;
    }
    return out;
}

std::string Culture::FormatIso8601Utc(Clock::TimePoint utc) {
    const Fields f = Split(utc);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", f.year, f.month, f.day,
                  f.hour, f.minute, f.second);
    return buffer;
}

// Walks the pattern as Format does, with pos marking how much of the text is used. The first run
// that does not match ends the reading. The 12-hour fields are only gathered in the loop, because
// the AM or PM that settles the hour may come after it.
ParsedDate Culture::ParsePattern(std::string_view text) const {
    Fields f;
    // Both stay -1 until read, which tells a missing field from hour 0 or AM.
    int hour12 = -1;
    int meridiem = -1;  // 0 AM, 1 PM
    size_t pos = 0;
    for (size_t i = 0; i < pattern_.size();) {
        const char c = pattern_[i];
        const size_t n = RunLength(pattern_, i);
        // Moves past the run before the switch, so the literal case finds its characters at i - n.
        i += n;
        bool ok = true;
        switch (c) {
            case 'y':
                ok = Digits(text, pos, 4, 4, f.year);
                break;
            case 'M':
                // M takes one or two digits, so "1" and "12" both match, while MM insists on two.
                ok = Digits(text, pos, n >= 2 ? 2 : 1, 2, f.month);
                break;
            case 'd':
                ok = Digits(text, pos, n >= 2 ? 2 : 1, 2, f.day);
                break;
            case 'H':
                ok = Digits(text, pos, n >= 2 ? 2 : 1, 2, f.hour);
                break;
            case 'h':
                ok = Digits(text, pos, n >= 2 ? 2 : 1, 2, hour12);
                break;
            case 'm':
                ok = Digits(text, pos, 2, 2, f.minute);
                break;
            case 's':
                ok = Digits(text, pos, 2, 2, f.second);
                break;
            case 't': {
                const std::string_view rest = text.substr(pos, 2);
                const auto upper = [](char ch) {
                    return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                };
                if (rest.size() == 2 && upper(rest[1]) == 'M' &&
                    (upper(rest[0]) == 'A' || upper(rest[0]) == 'P')) {
                    meridiem = upper(rest[0]) == 'P' ? 1 : 0;
                    pos += 2;
                } else {
                    ok = false;
                }
                break;
            }
            default:
                // pos never exceeds the text's length here, which substr requires. A text that
                // ends early gives a shorter piece and so fails the comparison.
                ok = text.substr(pos, n) == pattern_.substr(i - n, n);
                pos += n;
                break;
        }
        if (!ok) return Fail(text, "not in the form " + pattern_ + " of culture " + name_);
    }
    if (pos != text.size()) return Fail(text, "unexpected text after the date");
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12 || meridiem < 0)
            return Fail(text, "time of day out of range");
        // The remainder turns 12 into 0 before the half day is added: 12 AM is 0, 12 PM is 12 and
        // 1 PM is 13.
        f.hour = hour12 % 12 + 12 * meridiem;
    }
    return Build(text, f);
}

// Reads the date first, then an optional time after T or a space; seconds, fraction and zone are
// optional within the time. A zone can only follow a time.
ParsedDate Culture::ParseIso8601(std::string_view text, std::chrono::minutes localOffset) {
    text = Trim(text);
    Fields f;
    size_t pos = 0;
    auto expect = [&](char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };
    if (!Digits(text, pos, 4, 4, f.year) || !expect('-') || !Digits(text, pos, 2, 2, f.month) ||
        !expect('-') || !Digits(text, pos, 2, 2, f.day))
        return Fail(text, "not an ISO 8601 date");
    // Empty means the text named no zone and is already wall time, which differs from a zone of
    // zero, such as Z.
    std::optional<minutes> zone;
    if (pos < text.size()) {
        if (!expect('T') && !expect(' ')) return Fail(text, "not an ISO 8601 date");
        if (!Digits(text, pos, 2, 2, f.hour) || !expect(':') || !Digits(text, pos, 2, 2, f.minute))
            return Fail(text, "not an ISO 8601 time");
        if (expect(':')) {
            if (!Digits(text, pos, 2, 2, f.second)) return Fail(text, "not an ISO 8601 time");
            if (expect('.') || expect(',')) {
                int fraction = 0;  // dropped: stored dates count whole seconds
                if (!Digits(text, pos, 1, 9, fraction)) return Fail(text, "not an ISO 8601 time");
            }
        }
        if (expect('Z')) {
            zone = minutes(0);
        } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            const int sign = text[pos] == '-' ? -1 : 1;
            ++pos;
            int zh = 0, zm = 0;
            if (!Digits(text, pos, 2, 2, zh)) return Fail(text, "bad zone");
            // The colon may be absent, so +05:30 and +0530 read alike, and +05 alone has zero
            // minutes.
            expect(':');
            if (pos < text.size() && !Digits(text, pos, 2, 2, zm)) return Fail(text, "bad zone");
            if (zh > 18 || zm > 59) return Fail(text, "bad zone");
            // The sign covers the minutes as well: -03:30 is -210, not -150.
            zone = minutes(sign * (zh * 60 + zm));
        }
        if (pos != text.size()) return Fail(text, "unexpected text after the date");
    }
    // Subtracting the text's zone gives UTC and adding localOffset gives wall time: 14:05 at
    // +02:00 with a local offset of 60 minutes shifts by -60 to 13:05.
    return Build(text, f, zone ? seconds(localOffset - *zone) : seconds(0));
}

ParsedDate Culture::Parse(std::string_view text, std::chrono::minutes localOffset) const {
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty()) return Fail(text, "the text is empty");
    ParsedDate own = ParsePattern(trimmed);
    if (own) return own;
    ParsedDate iso = ParseIso8601(trimmed, localOffset);
    if (iso) return iso;
    // Say what went wrong in the form the text most looks like.
    const bool looksIso = trimmed.size() > 4 && trimmed[4] == '-';
    // Both attempts failed, so only the message differs: a hyphen after four characters, as in
    // "2026-13-01", selects the ISO error.
    return looksIso ? iso : own;
}

}  // namespace engine
