#pragma once

#include <csignal>
#include <filesystem>
#include <string>

#include "autoplay/AutoplayRunner.h"

namespace autoplay {

// `final-shot --headless --autoplay MISSIONS ...` as the program runs it.
struct AutoplayCommand {
    AutoplayOptions options;
    std::filesystem::path dataDir;     // the game's data files
    std::filesystem::path reportFile;  // the JSON report; empty: none written
};

// Plays the run and reports it: the table on standard output, the wall time on standard error
// (it is kept out of the report, so equal seeds give byte-equal reports), and, with a report
// file, the JSON there and the SVG plot beside it. Returns the exit status: 0 when every mission
// was played, whatever the results; 1 when the store or a report file could not be used.
int RunAutoplayCommand(const AutoplayCommand& command);

// Makes SIGINT and SIGTERM set the returned flag (cleared now) instead of ending the program, so
// a bot run can stop at its next frame and still write what it has.
const volatile std::sig_atomic_t* CatchStopSignals();

// Writes a report file whole; false, said on standard error, when it cannot.
bool WriteReportFile(const std::filesystem::path& file, const std::string& text);

// Where the plot of a report goes: the report's name with ".svg" for its extension.
std::filesystem::path PlotBeside(const std::filesystem::path& reportFile);

}  // namespace autoplay
