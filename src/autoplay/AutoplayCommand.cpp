#include "autoplay/AutoplayCommand.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "autoplay/BalanceReport.h"
#include "scenes/GameScenes.h"

namespace autoplay {

namespace {

bool WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (out) return true;
    std::fprintf(stderr, "final-shot: cannot write %s\n", file.string().c_str());
    return false;
}

}  // namespace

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

    AutoplayRunner runner(command.options, std::move(data));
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
    if (!command.reportFile.empty()) {
        if (!WriteFile(command.reportFile, ReportJson(report))) status = 1;
        if (!WriteFile(PlotBeside(command.reportFile), ReportSvg(report))) status = 1;
    }
    return status;
}

}  // namespace autoplay
