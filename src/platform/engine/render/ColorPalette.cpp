/*
 * Gives each colour a texture coordinate and paints the cells those coordinates point into. CellUv
 * and MakeTexture share one layout, column by remainder and row by quotient, so the two must
 * change together. A texture holds the colours present when it was made; later ones need a new
 * texture.
 */
#include "platform/engine/render/ColorPalette.h"

#include <limits>

namespace engine {

// Index 10 is column 2, row 1, so its middle is (2.5 / 8, 1.5 / 8) = (0.3125, 0.1875). rows() is
// fixed at 8, so coordinates already handed out stay right as colours are added.
Vec2 ColorPalette::CellUv(int index) const {
    const int column = index % kCellsPerRow, row = index / kCellsPerRow;
    return Vec2{(float(column) + 0.5f) / float(kCellsPerRow), (float(row) + 0.5f) / float(rows())};
}

Vec2 ColorPalette::Cell(const Vec4& color) {
    int nearest = -1;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < size(); ++i) {
        const Vec4 d = colors_[static_cast<size_t>(i)] - color;
        const float distance = glm::dot(d, d);
        if (distance == 0.0f) return CellUv(i);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    if (size() >= kMaxColors) return CellUv(nearest);
    colors_.push_back(color);
    return CellUv(size() - 1);
}

std::shared_ptr<Texture2D> ColorPalette::MakeTexture(const std::string& name) const {
    auto texture =
        std::make_shared<Texture2D>(kCellsPerRow * kCellPixels, rows() * kCellPixels, Vec4{1.0f});
    texture->name = name;
    texture->filterMode = FilterMode::Point;
    texture->wrapMode = TextureWrapMode::Clamp;
    for (int i = 0; i < size(); ++i) {
        const int x0 = (i % kCellsPerRow) * kCellPixels, y0 = (i / kCellsPerRow) * kCellPixels;
        for (int y = 0; y < kCellPixels; ++y)
            for (int x = 0; x < kCellPixels; ++x)
                texture->SetPixel(x0 + x, y0 + y, colors_[static_cast<size_t>(i)]);
    }
    texture->Apply();
    return texture;
}

}  // namespace engine
