#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

// An RGBA texture the game can read and paint pixel by pixel. Pixels are 8 bits a channel,
// row 0 at the bottom as the renderer uploads them. Changes reach the screen on Apply, which
// bumps the version the renderer compares before uploading again.
class Texture2D {
public:
    static constexpr int kMaxSize = 4096;

    // Sizes are kept to 1..kMaxSize.
    Texture2D(int width, int height, const Vec4& fill = Vec4{1.0f});

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }
    // A pixel by column and row; coordinates outside wrap or clamp by the wrap mode.
    Vec4 GetPixel(int x, int y) const;
    // Blended from the four nearest pixels at texture coordinates u, v.
    Vec4 GetPixelBilinear(float u, float v) const;
    // Writes a pixel, each channel clamped to 0..1; false for a pixel outside the texture.
    bool SetPixel(int x, int y, const Vec4& color);
    void Fill(const Vec4& color);
    // Marks the pixels as changed for the renderer.
    void Apply() { ++version_; }
    std::uint32_t version() const { return version_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

private:
    int Wrap(int v, int size) const;

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t version_ = 1;
};

}  // namespace engine
