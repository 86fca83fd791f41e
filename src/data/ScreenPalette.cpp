#include "data/ScreenPalette.h"

#include <array>

namespace data {

namespace {

using engine::Vec4;

constexpr Vec4 kLight{0.96f, 0.96f, 0.93f, 1.0f};
constexpr Vec4 kInk{0.07f, 0.07f, 0.08f, 1.0f};

// One palette for every screen: deep blue-grey sheets, a warm orange for what the player is
// meant to press next, and a colour per currency that its icon and counts share.
constexpr std::array<PaletteEntry, 20> kPalette{{
    {"clear", {0.0f, 0.0f, 0.0f, 0.0f}, kLight, false},
    {"shade", {0.0f, 0.0f, 0.0f, 0.62f}, kLight, false},
    {"backdrop", {0.05f, 0.07f, 0.1f, 1.0f}, kLight, false},
    {"panel", {0.08f, 0.11f, 0.15f, 1.0f}, kLight, true},
    {"sheet", {0.13f, 0.17f, 0.22f, 1.0f}, kLight, false},
    {"strip", {0.0f, 0.0f, 0.0f, 0.35f}, kLight, false},
    {"button", {0.2f, 0.26f, 0.33f, 1.0f}, kLight, true},
    {"accent", {0.97f, 0.6f, 0.1f, 1.0f}, kInk, true},
    {"good", {0.24f, 0.66f, 0.32f, 1.0f}, kLight, true},
    {"danger", {0.84f, 0.2f, 0.15f, 1.0f}, kLight, true},
    {"locked", {0.24f, 0.27f, 0.31f, 1.0f}, {0.55f, 0.58f, 0.62f, 1.0f}, true},
    {"control", {0.1f, 0.12f, 0.14f, 0.5f}, kLight, false},
    // The panel's blue-grey, seen through: readouts over the mission's view.
    {"glass", {0.08f, 0.11f, 0.15f, 0.72f}, kLight, false},
    {"text", kLight, kLight, false},
    {"dim", {0.62f, 0.67f, 0.72f, 1.0f}, kLight, false},
    {"ink", kInk, kLight, false},
    {"cash", {0.5f, 0.85f, 0.38f, 1.0f}, kInk, true},
    {"gold", {1.0f, 0.8f, 0.22f, 1.0f}, kInk, true},
    {"energy", {0.38f, 0.7f, 1.0f, 1.0f}, kInk, true},
    {"star", {1.0f, 0.78f, 0.15f, 1.0f}, kInk, false},
}};

}  // namespace

const PaletteEntry* FindPaletteEntry(std::string_view name) {
    for (const PaletteEntry& e : kPalette)
        if (e.name == name) return &e;
    return nullptr;
}

std::string PaletteNames() {
    std::string names;
    for (const PaletteEntry& e : kPalette)
        names += (names.empty() ? "" : ", ") + std::string(e.name);
    return names;
}

}  // namespace data
