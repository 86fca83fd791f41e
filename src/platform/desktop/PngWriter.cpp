/*
 * Encodes a picture as PNG in memory and saves the bytes to a file. Write relies on Encode, whose
 * empty result is the one sign of failure, and turns each failure it detects into a message for
 * the caller.
 */
#include "platform/desktop/PngWriter.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace desktop {

namespace {

// The encoder's output callback: context is the vector passed to stb, and each chunk goes on its
// end.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> PngWriter::Encode(const Image& image) {
    std::vector<std::uint8_t> png;
    const int rowBytes = image.width * 4;
    // A picture whose pixels do not fill its size would be read past its end.
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(rowBytes) *
                                                  static_cast<std::size_t>(image.height))
        return png;
    // Zero means stb failed; clearing drops whatever Append had gathered, so callers never get
    // part of a file.
    if (stbi_write_png_to_func(&Append, &png, image.width, image.height, 4, image.rgba.data(),
                               rowBytes) == 0)
        png.clear();
    return png;
}

bool PngWriter::Write(const std::string& path, const Image& image, std::string& error) {
    if (image.empty()) {
        error = "no picture to write to " + path;
        return false;
    }
    // Encoding comes before the file is opened, because opening truncates: a picture that cannot
    // be encoded leaves an existing file as it was.
    std::vector<std::uint8_t> bytes = Encode(image);
    if (bytes.empty()) {
        error = "cannot encode the " + std::to_string(image.width) + "x" +
                std::to_string(image.height) + " picture for " + path + ": it holds " +
                std::to_string(image.rgba.size()) + " bytes of pixels";
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace desktop
