#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/Image.h"

namespace desktop {

// Writes 8-bit RGBA PNG files. The picture goes out uncompressed inside the zlib stream
// (stored deflate blocks), which every PNG reader accepts; screenshots are for tests and bug
// reports, where a simple, dependable writer matters more than file size.
class PngWriter {
public:
    static std::vector<std::uint8_t> Encode(const Image& image);
    // False with the reason in error when the file cannot be written.
    static bool Write(const std::string& path, const Image& image, std::string& error);

    static std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
    static std::uint32_t Adler32(const std::uint8_t* data, std::size_t size,
                                 std::uint32_t adler = 1);
};

}  // namespace desktop
