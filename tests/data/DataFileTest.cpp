#include <gtest/gtest.h>

#include "data/DataFile.h"

using data::DataFile;

TEST(DataFile, WrongValuesAreReportedWithTheirPathAndFallBack) {
    DataFile f = DataFile::Parse(R"({
        "missions": [
            {"enemies": 3, "start": [1, 2, 3], "sky": "night", "speed": 2.5, "name": "ok"},
            {"enemies": -1, "start": [1, "x", 3], "sky": "dusk", "speed": "fast", "name": 7}
        ]
    })",
                                 "missions.json");
    auto missions = f.Root()["missions"].Items(2);
    ASSERT_EQ(missions.size(), 2u);
    EXPECT_EQ(missions[0]["enemies"].Int(0, 0, 12), 3);
    EXPECT_EQ(missions[0]["start"].Vec3({}), engine::Vec3(1, 2, 3));
    EXPECT_EQ(missions[0]["sky"].Choice({"day", "night"}, 0), 1);
    EXPECT_TRUE(f.ok());

    EXPECT_EQ(missions[1]["enemies"].Int(1, 0, 12), 1);
    EXPECT_EQ(missions[1]["start"].Vec3({0, 0, 0}), engine::Vec3(0, 0, 0));
    EXPECT_EQ(missions[1]["sky"].Choice({"day", "night"}, 0), 0);
    EXPECT_EQ(missions[1]["speed"].Float(1.0f), 1.0f);
    EXPECT_EQ(missions[1]["name"].String("x"), "x");
    EXPECT_EQ(missions[1]["missing"].Int(4), 4);
    const std::vector<std::string> expected = {
        "missions.json: missions[1].enemies: expected a whole number from 0 to 12, found -1",
        "missions.json: missions[1].start: expected [x, y, z], found an array of 3",
        "missions.json: missions[1].sky: expected one of day, night, found \"dusk\"",
        "missions.json: missions[1].speed: expected a number, found \"fast\"",
        "missions.json: missions[1].name: expected a text, found 7",
        "missions.json: missions[1].missing: missing; expected a whole number",
    };
    EXPECT_EQ(f.problems().messages(), expected);
}

TEST(DataFile, ArraysOfTheWrongLengthAndBrokenFilesAreReported) {
    DataFile f = DataFile::Parse(R"({"counts": [1, 2, 3]})", "m.json");
    EXPECT_EQ(f.Root()["counts"].Items(30).size(), 3u);
    EXPECT_EQ(f.problems().messages().at(0), "m.json: counts: expected 30 entries, found 3");

    DataFile broken = DataFile::Parse("{\n  \"a\": 1,\n  \"b\": ]\n}", "broken.json");
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.problems().messages().at(0).find("broken.json: line 3, column 8"),
              std::string::npos)
        << broken.problems().messages().at(0);
    EXPECT_EQ(broken.Root()["a"].Int(9), 9) << "a broken file reads as all fallbacks";

    DataFile missing = DataFile::Load("/nonexistent/data.json");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.problems().Summary().find("cannot be read"), std::string::npos);
}
