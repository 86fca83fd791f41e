#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    SurfacePattern::Foliage, SurfacePattern::Hull,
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

// Rust reads as iron oxide (orange to brown, never blood's crimson or a black blotch), and a
// worn sheet keeps most of its paint: painted steel mostly, container metal nearly all.
TEST(SurfacePainter, RustIsOrangeBrownAndPaintedSteelKeepsItsPaint) {
    struct Case {
        SurfacePattern pattern;
        float minPainted;  // share of the texels in the paint's colour
        float maxRust;     // share of bare rust
    };
    const Case cases[] = {
        {SurfacePattern::Rust, 0.8f, 0.15f},
        {SurfacePattern::Corrugated, 0.95f, 0.03f},
        {SurfacePattern::Hull, 0.9f, 0.03f},
    };
    for (const Case& c : cases) {
        const auto name = engine::SurfacePatternName(c.pattern);
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            const SurfacePixels p = SurfacePainter::Paint(c.pattern, seed, kSize);
            int painted = 0, rust = 0;
            float r = 0.0f, g = 0.0f, b = 0.0f;
            for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
                painted += p.rgba[i + 3] > 192;
                if (p.rgba[i + 3] >= 96) continue;
                ++rust;
                r += p.rgba[i];
                g += p.rgba[i + 1];
                b += p.rgba[i + 2];
                // Every rust texel is warm: red over green over blue.
                EXPECT_GE(p.rgba[i], p.rgba[i + 1]) << name;
                EXPECT_GE(p.rgba[i + 1], p.rgba[i + 2]) << name;
            }
            const float texels = static_cast<float>(kSize * kSize);
            EXPECT_GT(painted / texels, c.minPainted) << name << " seed " << seed;
            EXPECT_LT(rust / texels, c.maxRust) << name << " seed " << seed;
            ASSERT_GT(rust, 50) << name << " shows no rust at all";
            // On the whole orange-brown: green well up towards red (crimson has none), and
            // light enough not to read as a dark stain.
            EXPECT_GT(g / r, 0.45f) << name;
            EXPECT_GT((r + g + b) / (3.0f * 255.0f * rust), 0.2f) << name;
            std::printf("[ rust ] %s seed %u: %.1f %% painted, %.1f %% rust, g/r %.2f\n",
                        std::string(name).c_str(), seed, 100.0f * painted / texels,
                        100.0f * rust / texels, g / r);
        }
    }
}
