// Makes every generated sound and prints, per sound, where its energy lies and how loud it is:
// the figures to judge a sound by on a machine with no speaker to hear it on. With a folder,
// it also writes each sound there as NAME.wav.
//
//   fs-sound-report [FOLDER]

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/audio/SoundAnalysis.h"
#include "platform/engine/audio/WavFile.h"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::string(argv[1]).starts_with("-"))) {
        std::fprintf(stderr, "usage: fs-sound-report [FOLDER]\n");
        return 2;
    }
    const std::string folder = argc == 2 ? argv[1] : "";
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "fs-sound-report: cannot make %s: %s\n", folder.c_str(),
                         error.message().c_str());
            return 1;
        }
    }
    // 50ms: the loudest 50 ms; phone: the same above 200 Hz only; decay: seconds to fall 30 dB.
    std::printf("%-15s %6s %6s %7s %6s %6s %7s %7s %7s %7s %6s %4s\n", "sound", "len s", "<100",
                "100-200", ">200", "peak", "rms dB", "50ms dB", "phone", "cent Hz", "decay",
                "clip");
    int failures = 0;
    for (const std::string& name : engine::GeneratedSounds::Names()) {
        auto clip = engine::GeneratedSounds::Create(name);
        const engine::SoundAnalysis a(clip->data(), clip->frequency());
        std::printf("%-15s %6.2f %5.1f%% %6.1f%% %5.1f%% %6.3f %7.1f %7.1f %7.1f %7.0f %6.2f %4d\n",
                    name.c_str(), clip->length(), 100.0 * a.Share(0.0, 100.0),
                    100.0 * a.Share(100.0, 200.0), 100.0 * a.Share(200.0, 1e9), a.peak(), a.rmsDb(),
                    a.LoudestDb(0.05), a.LoudestDb(0.05, 200.0), a.centroidHz(),
                    a.DecaySeconds(30.0), a.clipped());
        if (folder.empty()) continue;
        std::string error;
        const std::string path = (std::filesystem::path(folder) / (name + ".wav")).string();
        if (!engine::WavFile::Write(path, clip->data(), clip->channels(), clip->frequency(),
                                    &error)) {
            std::fprintf(stderr, "fs-sound-report: %s\n", error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
