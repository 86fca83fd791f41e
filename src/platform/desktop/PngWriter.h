#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/Image.h"

namespace desktop {

// Writes 8-bit RGBA PNG files, deflate-compressed by stb_image_write: a 1280x720 screenshot
// of a scene is a small fraction of its 3.6 MB of raw pixels.
class PngWriter {
public:
    // The PNG file's bytes; empty for an empty picture.
    static std::vector<std::uint8_t> Encode(const Image& image);
    // False with the reason in error when the file cannot be written.
    static bool Write(const std::string& path, const Image& image, std::string& error);
};

}  // namespace desktop
