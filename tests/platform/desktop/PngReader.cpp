#include "PngReader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/desktop/PngWriter.h"

namespace desktop_testing {

namespace {

std::uint32_t BigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

}  // namespace

bool ReadPng(const std::string& path, desktop::Image& image, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) {
        error = "not a PNG";
        return false;
    }
    std::vector<std::uint8_t> zlib;
    std::size_t at = 8;
    bool ended = false;
    while (!ended) {
        if (at + 12 > bytes.size()) {
            error = "truncated chunk";
            return false;
        }
        std::uint32_t length = BigEndian(&bytes[at]);
        if (at + 12 + length > bytes.size()) {
            error = "truncated chunk";
            return false;
        }
        std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        const std::uint8_t* data = &bytes[at + 8];
        if (desktop::PngWriter::Crc32(&bytes[at + 4], length + 4) != BigEndian(data + length)) {
            error = "bad CRC in " + type;
            return false;
        }
        if (type == "IHDR") {
            image.width = static_cast<int>(BigEndian(data));
            image.height = static_cast<int>(BigEndian(data + 4));
            if (data[8] != 8 || data[9] != 6 || data[12] != 0) {
                error = "not 8-bit RGBA without interlace";
                return false;
            }
        } else if (type == "IDAT") {
            zlib.insert(zlib.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }

    std::vector<std::uint8_t> raw;
    std::size_t z = 2;
    for (bool last = false; !last;) {
        if (z + 5 > zlib.size() || (zlib[z] & 0x06) != 0) {
            error = "not a stored deflate block";
            return false;
        }
        last = (zlib[z] & 1) != 0;
        std::size_t len = zlib[z + 1] | (zlib[z + 2] << 8);
        std::size_t nlen = zlib[z + 3] | (zlib[z + 4] << 8);
        if ((len ^ 0xffff) != nlen || z + 5 + len > zlib.size()) {
            error = "bad stored block length";
            return false;
        }
        raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(z + 5),
                   zlib.begin() + static_cast<std::ptrdiff_t>(z + 5 + len));
        z += 5 + len;
    }
    if (z + 4 > zlib.size() ||
        BigEndian(&zlib[z]) != desktop::PngWriter::Adler32(raw.data(), raw.size())) {
        error = "bad Adler-32";
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    if (raw.size() != (row + 1) * static_cast<std::size_t>(image.height)) {
        error = "wrong amount of image data";
        return false;
    }
    image.rgba.clear();
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* line = raw.data() + static_cast<std::size_t>(y) * (row + 1);
        if (line[0] != 0) {
            error = "a filtered scanline";
            return false;
        }
        image.rgba.insert(image.rgba.end(), line + 1, line + 1 + row);
    }
    return true;
}

}  // namespace desktop_testing
