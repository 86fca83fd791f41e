#pragma once

#include <cstdint>

#include "platform/engine/Math.h"

namespace engine {

// The world's seeded generator (PCG32). Every random choice in the game goes through it, so one
// seed and one input stream replay the same run on any machine: the ranges are mapped here,
// not by the standard library's distributions, whose results differ between implementations.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint32_t NextU32();
    // An integer from [min, max); min when max <= min.
    int Range(int min, int max);
    // A float from [min, max], both ends included.
    float Range(float min, float max);
    // A float from [0, 1], both ends included.
    float Value();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();
    Vec2 InsideUnitCircle();

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

}  // namespace engine
