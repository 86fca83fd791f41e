#pragma once

#include <filesystem>

#include "autoplay/CareerRunner.h"

namespace autoplay {

// `final-shot --headless --career ...` as the program runs it.
struct CareerCommand {
    CareerOptions options;
    std::filesystem::path dataDir;
    std::filesystem::path reportFile;  // the JSON report; its SVG goes beside it; empty: none
};

// Plays the career and reports it: the table on standard output, the wall time on standard
// error (kept out of the report, so equal seeds give byte-equal reports), the JSON and the SVG
// with a report file. Returns 0 when the career ran to its end (mission 30 won or the days used
// up), 1 when it could not go on (a store that cannot be used, a bot with nothing to press, an
// unknown policy, a report that cannot be written), 128 + the signal when stopped by one.
int RunCareerCommand(const CareerCommand& command);

}  // namespace autoplay
