#pragma once

#include <string>

#include "platform/desktop/Image.h"

namespace desktop_testing {

// Reads back the PNG files the game writes, as 8-bit RGBA, with a decoder of its own (not the
// writer's), so a round trip checks the file and not the writer against itself. A file that
// is no PNG, or that cannot be decoded, is reported as an error.
bool ReadPng(const std::string& path, desktop::Image& image, std::string& error);

}  // namespace desktop_testing
