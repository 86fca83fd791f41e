#pragma once

#include <cstdint>
#include <vector>

namespace desktop {

// An 8-bit RGBA picture, top row first: what a screenshot reads back from the frame.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* At(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)) *
                                 4;
    }
};

}  // namespace desktop
