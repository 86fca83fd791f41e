/*
 * Runs automation scripts through the parser, as text with Parse and from disk with Load, and
 * checks the commands or the error that come back. In these cases the two exclude each other: a
 * script that loads has an empty error, and a refused one leaves no commands. Most tests work on
 * strings in memory, while the last writes files of chosen sizes to a temporary folder to probe
 * the limits.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "app/AutomationScript.h"

namespace {

using app::AutomationScript;
using Kind = app::ScriptCommand::Kind;

TEST(AutomationScript, EveryCommandParsesWithItsArguments) {
    auto r = AutomationScript::Parse(
        "# a comment\n"
        "click OnPlay\n"
        "\n"
        "press reload\n"
        "hold fire 0.5\n"
        "move -1 0.25\n"
        "look 12 -3.5\n"
        "wait 2\n"
        "frames 10\n"
        "screenshot out.png\n"
        "store-dump store.json\n"
        "  quit  \n",
        "s.txt");
    ASSERT_EQ(r.error, "");
    // Twelve lines give ten commands, because the comment and the blank line produce none.
    ASSERT_EQ(r.commands.size(), 10u);
    const auto& c = r.commands;
    EXPECT_EQ(c[0].kind, Kind::Click);
    EXPECT_EQ(c[0].text, "OnPlay");
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::Press);
    EXPECT_EQ(c[1].control, desktop::Control::Reload);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[2].control, desktop::Control::Fire);
    EXPECT_DOUBLE_EQ(c[2].seconds, 0.5);
    // Exact comparison works here because -1, 0.25, 12 and -3.5 all have exact float values.
    EXPECT_EQ(c[3].amount, engine::Vec2(-1.0f, 0.25f));
    EXPECT_EQ(c[4].amount, engine::Vec2(12.0f, -3.5f));
    EXPECT_DOUBLE_EQ(c[5].seconds, 2.0);
    EXPECT_EQ(c[6].frames, 10);
    EXPECT_EQ(c[7].text, "out.png");
    EXPECT_EQ(c[8].kind, Kind::StoreDump);
    EXPECT_EQ(c[9].kind, Kind::Quit);
    // The spaces around quit are ignored, so it still parses as a bare word.
    EXPECT_EQ(c[9].line, 12);
}

TEST(AutomationScript, EveryVirtualInputHasAName) {
    for (const char* name :
         {"fire", "zoom", "reload", "crouch", "sprint", "grenade", "switch", "pause"}) {
        auto r = AutomationScript::Parse(std::string("press ") + name + "\n", "s");
        // Must stop the test on failure, since the next line reads commands[0], which a refused
        // script does not have.
        ASSERT_EQ(r.error, "") << name;
        // A round trip: the word read as a control must be the same word that ControlName gives
        // back.
        EXPECT_EQ(desktop::ControlName(r.commands[0].control), name);
    }
}

TEST(AutomationScript, MistakesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"frames 1\njump\n", "s.txt:2: unknown command 'jump'"},
        {"click\n", "s.txt:1: expected 'click HANDLER'"},
        {"press jump\n", "s.txt:1: unknown input 'jump'"},
        {"hold fire\n", "s.txt:1: expected 'hold INPUT SECONDS'"},
        {"hold fire -1\n", "s.txt:1: hold needs seconds"},
        {"move 2 0\n", "s.txt:1: move needs two numbers from -1 to 1"},
        {"look a b\n", "s.txt:1: look needs two numbers"},
        {"wait soon\n", "s.txt:1: wait needs seconds"},
        {"\n\nframes 1.5\n", "s.txt:3: frames needs a whole number"},
        {"quit now\n", "s.txt:1: expected 'quit'"},
    };
    for (const Case& c : cases) {
        auto r = AutomationScript::Parse(c.text, "s.txt");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check and the error may carry more text after it.
        EXPECT_EQ(r.error.rfind(c.message, 0), 0u) << r.error;
        // In the first case the valid "frames 1" comes before the mistake, yet it is dropped as
        // well: one bad line refuses the whole script.
        EXPECT_TRUE(r.commands.empty());
    }
    EXPECT_NE(
        AutomationScript::Load("/nonexistent/script.txt").error.find("/nonexistent/script.txt"),
        std::string::npos);
}

// Whatever path is given, reading stops at a script's size: a device that never ends, a file
// of one endless line, a folder and a huge file are each refused with the reason.
TEST(AutomationScript, AnythingButAShortTextFileIsRefusedWithoutReadingItAll) {
    testing_support::TempDir dir;
    const std::string justFits = (dir / "fits.txt").string();
    {
        // The inner block closes the stream, so all bytes are on disk before Load reads the file.
        std::ofstream out(justFits, std::ios::binary);
        const std::string line = "frames 1\n";
        // Writes whole lines while another still fits. With 9 bytes a line and a limit of 1024
        // KiB, that is 116508 lines, 4 bytes short of the limit.
        for (std::size_t n = 0; n + line.size() <= AutomationScript::kMaxBytes; n += line.size())
            out << line;
    }
    const std::string tooLarge = (dir / "large.txt").string();
    // One byte over the limit, and all blank lines, so nothing but the size can be the reason for
    // refusal.
    std::ofstream(tooLarge, std::ios::binary) << std::string(AutomationScript::kMaxBytes + 1, '\n');
    const std::string longLine = (dir / "long.txt").string();
    // The "# " makes the second line two characters too long, which shows that comments are held
    // to the length limit too.
    std::ofstream(longLine, std::ios::binary)
        << "frames 1\n# " << std::string(AutomationScript::kMaxLineLength, 'x') << "\nquit\n";
    struct Case {
        std::string path;
        const char* message;  // empty: the script loads
    };
    const Case cases[] = {
        {justFits, ""},
        {"/dev/zero", "is larger than 1024 KiB"},
        {tooLarge, "is larger than 1024 KiB"},
        {longLine, "long.txt:2: the line is longer than 4096 characters"},
        {dir.path().string(), "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = AutomationScript::Load(c.path);
        if (*c.message == '\0') {
            EXPECT_EQ(r.error, "");
            EXPECT_FALSE(r.commands.empty());
        } else {
            EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
            EXPECT_TRUE(r.commands.empty());
        }
    }
}

}  // namespace
