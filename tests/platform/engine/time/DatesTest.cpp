/*
 * Checks how date texts are written and read in a culture's own form, in ISO 8601 and against a
 * world's clock, and how the time between two moments splits into whole parts. Moments built from
 * calendar fields go through a Culture and back, and a refused text must come back as an empty
 * value with an error message rather than as some other date. Elapsed takes two such moments and
 * reports days, hours, minutes and seconds with the sign of the difference. The last test joins
 * these pieces: a world holds the clock, its UTC offset and the culture, and Dates works from
 * them.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/engine/time/Dates.h"

using engine::Culture;
using engine::Elapsed;
using TimePoint = engine::Clock::TimePoint;
using namespace std::chrono;

namespace {
// Sums the calendar fields as plain wall time with no zone applied. Nothing checks them, so an
// hour past 23 rolls into the next day: At(2026, 1, 1, 25) is 01:00 on 2 January.
TimePoint At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    return TimePoint(sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s});
}
}  // namespace

TEST(Culture, TheInvariantFormReadsBackAndOtherTextsAreUnreadable) {
    const Culture invariant;
    EXPECT_EQ(invariant.name(), "invariant");
    EXPECT_EQ(invariant.Format(At(2026, 1, 31, 14, 5, 9)), "01/31/2026 14:05:09");

    // Besides its own form the invariant culture reads ISO 8601, with a space or a T, with or
    // without seconds, and with a fraction that is dropped. A stated zone is converted:
    // 16:05:09+02:00 is 14:05:09 in UTC, and with no offset passed to Parse that is also the
    // result.
    const struct {
        const char* text;
        std::optional<TimePoint> expected;
    } cases[] = {
        {"01/31/2026 14:05:09", At(2026, 1, 31, 14, 5, 9)},
        {"  01/31/2026 14:05:09 ", At(2026, 1, 31, 14, 5, 9)},
        {"02/29/2024 00:00:00", At(2024, 2, 29)},
        {"2026-01-31T14:05:09", At(2026, 1, 31, 14, 5, 9)},
        {"2026-01-31 14:05", At(2026, 1, 31, 14, 5)},
        {"2026-01-31T14:05:09.250", At(2026, 1, 31, 14, 5, 9)},
        {"2026-01-31T14:05:09Z", At(2026, 1, 31, 14, 5, 9)},
        {"2026-01-31T16:05:09+02:00", At(2026, 1, 31, 14, 5, 9)},
        {"2026-01-31", At(2026, 1, 31)},
        // Unreadable: other cultures' forms, impossible dates, garbage, nothing.
        {"31.01.2026 14:05:09", std::nullopt},
        {"31/01/2026 14:05:09", std::nullopt},
        {"1/31/2026 2:05:09 PM", std::nullopt},
        {"2026/01/31 14:05:09", std::nullopt},
        {"02/29/2025 00:00:00", std::nullopt},
        {"01/31/2026 24:00:00", std::nullopt},
        {"01/31/2026 14:05:09 extra", std::nullopt},
        {"2026-13-01T00:00:00", std::nullopt},
        {"2026-01-31T14:05:09+25:00", std::nullopt},
        {"yesterday", std::nullopt},
        {"0", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const engine::ParsedDate parsed = invariant.Parse(c.text);
        EXPECT_EQ(parsed.value, c.expected);
        // The error text is checked for refused input alone; what it holds after a successful read
        // is left open.
        if (!c.expected) {
            EXPECT_NE(parsed.error.find("cannot read"), std::string::npos) << parsed.error;
        }
    }
}

TEST(Culture, EveryCultureReadsBackWhatItWrites) {
    // These moments sit where forms tend to go wrong: midnight and noon, which a 12-hour clock
    // writes as 12 AM and 12 PM, a leap day, and seconds right beside a midnight.
    const TimePoint moments[] = {At(2026, 1, 1), At(2026, 1, 1, 12), At(2024, 2, 29, 23, 59, 59),
                                 At(1999, 12, 31, 0, 0, 1), At(2031, 7, 4, 9, 30)};
    for (const std::string& name : Culture::KnownNames()) {
        // The result of Find is dereferenced unchecked, so this relies on Find accepting each name
        // that KnownNames lists.
        const Culture culture = *Culture::Find(name);
        for (TimePoint t : moments) {
            const std::string text = culture.Format(t);
            SCOPED_TRACE(name + ": " + text);
            EXPECT_EQ(culture.Parse(text).value, t);
        }
    }
    // Hour 0 is written as 12 AM here, and month and day carry no leading zero.
    EXPECT_EQ(Culture::Find("en-US")->Format(At(2026, 1, 5, 0, 7)), "1/5/2026 12:07:00 AM");
    EXPECT_EQ(Culture::Find("de-DE")->Format(At(2026, 1, 5, 13, 7)), "05.01.2026 13:07:00");
    EXPECT_FALSE(Culture::Find("xx-YY"));
}

TEST(Culture, IsoUtcTextReadsBackAsTheSameMoment) {
    const TimePoint t = At(2024, 2, 29, 23, 59, 59);
    EXPECT_EQ(Culture::FormatIso8601Utc(t), "2024-02-29T23:59:59Z");
    // The zero offset makes local wall time equal UTC, so the text must give back t itself.
    EXPECT_EQ(Culture::ParseIso8601(Culture::FormatIso8601Utc(t), minutes(0)).value, t);
}

TEST(Culture, AZonedIsoTextBecomesLocalWallTime) {
    // The second argument is the local offset from UTC: 12:00 UTC with -300 minutes is 07:00 the
    // same day.
    const engine::ParsedDate parsed = Culture().Parse("2026-01-31T12:00:00Z", minutes(-5 * 60));
    EXPECT_EQ(parsed.value, At(2026, 1, 31, 7));
}

// The clock holds 1677-09-21 00:12:44 to 2262-04-11 23:47:16 in whole seconds; a date outside
// is refused, never read as another date.
TEST(Culture, DatesAtTheEndsOfTheClocksRangeReadExactlyAndBeyondAreRefused) {
    const Culture invariant;
    // A signed 64-bit count of nanoseconds reaches about 9223372036.85 seconds either way from
    // 1970, so the whole seconds that fit end at this number on both sides.
    const std::int64_t earliest = -9223372036;  // seconds from 1970 of the first readable second
    const std::int64_t latest = 9223372036;
    const struct {
        const char* text;
        std::optional<std::int64_t> second;
    } cases[] = {
        {"1677-09-21T00:12:44", earliest},
        {"09/21/1677 00:12:44", earliest},
        {"1677-09-21T00:12:43", std::nullopt},
        {"1677-09-20", std::nullopt},
        {"0001-01-01", std::nullopt},
        {"2262-04-11T23:47:16", latest},
        {"04/11/2262 23:47:16", latest},
        {"2262-04-11T23:47:17", std::nullopt},
        {"2262-04-12", std::nullopt},
        {"9999-12-31T23:59:59", std::nullopt},
        {"12/31/9999 23:59:59", std::nullopt},
        // A zone that moves a date across an end moves it out of range too.
        {"2262-04-11T23:47:16-01:00", std::nullopt},
        {"1677-09-21T00:12:44+01:00", std::nullopt},
        {"2262-04-11T23:47:16+01:00", latest - 3600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const engine::ParsedDate parsed = invariant.Parse(c.text);
        // ASSERT leaves the test on a mismatch, so the dereferences below cannot meet an empty
        // value.
        ASSERT_EQ(parsed.value.has_value(), c.second.has_value()) << parsed.error;
        if (c.second) {
            EXPECT_EQ(floor<seconds>(*parsed.value).time_since_epoch().count(), *c.second);
            EXPECT_EQ(invariant.Parse(invariant.Format(*parsed.value)).value, parsed.value);
        } else {
            // The word looked for differs from the "cannot read" of garbage input: a well-formed
            // date beyond the range has its own message.
            EXPECT_NE(parsed.error.find("out"), std::string::npos) << parsed.error;
        }
    }
}

TEST(Elapsed, TheWholeRangeOfReadableDatesIsMeasuredWithoutOverflow) {
    const TimePoint first = *Culture().Parse("1677-09-21T00:12:44").value;
    const TimePoint last = *Culture().Parse("2262-04-11T23:47:16").value;
    // The span is 18446744072 seconds. In nanoseconds that is about twice what a signed 64-bit
    // count holds, so subtracting the two time points directly would overflow.
    const std::int64_t span = 9223372036LL * 2;
    EXPECT_EQ(Elapsed::Between(first, last).totalSeconds, span);
    EXPECT_EQ(Elapsed::Between(last, first).totalSeconds, -span);
    EXPECT_EQ(Elapsed::Between(first, last).days, span / 86400);
    // 326 years of 365 days make 118990, plus 79 leap days, since 1800 and 1900 have none. This
    // gap is also too long for 64-bit nanoseconds.
    EXPECT_EQ(Elapsed::Between(At(1700, 1, 1), At(2026, 1, 1)).days, 119069);
}

TEST(Elapsed, WholePartsTruncateTowardsZero) {
    const TimePoint start = At(2026, 1, 1, 12);
    // Each part is what remains after the larger ones, and it carries the sign of the whole: 30
    // hours is 1 day and 6 hours with totalHours 30, while -25 hours is -1 day and -1 hour.
    const struct {
        std::chrono::seconds after;
        std::int64_t wholeDays;
        int hourPart, minutePart, secondPart;
        std::int64_t totalHours;
    } cases[] = {
        {seconds(0), 0, 0, 0, 0, 0},
        {hours(23) + minutes(59), 0, 23, 59, 0, 23},
        {hours(24), 1, 0, 0, 0, 24},
        {hours(24 * 5) + seconds(1), 5, 0, 0, 1, 120},
        {hours(30), 1, 6, 0, 0, 30},
        {hours(11) + minutes(59) + seconds(59), 0, 11, 59, 59, 11},
        {-hours(1) - seconds(30), 0, -1, 0, -30, -1},
        {-hours(25), -1, -1, 0, 0, -25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after.count());
        const Elapsed e = Elapsed::Between(start, start + c.after);
        EXPECT_EQ(e.days, c.wholeDays);
        EXPECT_EQ(e.hours, c.hourPart);
        EXPECT_EQ(e.minutes, c.minutePart);
        EXPECT_EQ(e.seconds, c.secondPart);
        EXPECT_EQ(e.totalHours, c.totalHours);
        EXPECT_EQ(e.totalSeconds, c.after.count());
    }
    // Part of a second never counts as one, whichever way and wherever the seconds turn.
    EXPECT_EQ(Elapsed::Between(start, start + milliseconds(999)).totalSeconds, 0);
    // The gap is 0.7 seconds, so the answer is 0. Cutting each end to a whole second before
    // subtracting would give 1, because the two ends lie in different seconds.
    EXPECT_EQ(Elapsed::Between(start - milliseconds(500), start + milliseconds(200)).totalSeconds,
              0);
    EXPECT_EQ(Elapsed::Between(start + milliseconds(200), start - milliseconds(500)).totalSeconds,
              0);
    EXPECT_EQ(Elapsed::Between(start - milliseconds(500), start + milliseconds(600)).totalSeconds,
              1);
}

TEST(Dates, TheWorldWritesAndReadsItsClockInItsCulture) {
    testing_support::TestWorld world;  // 2026-01-01 12:00:00 UTC
    world.clock().SetUtcOffset(hours(2));
    EXPECT_EQ(engine::Dates::NowText(world), "01/01/2026 14:00:00");
    const std::string stored = engine::Dates::NowText(world);
    // One minute more than a day, so that Since below still counts a single whole day.
    world.clock().Advance(hours(24) + minutes(1));
    const engine::ParsedDate back = engine::Dates::Parse(world, stored);
    ASSERT_TRUE(back);
    EXPECT_EQ(engine::Dates::Since(world, *back.value).days, 1);

    // Of gives access to the world's own culture, so this assignment changes how later Dates calls
    // on the same world write and read.
    Culture::Of(world) = *Culture::Find("de-DE");
    EXPECT_EQ(engine::Dates::NowText(world), "02.01.2026 14:01:00");
    EXPECT_FALSE(engine::Dates::Parse(world, stored))
        << "a German device cannot read the invariant form";
    EXPECT_TRUE(engine::Dates::Parse(world, "2026-01-02T14:01:00"));
}
