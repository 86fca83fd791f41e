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

// Texts that once escaped the reader as an exception or overflowed the stack. Each is one
// message naming its place; the file then reads as all fallbacks, and nothing is thrown.
TEST(DataFile, NumbersBeyondADoubleAndDeepNestingAreOneMessage) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepInObject =
        "{\n  \"a\": " + std::string(65, '[') + std::string(65, ']') + "\n}";
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"{\"hp\": 1e999}", "m.json: line 1, column 8: number overflow parsing '1e999'"},
        {"{\"hp\":\n  -1e400}", "m.json: line 2, column 3: number overflow parsing '-1e400'"},
        {deep, "m.json: line 1, column 65: nested deeper than 64 levels"},
        {deepInObject, "m.json: line 2, column 71: nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        DataFile f = DataFile::Parse(c.text, "m.json");
        EXPECT_EQ(f.problems().messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(f.Root()["hp"].Int(7), 7);
    }
    // Exactly the deepest nesting the reader allows still reads.
    const std::string deepest = std::string(64, '[') + "1" + std::string(64, ']');
    EXPECT_TRUE(DataFile::Parse(deepest, "m.json").ok());
    // Brackets inside texts are not nesting.
    EXPECT_TRUE(DataFile::Parse("[\"" + std::string(100, '[') + "\"]", "m.json").ok());
}

// The library keeps the last of two members of one name; the first would be ignored without a
// word, so a name given twice refuses the file and says where.
TEST(DataFile, ANameGivenTwiceRefusesTheFileAndSaysWhere) {
    DataFile f = DataFile::Parse(
        R"({"missions": [{"area": "chapter1"}, {"area": "chapter1", "sky": "day", "area": "chapter2"}],
            "count": 1, "count": 2})",
        "missions.json");
    const std::vector<std::string> expected = {
        "missions.json: missions[1].area: the name \"area\" is given twice in one object; give "
        "it once",
        "missions.json: count: the name \"count\" is given twice in one object; give it once",
    };
    EXPECT_EQ(f.problems().messages(), expected);
    EXPECT_TRUE(f.problems().refusing());
    EXPECT_FALSE(DataFile::Parse(R"({"a": 1, "b": {"a": 2}})", "x.json").problems().refusing());
}

// A position is kept as floats: a number a double holds but a float does not is wrong data,
// not a conversion the sanitizer flags.
TEST(DataFile, APositionBeyondAFloatFallsBack) {
    DataFile f = DataFile::Parse(R"({"pos": [1e300, 0, 0]})", "m.json");
    EXPECT_EQ(f.Root()["pos"].Vec3({1, 2, 3}), engine::Vec3(1, 2, 3));
    EXPECT_FALSE(f.ok());
}
