#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Clock.h"

namespace engine {

class World;

// A date read back from text: the wall-clock time it names, or why it could not be read.
struct ParsedDate {
    std::optional<Clock::TimePoint> value;
    std::string error;
    explicit operator bool() const { return value.has_value(); }
};

// How dates are written as text: the general date-and-time form of a culture ("01/31/2026
// 14:05:09" in the invariant one, "31.01.2026 14:05:09" in German). The game stores dates
// this way, so the world's culture defaults to the invariant one: a stored date must not
// change meaning when the device's language changes. Dates here are wall-clock times (what
// the device shows, no zone), on the scale of Clock::NowLocal.
//
// A pattern is made of fields and literal characters: yyyy (four-digit year), M / MM (month),
// d / dd (day), H / HH (hour 0..23), h / hh (hour 1..12), mm, ss, and tt (AM or PM). Reading
// back accepts one or two digits where the pattern has M, d, H or h, and two where it has a
// doubled field; every text is checked for a real calendar date.
class Culture {
public:
    // The invariant culture.
    Culture();

    static Culture Invariant() { return Culture(); }
    // A named culture ("invariant", "en-US", "en-GB", "de-DE", "fr-FR", "ja-JP", "ru-RU"),
    // or nothing for a name this game does not know.
    static std::optional<Culture> Find(std::string_view name);
    static std::vector<std::string> KnownNames();
    // The culture of a world: the invariant one until a setting changes it.
    static Culture& Of(World& world);

    const std::string& name() const { return name_; }
    const std::string& pattern() const { return pattern_; }

    std::string Format(Clock::TimePoint wallTime) const;
    // Reads this culture's form, or ISO 8601 ("2026-01-31T14:05:09", with optional fraction
    // and zone; "2026-01-31" alone is midnight). A text with a zone is turned into wall time
    // at localOffset from UTC.
    ParsedDate Parse(std::string_view text,
                     std::chrono::minutes localOffset = std::chrono::minutes(0)) const;

    static ParsedDate ParseIso8601(std::string_view text, std::chrono::minutes localOffset);
    // A UTC moment as ISO 8601 with the zone: "2026-01-31T14:05:09Z".
    static std::string FormatIso8601Utc(Clock::TimePoint utc);

private:
    Culture(std::string name, std::string pattern);
    ParsedDate ParsePattern(std::string_view text) const;

    std::string name_;
    std::string pattern_;
};

}  // namespace engine
