/*
 * Checks which addresses an Opener passes on, what the started program receives, and how a failed
 * start is reported, along with the escaping of query values. Each Opener case builds a TestWorld,
 * adds an Opener that is given its launcher, calls Open, and then reads the result from the return
 * value, the launcher or the world's log. The case that runs a real child process must also step
 * frames until that child is reaped before it reads the child's output.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "ScratchDir.h"
#include "TestWorld.h"
#include "platform/services/AddressCheck.h"
#include "platform/services/Opener.h"
#include "platform/services/RecordingLauncher.h"
#include "platform/services/XdgLauncher.h"

using services::Opener;
using services::RecordingLauncher;

TEST(Opener, OnlyWebAndMailAddressesAreHandedOn) {
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://store.finalshot.example/apps/final-shot", true},
        {"HTTP://finalshot.example", true},
        {"mailto:feedback@finalshot.example?subject=Vantora%20Feedback.&body=%20", true},
        {"https://finalshot.example/?q=$(reboot);`id`|cat&x=1", true},
        {"file:///etc/passwd", false},
        {"FILE:///home", false},
        {"javascript:alert(1)", false},
        {"ftp://finalshot.example", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"", false},
        {"https:///no-host", false},
        {"https:finalshot.example", false},
        {"mailto:?subject=nobody", false},
        {"https://finalshot.example/a b", false},
        {"https://finalshot.example/\n--option", false},
    };
    // Each row gets its own world, because the checks look at totals: a refusal logged for an
    // earlier row, or an address it opened, would otherwise count against this one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        testing_support::TestWorld world;
        auto& opener = world.AddSystem<Opener>(world, std::make_unique<RecordingLauncher>());
        EXPECT_EQ(opener.Open(c.address), c.opens);
        // The unchecked cast holds because this row itself handed the opener a RecordingLauncher.
        const auto& opened = static_cast<RecordingLauncher&>(opener.launcher()).opened;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(world.Logged("not opening"), !c.opens);
    }
}

TEST(Opener, TheDesktopOpenerGetsTheAddressAsItsOnlyArgumentWithoutAShell) {
    services_test::ScratchDir dir("opener");
    // Stands in for xdg-open: writes how many arguments it got and each one on its own line.
    const auto script = dir.path() / "fake-xdg-open";
    const auto record = dir.path() / "arguments";
    {
        // The block closes the stream, which flushes the script to disk before it runs. Linux also
        // refuses to execute a file that is still open for writing.
        std::ofstream out(script);
        // The shell's printf reuses its format for each argument, so a single address yields the
        // line "1" followed by the address itself.
        out << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << "'\n";
    }
    // A file made by ofstream has no execute permission, so the launcher could not start the
    // script without this.
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);

    testing_support::TestWorld world;
    auto& opener = world.AddSystem<Opener>(world, std::make_unique<services::XdgLauncher>(script));
    // In a shell ${IFS} expands to white space, so the address carries a working touch command
    // without a literal space, which the opener would refuse. If a shell ever parsed it, the file
    // "ran" would appear.
    const std::string address = "https://finalshot.example/?q=$(touch${IFS}" +
                                (dir.path() / "ran").string() + ");`false`|true&x='1'\"";
    ASSERT_TRUE(opener.Open(address));
    auto& launcher = static_cast<services::XdgLauncher&>(opener.launcher());
    // However long the child takes on a loaded machine: the test's own time limit ends a hang.
    while (launcher.running() > 0) {
        usleep(1000);
        world.StepFrames(1);  // the opener reaps its child at the start of a frame
    }
    ASSERT_EQ(launcher.running(), 0);

    // Read only once the child has been reaped; before that the file may be missing or half
    // written.
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + address + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ran")) << "nothing in the address ran";
}

TEST(Opener, AnOpenerThatCannotStartIsReported) {
    testing_support::TestWorld world;
    auto& opener = world.AddSystem<Opener>(
        world, std::make_unique<services::XdgLauncher>("/nonexistent/xdg-open"));
    // The failure comes back from this very call, with no frame stepped in between.
    EXPECT_FALSE(opener.Open("https://finalshot.example"));
    EXPECT_TRUE(world.Logged("cannot open"));
}

TEST(AddressCheck, QueryValuesArePercentEncodedWithPlusForSpace) {
    // Escaping works byte by byte: \xC3\xA9 is one accented letter in UTF-8 and becomes two
    // escapes, %C3%A9. A percent sign in the text is escaped too, so "50%" gives "50%25".
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"Vantora Feedback.", "Vantora+Feedback."},
        {" ", "+"},
        {"a&b=c?d#e", "a%26b%3Dc%3Fd%23e"},
        {"50% off/now", "50%25+off%2Fnow"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
        {"-_.~", "-_.~"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(services::EscapeQueryValue(c.text), c.escaped) << c.text;
}
