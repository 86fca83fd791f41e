/*
 * Checks both directions of the date text: seconds turned into a countdown, and a written stamp
 * read back as the same time.
 */
#include "menu/StoredDate.h"

#include <gtest/gtest.h>

#include "MenuClock.h"

namespace {

using namespace menu_testing;
using menu::StoredDate;

// Hours do not wrap at a day, and a negative count reads as zero.
TEST(StoredDate, CountdownsReadAsHoursMinutesAndSeconds) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00:00"},    {-5, "00:00:00"},    {59, "00:00:59"},
        {2679, "00:44:39"}, {43199, "11:59:59"}, {3600 * 123 + 61, "123:01:01"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(StoredDate::Countdown(seconds), text) << seconds;
}

TEST(StoredDate, TheStampsOwnFormReadsBackToTheSecond) {
    ClockWorld world;
    const menu::StoredStamp stamp = StoredDate::ReadText(world, StoredDate::NowText(world));
    ASSERT_TRUE(stamp.read()) << stamp.problem;
    EXPECT_EQ(stamp.when, kTen);
}

}  // namespace
