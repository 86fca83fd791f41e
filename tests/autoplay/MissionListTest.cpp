/*
 * Runs the mission-list parser over a table of texts and checks that each gives either its
 * missions or an error message, not both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/MissionList.h"

namespace {

TEST(MissionListTest, ReadsNumbersAndRangesAndRefusesEverythingElse) {
    struct Case {
        const char* text;
        std::vector<int> missions;  // empty: refused
        const char* quoted = "";    // part of the message for a refused list
    };
    // Order and repeats are kept: "28-30,1" ends with 1, and "2,2" stays two entries. Numbers run
    // from 1 to 30; a reversed range is refused with the right order suggested.
    const Case cases[] = {
        {"3", {3}},
        {"1-5", {1, 2, 3, 4, 5}},
        {"1-5,9,12-14", {1, 2, 3, 4, 5, 9, 12, 13, 14}},
        {"30", {30}},
        {"7-7", {7}},
        {"2,2", {2, 2}},
        {"28-30,1", {28, 29, 30, 1}},
        {"", {}, "empty"},
        {"0", {}, "'0'"},
        {"31", {}, "'31'"},
        {"1-31", {}, "'1-31'"},
        {"5-3", {}, "3-5"},
        {"1,,2", {}, "empty entry"},
        {"1,", {}, "empty entry"},
        {"a", {}, "'a'"},
        {"1-", {}, "'1-'"},
        {"-4", {}, "'-4'"},
        {" 3", {}, "' 3'"},
        {"1-2-3", {}, "'1-2-3'"},
    };
    for (const Case& c : cases) {
        autoplay::MissionListParse parsed = autoplay::ParseMissionList(c.text);
        // For a refused text this demands an empty list, so "1,,2" must not hand back the 1 before
        // the gap.
        EXPECT_EQ(parsed.missions, c.missions) << "'" << c.text << "'";
        if (c.missions.empty())
            EXPECT_NE(parsed.error.find(c.quoted), std::string::npos)
                << "'" << c.text << "': " << parsed.error;
        else
            EXPECT_EQ(parsed.error, "") << "'" << c.text << "'";
    }
}

}  // namespace
