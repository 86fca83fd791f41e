#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Sound in a RIFF WAVE file: written as 32-bit float PCM, so every mixed sample comes back
// exactly; read from 16-bit integer or 32-bit float PCM.
class WavFile {
public:
    struct Data {
        int channels = 0;
        int sampleRate = 0;
        std::vector<float> samples;  // interleaved
    };

    // The 44-byte header of a float file holding dataBytes of samples.
    static std::vector<std::uint8_t> Header(int channels, int sampleRate, std::uint32_t dataBytes);
    // False, with the reason in error, when the file cannot be written.
    static bool Write(const std::string& path, std::span<const float> samples, int channels,
                      int sampleRate, std::string* error = nullptr);
    // Nothing, with the reason in error, for a missing, short or malformed file.
    static std::optional<Data> Read(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
