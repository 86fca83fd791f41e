/*
 * Handles a store's files as raw bytes, so a test can copy one whole, change it and put it back,
 * or look at a sibling file.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

// Whole-file reads and writes, for tests that look at or damage a store's files.
using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Extends the file name itself, where operator/ would start a new path component: "a.db" with "-x"
// gives "a.db-x".
inline std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
    return path.string() + suffix;
}

inline std::uintmax_t SizeOf(const std::filesystem::path& path) {
    // With an error code the call does not throw, and a missing file counts as 0 bytes.
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace testing_support
