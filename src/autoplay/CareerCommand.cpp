/*
 * Runs one career from loaded game data, prints its table and timing, writes the optional report
 * files and turns the outcome into an exit status.
 */
#include "autoplay/CareerCommand.h"

#include <chrono>
#include <cstdio>

#include "autoplay/AutoplayCommand.h"
#include "autoplay/CareerReport.h"
#include "scenes/GameScenes.h"

namespace autoplay {

int RunCareerCommand(const CareerCommand& command) {
    const auto started = std::chrono::steady_clock::now();
    auto data = scenes::SceneData::Load(command.dataDir.string());
    // Problems in the data are only printed; the career still runs.
    if (const std::string problems = data->Problems(); !problems.empty())
        std::fprintf(stderr, "final-shot: data: %s\n", problems.c_str());
    CareerOptions options = command.options;
    options.stop = CatchStopSignals();
    CareerRunner runner(options, std::move(data));
    const CareerReport report = runner.Run();
    std::fputs(CareerTable(report).c_str(), stdout);
    std::fflush(stdout);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "final-shot: career played %d %s in %.1f s of wall time\n",
                 report.daysPlayed, report.daysPlayed == 1 ? "day" : "days", wall);
    int status = 0;
    if (!runner.error().empty()) {
        std::fprintf(stderr, "final-shot: career: %s\n", runner.error().c_str());
        status = 1;
    }
    // A stop signal outranks a runner error: signal 2 gives 130.
    if (runner.stopped()) status = 128 + static_cast<int>(*options.stop);
    if (!command.reportFile.empty()) {
        // Comes last, so a report that cannot be written makes the status 1 even after a signal.
        // The plot is still tried when the JSON fails.
        if (!WriteReportFile(command.reportFile, CareerJson(report))) status = 1;
        if (!WriteReportFile(PlotBeside(command.reportFile), CareerSvg(report))) status = 1;
    }
    return status;
}

}  // namespace autoplay
