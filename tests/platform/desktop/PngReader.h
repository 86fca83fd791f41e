#pragma once

#include <string>

#include "platform/desktop/Image.h"

namespace desktop_testing {

// Reads back the PNG files the game writes: 8-bit RGBA, no interlace, the image data in
// stored (uncompressed) deflate blocks, every scanline unfiltered. Anything else, and any
// checksum that does not match, is reported as an error rather than guessed at.
bool ReadPng(const std::string& path, desktop::Image& image, std::string& error);

}  // namespace desktop_testing
