/*
 * Holds a clamped-size RGBA byte grid and converts between its bytes and float colours. Reads pass
 * through Wrap, so they accept coordinates outside the texture, while SetPixel refuses them.
 * Painting leaves the version alone until Apply is called.
 */
#include "platform/engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::uint8_t ToByte(float c) {
    // A NaN would pass through the clamp and make the rounding meaningless, so non-finite channels
    // become 0.
    if (!std::isfinite(c)) return 0;
    return static_cast<std::uint8_t>(std::lround(math::Clamp01(c) * 255.0f));
}
}  // namespace

Texture2D::Texture2D(int width, int height, const Vec4& fill)
    : width_(std::clamp(width, 1, kMaxSize)), height_(std::clamp(height, 1, kMaxSize)) {
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    Fill(fill);
}

int Texture2D::Wrap(int v, int size) const {
    if (wrapMode == TextureWrapMode::Clamp) return std::clamp(v, 0, size - 1);
    int r = v % size;
    // The remainder of a negative number is negative: for size 4, -1 gives -1 and becomes 3.
    return r < 0 ? r + size : r;
}

Vec4 Texture2D::GetPixel(int x, int y) const {
    const size_t at = (static_cast<size_t>(Wrap(y, height_)) * width_ + Wrap(x, width_)) * 4;
    return Vec4{pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]} / 255.0f;
}

Vec4 Texture2D::GetPixelBilinear(float u, float v) const {
    if (!std::isfinite(u) || !std::isfinite(v)) return GetPixel(0, 0);
    // Pixel centres lie at half steps, hence the 0.5: with width 4, u = 0.125 gives x = 0, exactly
    // column 0.
    const float x = u * width_ - 0.5f, y = v * height_ - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const Vec4 bottom = glm::mix(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
    const Vec4 top = glm::mix(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
    return glm::mix(bottom, top, fy);
}

bool Texture2D::SetPixel(int x, int y, const Vec4& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    const size_t at = (static_cast<size_t>(y) * width_ + x) * 4;
    for (int i = 0; i < 4; ++i)
        pixels_[at + i] = ToByte(c[i]);
    return true;
}

void Texture2D::Fill(const Vec4& c) {
    for (size_t at = 0; at < pixels_.size(); at += 4)
        for (int i = 0; i < 4; ++i)
            pixels_[at + i] = ToByte(c[i]);
}

}  // namespace engine
