/*
 * Translates controls to text names and back through one shared table, so the two directions
 * always agree.
 */
#include "platform/desktop/InputSink.h"

#include <array>

namespace desktop {

namespace {
// Indexed by Control's value, so the names must keep the enum's order.
constexpr std::array<std::string_view, kControlCount> kNames = {
    "fire", "zoom", "reload", "crouch", "sprint", "grenade", "switch", "pause"};
}

std::string_view ControlName(Control control) {
    return kNames[static_cast<std::size_t>(control)];
}

std::optional<Control> ControlFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Control>(i);
    return std::nullopt;
}

}  // namespace desktop
