/*
 * Passes argument lists straight to ParseCommandLine, without starting the program, and checks the
 * options and the error it returns. The lists hold no program name. An empty error means the
 * options were accepted, and a refusal has to mention the option at fault.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

using app::ParseCommandLine;

TEST(CommandLine, EveryOptionIsReadIntoItsField) {
    auto r = ParseCommandLine(
        {"--headless", "--store", "/tmp/p.db", "--data",    "/tmp/data",    "--seed",   "42",
         "--fixed-dt", "0.02",    "--frames",  "10",        "--screenshot", "shot.png", "--script",
         "s.txt",      "--scene", "1",         "--mission", "30",           "--gl",     "es3"});
    ASSERT_EQ(r.error, "");
    const app::CommandLine& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.storeFile, "/tmp/p.db");
    EXPECT_EQ(o.data, "/tmp/data");
    EXPECT_EQ(o.seed, 42u);
    // The fallback differs from the expected value, so an option that was not stored fails the
    // check instead of reading an empty optional. Scene and mission use -1 in the same way.
    EXPECT_DOUBLE_EQ(o.fixedDt.value_or(0), 0.02);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.scene.value_or(-1), 1);
    EXPECT_EQ(o.mission.value_or(-1), 30);
    EXPECT_EQ(o.gl, services::GlContext::Es3);
    // The list above already uses es3, so the other accepted value takes a second parse.
    EXPECT_EQ(ParseCommandLine({"--gl", "desktop"}).options.gl, services::GlContext::Desktop);
}

TEST(CommandLine, DefaultsRunUntilThePlayerQuitsAtRealTime) {
    auto r = ParseCommandLine({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    // Zero stands for no frame limit. It can only come from the default, as "--frames 0" is
    // refused below.
    EXPECT_EQ(r.options.frames, 0);
    EXPECT_FALSE(r.options.fixedDt.has_value());
    EXPECT_FALSE(r.options.scene.has_value());
    EXPECT_FALSE(r.options.mission.has_value());
    EXPECT_FALSE(r.options.gl.has_value());  // the settings file's choice stands
    EXPECT_FALSE(r.options.dataDir.empty());
}

TEST(CommandLine, BadValuesAreRefusedWithTheOptionNamed) {
    // Several values sit just past an end of the range, such as 0.0009 under 0.001 and mission 31
    // after 30. The nan case matters because it compares false with every bound. The last entries
    // lack their value or name an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "0"},
        {"--frames", "ten"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "-0.1"},
        {"--fixed-dt", "nan"},
        {"--fixed-dt", "2"},
        {"--fixed-dt", "1e-300"},
        {"--fixed-dt", "1e-7"},
        {"--fixed-dt", "0.0009"},
        {"--fixed-dt", "inf"},
        {"--mission", "0"},
        {"--mission", "31"},
        {"--scene", "-1"},
        {"--seed", "x"},
        {"--gl", "vulkan"},
        {"--gl", "ES3"},
        {"--gl"},
        {"--script"},
        {"--store"},
        {"--jump"},
    };
    for (const auto& args : bad) {
        auto r = ParseCommandLine(args);
        EXPECT_NE(r.error, "") << args[0];
        EXPECT_NE(r.error.find(args[0]), std::string::npos) << r.error;
    }
}

// Both ends belong to the range: 0.001 and 1 are accepted, while the test above has 0.0009 and 2
// refused.
TEST(CommandLine, TheEndsOfTheFixedFrameTimeAreAccepted) {
    for (const char* dt : {"0.001", "1", "0.0166667"}) {
        auto r = ParseCommandLine({"--fixed-dt", dt});
        EXPECT_EQ(r.error, "") << dt;
        EXPECT_DOUBLE_EQ(*r.options.fixedDt, std::stod(dt));
    }
}

}  // namespace
