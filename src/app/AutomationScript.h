#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/InputSink.h"

namespace app {

// One line of an automation script, parsed. Scripts drive the real game through the same
// input path as a player: end-to-end tests and bots are written in them.
//
//   click HANDLER        press and release the visible, interactable button bound to HANDLER
//                        (waiting two frames for it to appear)
//   press INPUT          hold a virtual input for one frame (fire, zoom, reload, crouch, sprint,
//                        grenade, switch, pause)
//   hold INPUT SECONDS   hold it for that many seconds of game time (not while time stands still)
//   move X Y             set the movement stick (x strafes right, y walks forward; -1..1)
//   look DX DY           drag the look pad DX pixels right and DY pixels up this frame
//   wait SECONDS         let that much frame time pass, whatever the time scale
//   frames N             let N frames pass
//   screenshot FILE      save the last frame as a PNG
//   store-dump FILE      write the whole progress store as JSON
//   quit                 end the program
// Blank lines and lines starting with # are ignored.
struct ScriptCommand {
    enum class Kind { Click, Press, Hold, Move, Look, Wait, Frames, Screenshot, StoreDump, Quit };
    Kind kind = Kind::Quit;
    int line = 0;
    std::string text;  // handler or file
    desktop::Control control = desktop::Control::Fire;
    double seconds = 0.0;
    int frames = 0;
    engine::Vec2 amount{0.0f};
};

class AutomationScript {
public:
    struct ParseResult {
        std::vector<ScriptCommand> commands;
        std::string error;  // "FILE:LINE: what is wrong"; empty on success
    };

    // name is how messages call the script (usually its path).
    static ParseResult Parse(std::string_view text, const std::string& name);
    // The largest script read, and the longest line: a script is a few hundred short lines,
    // and a path given by mistake (a device, a huge log) must not be read without end.
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr std::size_t kMaxLineLength = 4096;

    // Reads and parses a file; a file that cannot be read, is larger than kMaxBytes or has a
    // line longer than kMaxLineLength is an error too.
    static ParseResult Load(const std::string& path);
};

}  // namespace app
