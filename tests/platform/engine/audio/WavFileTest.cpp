/*
 * Checks the engine's WAV code in both directions: float samples are written to a temporary file
 * and read back, then hand-damaged byte strings are written and must be refused with a fitting
 * reason. Each test makes its own files under a name that carries the process id and removes them
 * at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/audio/WavFile.h"

namespace {

// Named after this process too: other builds on the machine run the same tests at once.
std::string TempPath(const char* name) {
    return (std::filesystem::path(::testing::TempDir()) / (std::to_string(getpid()) + "-" + name))
        .string();
}

TEST(WavFileTest, FloatSamplesComeBackExactly) {
    const std::string path = TempPath("roundtrip.wav");
    // 0.123456789f and 1e-7f would not survive 16-bit storage, so they show that floats are kept
    // whole. Six values in two channels make three frames.
    const std::vector<float> samples = {0.0f, -1.0f, 1.0f, 0.123456789f, -0.5f, 1e-7f};
    ASSERT_TRUE(engine::WavFile::Write(path, samples, 2, 44100));
    auto data = engine::WavFile::Read(path);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->channels, 2);
    EXPECT_EQ(data->sampleRate, 44100);
    EXPECT_EQ(data->samples, samples);
    std::filesystem::remove(path);
}

TEST(WavFileTest, BrokenFilesAreRefusedWithAReason) {
    auto header = engine::WavFile::Header(1, 48000, 8);
    std::vector<std::uint8_t> good = header;
    // The third argument of Header counts the bytes of sound, so eight zero bytes complete a valid
    // file that the rows below damage.
    good.resize(good.size() + 8, 0);
    std::vector<std::uint8_t> shortData = good;
    shortData.resize(shortData.size() - 4);
    std::vector<std::uint8_t> eightBit = good;
    eightBit[20] = 1;  // integer PCM
    eightBit[34] = 8;  // 8-bit
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const Row rows[] = {
        {"empty", {}, "not a WAVE file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAVE file"},
        {"cut", shortData, "cut short"},
        {"8-bit", eightBit, "neither 16-bit nor float"},
        {"no data", std::vector<std::uint8_t>(header.begin(), header.begin() + 36),
         "no sound data"},
    };
    for (const Row& row : rows) {
        const std::string path = TempPath("broken.wav");
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before Read opens the file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(row.bytes.data()),
                   std::streamsize(row.bytes.size()));
        std::string error;
        EXPECT_FALSE(engine::WavFile::Read(path, &error)) << row.name;
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.name << ": " << error;
        std::filesystem::remove(path);
    }
    std::string error;
    EXPECT_FALSE(engine::WavFile::Read(TempPath("missing.wav"), &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
