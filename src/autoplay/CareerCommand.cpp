#include "autoplay/CareerCommand.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>

#include "autoplay/AutoplayCommand.h"
#include "autoplay/CareerReport.h"
#include "scenes/GameScenes.h"

namespace autoplay {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnCareerStop(int signal) {
    stopSignal = signal;
}

bool WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (out) return true;
    std::fprintf(stderr, "final-shot: cannot write %s\n", file.string().c_str());
    return false;
}

}  // namespace

int RunCareerCommand(const CareerCommand& command) {
    const auto started = std::chrono::steady_clock::now();
    auto data = scenes::SceneData::Load(command.dataDir.string());
    if (const std::string problems = data->Problems(); !problems.empty())
        std::fprintf(stderr, "final-shot: data: %s\n", problems.c_str());
    stopSignal = 0;
    std::signal(SIGINT, OnCareerStop);
    std::signal(SIGTERM, OnCareerStop);
    CareerOptions options = command.options;
    options.stop = &stopSignal;
    CareerRunner runner(options, std::move(data));
    const CareerReport report = runner.Run();
    std::fputs(CareerTable(report).c_str(), stdout);
    std::fflush(stdout);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "final-shot: career played %d days in %.1f s of wall time\n",
                 report.daysPlayed, wall);
    int status = 0;
    if (!runner.error().empty()) {
        std::fprintf(stderr, "final-shot: career: %s\n", runner.error().c_str());
        status = 1;
    }
    if (runner.stopped()) status = 128 + static_cast<int>(stopSignal);
    if (!command.reportFile.empty()) {
        if (!WriteFile(command.reportFile, CareerJson(report))) status = 1;
        if (!WriteFile(PlotBeside(command.reportFile), CareerSvg(report))) status = 1;
    }
    return status;
}

}  // namespace autoplay
