#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "PngReader.h"
#include "platform/desktop/PngWriter.h"

namespace {

using desktop::Image;
using desktop::PngWriter;

TEST(PngWriter, ChecksumsMatchTheirPublishedCheckValues) {
    const std::string text = "123456789";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    EXPECT_EQ(PngWriter::Crc32(bytes, text.size()), 0xcbf43926u);
    EXPECT_EQ(PngWriter::Adler32(bytes, text.size()), 0x091e01deu);
    // Long runs of 0xff are where a missing modulo overflows Adler-32.
    std::vector<std::uint8_t> ones(100000, 0xff);
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : ones) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(PngWriter::Adler32(ones.data(), ones.size()), (b << 16) | a);
}

TEST(PngWriter, PicturesOfEverySizeReadBackPixelForPixel) {
    // 1x1; one row; a picture whose data spans several stored blocks (over 64 KiB).
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 1}, {300, 80}};
    for (auto [w, h] : sizes) {
        Image image;
        image.width = w;
        image.height = h;
        for (int i = 0; i < w * h; ++i)
            image.rgba.insert(image.rgba.end(),
                              {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7),
                               static_cast<std::uint8_t>(i / 3), 255});
        std::string path = ::testing::TempDir() + "png_" + std::to_string(getpid()) + "_" +
                           std::to_string(w) + ".png";
        std::string error;
        ASSERT_TRUE(PngWriter::Write(path, image, error)) << error;
        Image back;
        ASSERT_TRUE(desktop_testing::ReadPng(path, back, error)) << w << "x" << h << ": " << error;
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.rgba, image.rgba) << w << "x" << h;
        std::remove(path.c_str());
    }
}

TEST(PngWriter, AnUnwritablePathIsReportedNotIgnored) {
    Image image;
    image.width = image.height = 1;
    image.rgba = {1, 2, 3, 255};
    std::string error;
    EXPECT_FALSE(PngWriter::Write("/nonexistent-folder/x.png", image, error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
    EXPECT_FALSE(PngWriter::Write(::testing::TempDir() + "empty.png", Image{}, error));
}

}  // namespace
