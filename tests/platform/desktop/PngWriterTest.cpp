/*
 * Checks the PNG writer from both ends: Encode for the size of its output and for refusing bad
 * input, Write for the files it leaves on disk and the errors it reports. Files are read back
 * through ReadPng and compared byte for byte with the pixels that went in.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "PngReader.h"
#include "platform/desktop/PngWriter.h"

namespace {

using desktop::Image;
using desktop::PngWriter;

// A screenshot is mostly large even areas (sky, ground, panels): such a picture must come out
// compressed, not as its raw pixels.
TEST(PngWriter, AScreenOfEvenAreasIsWrittenCompressed) {
    Image image;
    image.width = 1280;
    image.height = 720;
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* p =
                image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
            const bool sky = y < 400;
            p[0] = sky ? 120 : 90;
            p[1] = sky ? 170 : 80;
            p[2] = sky ? 230 : 60;
            p[3] = 255;
        }
    const std::vector<std::uint8_t> png = PngWriter::Encode(image);
    ASSERT_FALSE(png.empty());
    // The raw pixels take 1280 * 720 * 4 = 3,686,400 bytes, so the limit is 73,728.
    EXPECT_LT(png.size(), image.rgba.size() / 50) << png.size() << " bytes";
}

// Pixels that do not fill the picture's size are refused, not read past their end.
TEST(PngWriter, APictureShortOfItsPixelsIsRefusedWithItsSize) {
    Image image;
    image.width = 4;
    image.height = 4;
    // Three rows of four pixels, 48 bytes where a 4x4 picture needs 64.
    image.rgba.assign(4 * 3 * 4, 200);
    EXPECT_TRUE(PngWriter::Encode(image).empty());
    std::string error;
    EXPECT_FALSE(PngWriter::Write(::testing::TempDir() + "short.png", image, error));
    EXPECT_NE(error.find("4x4"), std::string::npos) << error;
}

TEST(PngWriter, PicturesOfEverySizeReadBackPixelForPixel) {
    // 1x1; one row; a picture of varied pixels over 64 KiB.
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 1}, {300, 80}};
    for (auto [w, h] : sizes) {
        Image image;
        image.width = w;
        image.height = h;
        // The channels wrap at 256 at different rates, so a shifted or swapped byte shows up. The
        // largest size makes 300 * 80 * 4 = 96,000 bytes, which is what takes it past 64 KiB.
        for (int i = 0; i < w * h; ++i)
            image.rgba.insert(image.rgba.end(),
                              {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7),
                               static_cast<std::uint8_t>(i / 3), 255});
        // The process id keeps test runs going on at the same time out of each other's files, and
        // the width differs for each size.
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
    // A picture with no pixels is refused even where the folder can be written.
    EXPECT_FALSE(PngWriter::Write(::testing::TempDir() + "empty.png", Image{}, error));
}

}  // namespace
