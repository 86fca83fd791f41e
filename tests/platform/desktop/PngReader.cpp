/*
 * Loads the whole file into memory, checks the PNG signature, decodes with stb_image and copies
 * the pixels into the caller's image, which stays untouched on failure.
 */
#include "PngReader.h"

#include <stb_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace desktop_testing {

bool ReadPng(const std::string& path, desktop::Image& image, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A file that cannot be opened gives no bytes and ends here too, as do other formats that
    // stb_image could decode.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) {
        error = "not a PNG";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels, whatever number the file itself holds.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 4);
    if (pixels == nullptr) {
        error = std::string("cannot decode: ") + stbi_failure_reason();
        return false;
    }
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace desktop_testing
