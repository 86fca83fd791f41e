#include "autoplay/AutoplayCommand.h"

#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>

#include "autoplay/BalanceReport.h"
#include "scenes/GameScenes.h"

namespace autoplay {

namespace {

// Set by SIGINT or SIGTERM; a flag is all a signal handler may safely touch.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
}

}  // namespace

// Stops the run at the next frame instead of dying where it stands, so that the store is
// committed and folded back, the table and report are written and the temporary folder goes.
// The signals are unblocked too: a run started with them blocked would otherwise never stop.
const volatile std::sig_atomic_t* CatchStopSignals() {
    stopSignal = 0;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
    return &stopSignal;
}

bool WriteReportFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (out) return true;
    std::fprintf(stderr, "final-shot: cannot write %s\n", file.string().c_str());
    return false;
}

std::filesystem::path PlotBeside(const std::filesystem::path& reportFile) {
    std::filesystem::path plot = reportFile;
    plot.replace_extension(".svg");
    return plot;
}

int RunAutoplayCommand(const AutoplayCommand& command) {
    const auto started = std::chrono::steady_clock::now();
    auto data = scenes::SceneData::Load(command.dataDir.string());
    if (const std::string problems = data->Problems(); !problems.empty())
        std::fprintf(stderr, "final-shot: data: %s\n", problems.c_str());

    AutoplayOptions options = command.options;
    options.stop = CatchStopSignals();
    AutoplayRunner runner(options, std::move(data));
    const AutoplayReport report = runner.Run();
    std::fputs(ReportTable(report).c_str(), stdout);
    std::fflush(stdout);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "final-shot: autoplay played %zu of %zu missions in %.1f s of wall time\n",
                 report.missions.size(), command.options.missions.size(), wall);
    int status = 0;
    if (!runner.error().empty()) {
        std::fprintf(stderr, "final-shot: %s\n", runner.error().c_str());
        status = 1;
    }
    if (runner.stopped()) {
        std::fprintf(stderr,
                     "final-shot: autoplay stopped by signal %d; the table holds the "
                     "missions played to their end\n",
                     static_cast<int>(stopSignal));
        // The shell's convention for a program ended by a signal.
        status = 128 + static_cast<int>(stopSignal);
    }
    if (!command.reportFile.empty()) {
        if (!WriteReportFile(command.reportFile, ReportJson(report))) status = 1;
        if (!WriteReportFile(PlotBeside(command.reportFile), ReportSvg(report))) status = 1;
    }
    return status;
}

}  // namespace autoplay
