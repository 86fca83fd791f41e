/*
 * Writes float samples as a WAVE file and reads float or 16-bit files back as floats. Writing puts
 * a fixed 44-byte header before the samples. Reading loads the whole file, then walks its chunks:
 * the format chunk sets how the data chunk is decoded, and the first data chunk ends the walk.
 * Failures leave a message through the optional error pointer.
 */
#include "platform/engine/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Low byte first, as WAVE requires, whatever the machine's own byte order; Get32 is the inverse.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t Get16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// Always returns false, so a caller that returns bool can report and leave in one statement.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
}

}  // namespace

std::vector<std::uint8_t> WavFile::Header(int channels, int sampleRate, std::uint32_t dataBytes) {
    std::vector<std::uint8_t> h;
    h.reserve(44);
    // Bytes in one frame, at 4 per float sample: stereo gives 8, which makes 384000 bytes a second
    // at 48000 Hz.
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * 4);
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    // The size counts what follows this field: the 44 header bytes less the first 8, plus the
    // samples.
    Put32(h, 36 + dataBytes);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(h, 16);
    Put16(h, 3);  // IEEE float
    Put16(h, static_cast<std::uint16_t>(channels));
    Put32(h, static_cast<std::uint32_t>(sampleRate));
    Put32(h, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    Put16(h, blockAlign);
    Put16(h, 32);
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    Put32(h, dataBytes);
    return h;
}

bool WavFile::Write(const std::string& path, std::span<const float> samples, int channels,
                    int sampleRate, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(error, "cannot open '" + path + "' for writing");
    auto header = Header(channels, sampleRate, static_cast<std::uint32_t>(samples.size() * 4));
    out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * 4));
    if (!out) return Fail(error, "writing '" + path + "' failed");
    return true;
}

std::optional<WavFile::Data> WavFile::Read(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot open '" + path + "'");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // The length test comes first so that the tag comparisons stay inside the buffer.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        Fail(error, "'" + path + "' is not a WAVE file");
        return std::nullopt;
    }
    Data data;
    int format = 0, bits = 0;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = Get32(chunk + 4);
        const size_t body = at + 8;
        // The loop condition ensures body is within the file, so this subtraction cannot wrap,
        // where adding size to body might on a 32-bit size_t.
        if (size > bytes.size() - body) {
            Fail(error, "'" + path + "' is cut short");
            return std::nullopt;
        }
        // The fields read here end 24 bytes into the chunk, which is its 8-byte head plus the 16
        // bytes required.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            format = Get16(chunk + 8);
            data.channels = Get16(chunk + 10);
            data.sampleRate = static_cast<int>(Get32(chunk + 12));
            bits = Get16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            const bool isFloat = format == 3 && bits == 32;
            const bool isShort = format == 1 && bits == 16;
            // The format has to be known by now: a data chunk that precedes it is refused, not
            // revisited.
            if (!haveFormat || !(isFloat || isShort) || data.channels < 1) {
                Fail(error, "'" + path + "' holds neither 16-bit nor float samples");
                return std::nullopt;
            }
            // Counts samples over all channels, not frames. A partial sample at the end is
            // dropped: 7 bytes of 16-bit data give 3.
            const size_t count = size / (isFloat ? 4 : 2);
            data.samples.resize(count);
            for (size_t i = 0; i < count; ++i) {
                const std::uint8_t* p = bytes.data() + body + i * (isFloat ? 4 : 2);
                if (isFloat) {
                    std::uint32_t raw = Get32(p);
                    std::memcpy(&data.samples[i], &raw, 4);
                } else {
                    // Maps -32768 to exactly -1, while 32767 lands just under 1.
                    data.samples[i] = static_cast<std::int16_t>(Get16(p)) / 32768.0f;
                }
            }
            return data;
        }
        // Chunks are padded to an even length and the size leaves the pad byte out: a chunk of
        // size 5 moves at on by 14. Chunks of other kinds are skipped this way too.
        at = body + size + (size & 1u);
    }
    Fail(error, "'" + path + "' has no sound data");
    return std::nullopt;
}

}  // namespace engine
