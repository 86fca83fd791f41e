#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/render/Texture2D.h"

namespace engine {

// The colours of one model gathered into a small texture, a square cell a colour, so that a
// model of many coloured parts is one mesh drawn with one material: each part's vertices take
// the texture coordinate of its colour's cell. Cells are several pixels wide and sampled at
// their middle, so neither filtering nor the smaller levels of a mip chain bleed one part's
// colour into the next until the model is a few pixels on screen.
class ColorPalette {
public:
    static constexpr int kCellPixels = 4;
    static constexpr int kCellsPerRow = 8;
    static constexpr int kMaxColors = 64;

    // The texture coordinate of a colour's cell, adding the colour when it is new. Past
    // kMaxColors the nearest colour already held stands in.
    Vec2 Cell(const Vec4& color);
    int size() const { return static_cast<int>(colors_.size()); }
    const std::vector<Vec4>& colors() const { return colors_; }
    // The palette as a texture: nearest-pixel sampling, clamped at the edges.
    std::shared_ptr<Texture2D> MakeTexture(const std::string& name) const;

private:
    Vec2 CellUv(int index) const;
    int rows() const { return (kMaxColors + kCellsPerRow - 1) / kCellsPerRow; }
    std::vector<Vec4> colors_;
};

}  // namespace engine
