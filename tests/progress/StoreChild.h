#pragma once

#include <string>
#include <string_view>

// What the store child and the tests that drive it agree on. Each frame the child's writer
// changes every key below in one go, so a store holding frame n must hold all of them for n.
namespace store_child {

inline constexpr std::string_view kFrame = "test.frame";
inline constexpr int kSlots = 16;
inline std::string Slot(int i) {
    return "test.slot" + std::to_string(i);
}
inline float HealthAt(int frame) {
    return static_cast<float>(frame) * 0.37f;
}
inline std::string DateAt(int frame) {
    return "frame " + std::to_string(frame) + " \xE2\x9C\x93";
}
inline constexpr int kReward = 150;
// A scene load (and so a checkpoint) every this many frames.
inline constexpr int kFramesPerScene = 50;
// In fold mode: no scene loads, and a WAL this short, so that it is folded back in the
// background every few frames.
inline constexpr int kFoldFrameLimit = 8;

}  // namespace store_child
