/*
 * Turns script text into a list of commands, or into one error and no commands. Load reads a file
 * within a size limit and hands its text to Parse, which splits it into lines and words; ParseLine
 * looks the first word up in kSyntax, checks the argument count and fills the fields that kind
 * uses. Parsing stops at the first bad line, and nothing is run here.
 */
#include "app/AutomationScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

namespace {

using Kind = ScriptCommand::Kind;

struct Syntax {
    std::string_view word;
    Kind kind;
    int arguments;
    const char* usage;
};

// A new command needs a row here and a case in ParseLine. The number counts the words after the
// command, and the usage text is quoted when it does not fit: "move 1" is answered with "expected
// 'move X Y'".
constexpr Syntax kSyntax[] = {
    {"click", Kind::Click, 1, "click HANDLER"},
    {"press", Kind::Press, 1, "press INPUT"},
    {"hold", Kind::Hold, 2, "hold INPUT SECONDS"},
    {"move", Kind::Move, 2, "move X Y"},
    {"look", Kind::Look, 2, "look DX DY"},
    {"wait", Kind::Wait, 1, "wait SECONDS"},
    {"frames", Kind::Frames, 1, "frames N"},
    {"screenshot", Kind::Screenshot, 1, "screenshot FILE"},
    {"store-dump", Kind::StoreDump, 1, "store-dump FILE"},
    {"quit", Kind::Quit, 0, "quit"},
};

// The whole word has to be a finite number: "1.5" passes, "1.5s" fails because reading ends before
// the s, and "inf" and "nan", which from_chars accepts, are turned down by isfinite.
bool Number(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(out);
}

// Parses one non-blank line; returns the problem, or an empty string.
std::string ParseLine(const std::vector<std::string>& words, ScriptCommand& c) {
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax)
        if (s.word == words[0]) syntax = &s;
    if (syntax == nullptr) return "unknown command '" + words[0] + "'";
    // Once the count fits, the cases below can index words[1] and words[2] without checking again.
    if (static_cast<int>(words.size()) - 1 != syntax->arguments)
        return std::string("expected '") + syntax->usage + "'";
    c.kind = syntax->kind;
    auto control = [&](const std::string& word) -> std::string {
        auto parsed = desktop::ControlFromName(word);
        if (!parsed)
            return "unknown input '" + word +
                   "' (fire, zoom, reload, crouch, sprint, grenade, switch, pause)";
        c.control = *parsed;
        return {};
    };
    double a = 0.0, b = 0.0;
    switch (c.kind) {
        case Kind::Click:
        case Kind::Screenshot:
        case Kind::StoreDump:
            c.text = words[1];
            return {};
        case Kind::Press:
            return control(words[1]);
        case Kind::Hold:
            if (auto problem = control(words[1]); !problem.empty()) return problem;
            if (!Number(words[2], a) || a < 0.0)
                return "hold needs seconds >= 0, not '" + words[2] + "'";
            c.seconds = a;
            return {};
        case Kind::Move:
            // The limits are inclusive, and a value outside them is refused, not clamped: 1 passes
            // and 1.01 is an error.
            if (!Number(words[1], a) || !Number(words[2], b) || std::fabs(a) > 1.0 ||
                std::fabs(b) > 1.0)
                return "move needs two numbers from -1 to 1";
            c.amount = {static_cast<float>(a), static_cast<float>(b)};
            return {};
        case Kind::Look:
            if (!Number(words[1], a) || !Number(words[2], b))
                return "look needs two numbers of pixels";
            c.amount = {static_cast<float>(a), static_cast<float>(b)};
            return {};
        case Kind::Wait:
            if (!Number(words[1], a) || a < 0.0)
                return "wait needs seconds >= 0, not '" + words[1] + "'";
            c.seconds = a;
            return {};
        case Kind::Frames: {
            // Read straight into an int, so "2.5" stops at the point and is refused, and a number
            // too large for an int gives an error code instead of wrapping.
            auto [end, ec] =
                std::from_chars(words[1].data(), words[1].data() + words[1].size(), c.frames);
            if (ec != std::errc{} || end != words[1].data() + words[1].size() || c.frames < 0)
                return "frames needs a whole number >= 0, not '" + words[1] + "'";
            return {};
        }
        case Kind::Quit:
            return {};
    }
    return {};
}

}  // namespace

AutomationScript::ParseResult AutomationScript::Parse(std::string_view text,
                                                      const std::string& name) {
    ParseResult result;
    std::istringstream in{std::string(text)};
    std::string lineText;
    // Blank and comment lines are counted too, so the number in an error is the line's place in
    // the file.
    for (int line = 1; std::getline(in, lineText); ++line) {
        // Checked before comments are skipped, so the limit holds for them as well.
        if (lineText.size() > kMaxLineLength) {
            result.commands.clear();
            result.error = name + ":" + std::to_string(line) + ": the line is longer than " +
                           std::to_string(kMaxLineLength) + " characters";
            return result;
        }
        std::istringstream words(lineText);
        std::vector<std::string> w;
        // Splitting at white space also drops the carriage return of Windows line ends. It means a
        // file name cannot contain spaces: "screenshot my shot.png" has two arguments and is
        // refused.
        for (std::string word; words >> word;)
            w.push_back(word);
        // A # starts a comment only as the first character of the line's first word; in "quit #
        // done" the extra words count as arguments.
        if (w.empty() || w[0][0] == '#') continue;
        ScriptCommand c;
        c.line = line;
        std::string problem = ParseLine(w, c);
        if (!problem.empty()) {
            result.commands.clear();
            result.error = name + ":" + std::to_string(line) + ": " + problem;
            return result;
        }
        result.commands.push_back(std::move(c));
    }
    return result;
}

AutomationScript::ParseResult AutomationScript::Load(const std::string& path) {
    std::error_code ec;
    // Asked first because on Linux opening a folder can succeed and only reading it fails, which
    // would give a less helpful message.
    if (std::filesystem::is_directory(path, ec)) return {{}, "the script " + path + " is a folder"};
    std::ifstream file(path, std::ios::binary);
    if (!file) return {{}, "cannot read the script " + path};
    // One byte more than allowed tells a script that is too large from one that just fits.
    std::string text(kMaxBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail bits, which is the normal case here, so
    // only the bad bit counts as an error. gcount then tells how much of the buffer was filled.
    if (file.bad()) return {{}, "cannot read the script " + path};
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMaxBytes)
        return {{},
                "the script " + path + " is larger than " + std::to_string(kMaxBytes >> 10) +
                    " KiB; scripts are short text files"};
    return Parse(text, path);
}

}  // namespace app
