#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/engine/render/SurfacePainter.h"

namespace {

using engine::SurfacePainter;
using engine::SurfacePattern;
using engine::SurfacePixels;

constexpr int kSize = SurfacePainter::kSize;

const std::uint8_t* At(const SurfacePixels& p, int x, int y) {
    return &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.size) +
                    static_cast<std::size_t>(x)) *
                   4];
}

float Brightness(const std::uint8_t* px) {
    return (static_cast<float>(px[0]) + px[1] + px[2]) / (3.0f * 255.0f);
}

// Mean difference between neighbouring columns (or rows), over the whole image: the jump
// across the texture's own edge must be no larger than inside it, or the repeat shows a seam.
float MeanStep(const SurfacePixels& p, bool across, int from, int to) {
    float sum = 0.0f;
    for (int i = 0; i < p.size; ++i) {
        const std::uint8_t* a = across ? At(p, from, i) : At(p, i, from);
        const std::uint8_t* b = across ? At(p, to, i) : At(p, i, to);
        sum += std::abs(Brightness(a) - Brightness(b));
    }
    return sum / static_cast<float>(p.size);
}

const SurfacePattern kPatterns[] = {
    SurfacePattern::Brick,   SurfacePattern::Plaster,    SurfacePattern::Concrete,
    SurfacePattern::Asphalt, SurfacePattern::Corrugated, SurfacePattern::Rust,
    SurfacePattern::Glass,   SurfacePattern::Wood,       SurfacePattern::Sand,
    SurfacePattern::Foliage,
};

TEST(SurfacePainter, EveryPatternHasDetailAndRepeatsWithoutASeam) {
    for (SurfacePattern pattern : kPatterns) {
        const SurfacePixels p = SurfacePainter::Paint(pattern, 1, kSize);
        ASSERT_EQ(p.rgba.size(), static_cast<std::size_t>(kSize * kSize * 4));
        float mean = 0.0f, square = 0.0f;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float b = Brightness(At(p, x, y));
                mean += b;
                square += b * b;
            }
        mean /= kSize * kSize;
        const float spread = std::sqrt(std::max(square / (kSize * kSize) - mean * mean, 0.0f));
        const auto name = engine::SurfacePatternName(pattern);
        // Not flat, and not so dark or bright that the map's colour is lost under it.
        EXPECT_GT(spread, 0.03f) << name;
        EXPECT_GT(mean, 0.35f) << name;
        EXPECT_LT(mean, 1.0f) << name;
        // Across the edge (last column to first) no worse than the steps inside, with slack
        // for a pattern's own lines landing there.
        const float inside = (MeanStep(p, true, 10, 11) + MeanStep(p, true, 30, 31) +
                              MeanStep(p, false, 10, 11) + MeanStep(p, false, 30, 31)) /
                             4.0f;
        EXPECT_LT(MeanStep(p, true, kSize - 1, 0), inside * 2.5f + 0.02f) << name;
        EXPECT_LT(MeanStep(p, false, kSize - 1, 0), inside * 2.5f + 0.02f) << name;
    }
}

TEST(SurfacePainter, TheSameSeedPaintsTheSamePixelsAnotherSeedOthers) {
    for (SurfacePattern pattern : kPatterns) {
        const auto name = engine::SurfacePatternName(pattern);
        EXPECT_EQ(SurfacePainter::Paint(pattern, 7, kSize).rgba,
                  SurfacePainter::Paint(pattern, 7, kSize).rgba)
            << name;
        EXPECT_NE(SurfacePainter::Paint(pattern, 7, kSize).rgba,
                  SurfacePainter::Paint(pattern, 8, kSize).rgba)
            << name;
    }
}

// Alpha marks where the material's own colour shows: all of a plaster wall, the bricks of a
// brick wall but not their mortar, the panes of a window but not its frame.
TEST(SurfacePainter, AlphaKeepsJointsAndFramesInTheirOwnColour) {
    struct Case {
        SurfacePattern pattern;
        bool hasUntinted;
    };
    const Case cases[] = {
        {SurfacePattern::Brick, true},     {SurfacePattern::Glass, true},
        {SurfacePattern::Wood, true},      {SurfacePattern::Plaster, false},
        {SurfacePattern::Concrete, false}, {SurfacePattern::Sand, false},
    };
    for (const Case& c : cases) {
        const SurfacePixels p = SurfacePainter::Paint(c.pattern, 1, kSize);
        int untinted = 0, tinted = 0;
        for (std::size_t i = 3; i < p.rgba.size(); i += 4) {
            untinted += p.rgba[i] < 32;
            tinted += p.rgba[i] > 224;
        }
        const auto name = engine::SurfacePatternName(c.pattern);
        EXPECT_GT(tinted, kSize * kSize / 2) << name;
        if (c.hasUntinted)
            EXPECT_GT(untinted, kSize * kSize / 50) << name;
        else
            EXPECT_EQ(untinted, 0) << name;
    }
}

TEST(SurfacePainter, NamesReadBackAndUnknownNamesAreNone) {
    for (int i = 0; i < engine::kSurfacePatternCount; ++i) {
        const auto pattern = static_cast<SurfacePattern>(i);
        EXPECT_EQ(engine::SurfacePatternNamed(engine::SurfacePatternName(pattern)), pattern);
    }
    EXPECT_FALSE(engine::SurfacePatternNamed("Brick").has_value());
    EXPECT_FALSE(engine::SurfacePatternNamed("").has_value());
}

}  // namespace
