#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace data {

// A named colour of the menu's palette, as screen files use it: "colour": "accent" for a
// plain colour, "style": "accent" for a button's whole look (its colour, the colour of its
// caption and whether it stands raised off the background).
struct PaletteEntry {
    std::string_view name;
    engine::Vec4 colour;
    engine::Vec4 text;
    bool raised;
};

// The entry of that name, or nullptr.
const PaletteEntry* FindPaletteEntry(std::string_view name);
// Every name, comma-separated, for messages.
std::string PaletteNames();

}  // namespace data
