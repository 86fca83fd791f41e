/*
 * Turns a 64-bit state into 32-bit draws and maps those onto ranges and shapes. All the helpers
 * draw from the same state, so adding, dropping or reordering a call changes every later result
 * for a given seed.
 */
#include "platform/engine/Random.h"

#include <cmath>

namespace engine {

void Random::Seed(std::uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the state to run through its full period.
    increment_ = (seed << 1u) | 1u;
    NextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Masking the left shift keeps it at 0 when rot is 0, where a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The subtraction is done in 64 bits because max - min can overflow an int.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-and-reject: unbiased for every span.
    std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span. For a span of 6 it is 4, so draws whose low half is 0 to 3 are
        // repeated.
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextU32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(m >> 32));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vec3 Random::OnUnitSphere() {
    // Equal slices of height have equal area on a sphere, so a uniform z gives evenly spread
    // points.
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * math::kPi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vec3 Random::InsideUnitSphere() {
    // Volume grows with the cube of the radius; without the cube root, points would crowd the
    // centre.
    return OnUnitSphere() * std::cbrt(Value());
}

Vec2 Random::InsideUnitCircle() {
    float a = Range(0.0f, 2.0f * math::kPi);
    // Area grows with the square of the radius, hence the square root.
    float r = std::sqrt(Value());
    return {r * std::cos(a), r * std::sin(a)};
}

}  // namespace engine
