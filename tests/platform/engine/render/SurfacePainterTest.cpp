#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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
    SurfacePattern::Foliage, SurfacePattern::Hull,       SurfacePattern::Deck,
    SurfacePattern::Shutter, SurfacePattern::Grass,      SurfacePattern::Dirt,
    SurfacePattern::Sandbag,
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
        {SurfacePattern::Rust, 0.8f, 0.15f},     {SurfacePattern::Corrugated, 0.95f, 0.03f},
        {SurfacePattern::Hull, 0.9f, 0.03f},     {SurfacePattern::Deck, 0.9f, 0.03f},
        {SurfacePattern::Shutter, 0.95f, 0.02f},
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

namespace {

// Mean brightness of each row (along u) and of each column (along v) of a painted pattern.
struct Profiles {
    std::vector<float> rows, columns;
};

Profiles ProfilesOf(const SurfacePixels& p) {
    Profiles out{std::vector<float>(static_cast<std::size_t>(p.size), 0.0f),
                 std::vector<float>(static_cast<std::size_t>(p.size), 0.0f)};
    for (int y = 0; y < p.size; ++y)
        for (int x = 0; x < p.size; ++x) {
            const float b = Brightness(At(p, x, y)) / static_cast<float>(p.size);
            out.rows[static_cast<std::size_t>(y)] += b;
            out.columns[static_cast<std::size_t>(x)] += b;
        }
    return out;
}

float Spread(const std::vector<float>& values) {
    float mean = 0.0f, square = 0.0f;
    for (float v : values) {
        mean += v;
        square += v * v;
    }
    mean /= static_cast<float>(values.size());
    return std::sqrt(std::max(square / static_cast<float>(values.size()) - mean * mean, 0.0f));
}

}  // namespace

// A ship's deck seen from above: plates whose welds show as darker lines, a lane along the
// deck where boots have worn the paint lighter and greyer, and what rust there is clinging to
// the welds rather than lying about the middle of a plate.
TEST(SurfacePainter, ADeckReadsAsWeldedPlatesWithAWalkedLaneAndRustOnlyAtTheWelds) {
    constexpr int kRowsOfPlates = 4;
    constexpr int kPlateRows = kSize / kRowsOfPlates;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const SurfacePixels p = SurfacePainter::Paint(SurfacePattern::Deck, seed, kSize);
        const Profiles profile = ProfilesOf(p);
        // The welds between rows of plates: the texel rows at each boundary against the rows
        // a quarter of a plate in, away from the lane.
        float welds = 0.0f, plates = 0.0f;
        for (int k = 0; k < kRowsOfPlates; ++k) {
            if (k == 1) continue;  // the lane's row
            welds += profile.rows[static_cast<std::size_t>(k * kPlateRows)];
            plates += profile.rows[static_cast<std::size_t>(k * kPlateRows + kPlateRows / 4)];
        }
        EXPECT_LT(welds, plates * 0.95f) << "the welds between the rows do not show";

        // Lane against the rest, over whole rows, in brightness and in how much paint colour
        // shows.
        auto bandOf = [&](int from, int to) {
            float light = 0.0f, tint = 0.0f;
            for (int y = from; y < to; ++y)
                for (int x = 0; x < kSize; ++x) {
                    light += Brightness(At(p, x, y));
                    tint += At(p, x, y)[3] / 255.0f;
                }
            const float n = static_cast<float>((to - from) * kSize);
            return std::pair{light / n, tint / n};
        };
        const auto lane = bandOf(kPlateRows + kPlateRows / 4, kPlateRows + 3 * kPlateRows / 4);
        const auto other =
            bandOf(3 * kPlateRows + kPlateRows / 4, 3 * kPlateRows + 3 * kPlateRows / 4);
        EXPECT_GT(lane.first, other.first + 0.01f) << "no walked lane";
        EXPECT_LT(lane.second, other.second - 0.02f) << "the walked paint is not worn";

        // Rust (stained or bare) lies within a few centimetres of a weld: the deck's repeat
        // is 6 m, so 8 texels are about 19 cm.
        int rusty = 0, nearWeld = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const std::uint8_t* px = At(p, x, y);
                const bool warm = px[0] > px[2] + 20 && px[3] < 200;
                if (!warm) continue;
                ++rusty;
                const int row = y % kPlateRows;
                const int shift = (y / kPlateRows) % 2 == 1 ? kSize / 4 : 0;
                const int column = (x + shift) % (kSize / 2);
                const int toWeld =
                    std::min(std::min(row, kPlateRows - row), std::min(column, kSize / 2 - column));
                nearWeld += toWeld <= 8;
            }
        ASSERT_GT(rusty, 20) << "no rust at all";
        EXPECT_GT(nearWeld, rusty * 9 / 10) << rusty << " rusty texels";
        std::printf(
            "[ deck ] seed %u: welds %.3f against plates %.3f, lane %.3f/%.2f against "
            "%.3f/%.2f, rust %d (%d at the welds)\n",
            seed, welds / 3.0f, plates / 3.0f, lane.first, lane.second, other.first, other.second,
            rusty, nearWeld);
    }
}

// A roller door is ribbed across: the brightness changes from one slat's row to the next far
// more than from one column to the next, every slat shows a dark joint, and the slats keep
// one pitch all the way up the door.
TEST(SurfacePainter, AShutterIsRibbedAcrossWithADarkJointUnderEverySlat) {
    constexpr int kSlats = 32;
    constexpr int kPitch = kSize / kSlats;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const SurfacePixels p = SurfacePainter::Paint(SurfacePattern::Shutter, seed, kSize);
        const Profiles profile = ProfilesOf(p);
        const float across = Spread(profile.rows), along = Spread(profile.columns);
        EXPECT_GT(across, along * 3.0f) << "ribs do not run across the door";
        int darkJoints = 0;
        for (int s = 0; s < kSlats; ++s) {
            float darkest = 1.0f, brightest = 0.0f;
            for (int k = 0; k < kPitch; ++k) {
                const float b = profile.rows[static_cast<std::size_t>(s * kPitch + k)];
                darkest = std::min(darkest, b);
                brightest = std::max(brightest, b);
            }
            darkJoints += darkest < brightest * 0.8f;
        }
        EXPECT_EQ(darkJoints, kSlats);
        // The same pitch throughout: a row matches the row one slat up better than the row
        // half a slat up.
        float samePhase = 0.0f, halfPhase = 0.0f;
        for (int y = 0; y < kSize; ++y) {
            const float b = profile.rows[static_cast<std::size_t>(y)];
            samePhase += std::abs(b - profile.rows[static_cast<std::size_t>((y + kPitch) % kSize)]);
            halfPhase +=
                std::abs(b - profile.rows[static_cast<std::size_t>((y + kPitch / 2) % kSize)]);
        }
        EXPECT_LT(samePhase, halfPhase * 0.5f);
        std::printf("[ shutter ] seed %u: rows spread %.3f, columns %.3f\n", seed, across, along);
    }
}

// Grass is a mat of fine blades: most of its light and dark changes from one texel to the
// next, its tufts and patches are only a shade apart, nothing in it is near black (dark
// blotches on green read as camouflage), and what is not green is the odd speck of earth.
TEST(SurfacePainter, GrassIsFineBladesWithoutDarkBlotches) {
    constexpr int kBlock = 16;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const SurfacePixels p = SurfacePainter::Paint(SurfacePattern::Grass, seed, kSize);
        float lightest = 0.0f, darkest = 1.0f;
        int nearBlack = 0, earth = 0;
        std::vector<float> blocks;
        float fineStep = 0.0f;
        for (int by = 0; by < kSize; by += kBlock)
            for (int bx = 0; bx < kSize; bx += kBlock) {
                float sum = 0.0f;
                for (int y = by; y < by + kBlock; ++y)
                    for (int x = bx; x < bx + kBlock; ++x) {
                        const float b = Brightness(At(p, x, y));
                        sum += b;
                        nearBlack += b < 0.4f;
                        earth += At(p, x, y)[3] < 128;
                        fineStep += std::abs(b - Brightness(At(p, (x + 1) % kSize, y)));
                    }
                const float mean = sum / (kBlock * kBlock);
                blocks.push_back(mean);
                lightest = std::max(lightest, mean);
                darkest = std::min(darkest, mean);
            }
        const float texels = static_cast<float>(kSize * kSize);
        fineStep /= texels;
        // Blotches: how far apart the patches half a metre across are, against the blades.
        EXPECT_LT(Spread(blocks), fineStep * 0.6f) << "patches outweigh the blades";
        EXPECT_GT(darkest, lightest * 0.75f) << "a dark blotch";
        EXPECT_LT(nearBlack / texels, 0.01f);
        EXPECT_GT(earth, 0) << "no bare earth at all";
        EXPECT_LT(earth / texels, 0.02f);
        std::printf(
            "[ grass ] seed %u: blades %.3f, patches %.3f (%.2f..%.2f), near black %.2f "
            "%%, earth %.2f %%\n",
            seed, fineStep, Spread(blocks), darkest, lightest, 100.0f * nearBlack / texels,
            100.0f * earth / texels);
    }
}

// The shaded clumps the foliage pattern paints for a tree's crown are what a meadow must not
// look like: the same measure that passes grass finds them.
TEST(SurfacePainter, TheGrassMeasureTellsATreeCrownFromAMeadow) {
    const SurfacePixels p = SurfacePainter::Paint(SurfacePattern::Foliage, 1, kSize);
    int nearBlack = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            nearBlack += Brightness(At(p, x, y)) < 0.4f;
    EXPECT_GT(nearBlack, kSize * kSize / 100);
}

// Trodden earth has no grain of its own: unlike wind-rippled sand, its light and dark run no
// more along one way than the other; it keeps the map's earth colour but for a few stones.
TEST(SurfacePainter, DirtIsTroddenEarthWithoutTheRipplesOfSand) {
    struct Case {
        SurfacePattern pattern;
        bool rippled;
    };
    const Case cases[] = {{SurfacePattern::Dirt, false}, {SurfacePattern::Sand, true}};
    for (const Case& c : cases) {
        const auto name = engine::SurfacePatternName(c.pattern);
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            const SurfacePixels p = SurfacePainter::Paint(c.pattern, seed, kSize);
            const Profiles profile = ProfilesOf(p);
            const float rows = Spread(profile.rows), columns = Spread(profile.columns);
            const float grain = std::max(rows, columns) / std::max(std::min(rows, columns), 1e-4f);
            if (c.rippled)
                EXPECT_GT(grain, 2.0f) << name << " seed " << seed;
            else
                EXPECT_LT(grain, 2.0f) << name << " seed " << seed;
            if (c.rippled) continue;
            int stones = 0, earth = 0;
            for (std::size_t i = 3; i < p.rgba.size(); i += 4) {
                stones += p.rgba[i] < 230;
                earth += p.rgba[i] > 250;
            }
            const float texels = static_cast<float>(kSize * kSize);
            EXPECT_GT(stones / texels, 0.002f) << "no stones, seed " << seed;
            EXPECT_LT(stones / texels, 0.05f) << "gravel, not earth, seed " << seed;
            EXPECT_GT(earth / texels, 0.9f) << seed;
            std::printf("[ dirt ] seed %u: grain %.2f, stones %.2f %%\n", seed, grain,
                        100.0f * stones / texels);
        }
    }
}

// A sandbag wall is courses of sacks: the light rises over each sack from the crease under it
// to the curve on top, so a sack's upper half is brighter than its lower half; the creases
// between courses are dark; and the sacks of one course meet over the middle of those below,
// as laid sacks do, not in one straight joint.
TEST(SurfacePainter, SandbagsAreCoursesOfSacksLitFromAboveAndLaidOverTheJoints) {
    constexpr int kCourses = 8;
    constexpr int kCourseRows = kSize / kCourses;
    // The courses' creases lie half a course off the texture's edge.
    auto row = [](int course, int r) {
        return static_cast<std::size_t>((course * kCourseRows + kCourseRows / 2 + r) % kSize);
    };
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const SurfacePixels p = SurfacePainter::Paint(SurfacePattern::Sandbag, seed, kSize);
        const Profiles profile = ProfilesOf(p);
        float upper = 0.0f, lower = 0.0f, creases = 0.0f, middles = 0.0f;
        for (int k = 0; k < kCourses; ++k) {
            for (int r = kCourseRows / 8; r < kCourseRows / 2; ++r)
                lower += profile.rows[row(k, r)];
            for (int r = kCourseRows / 2; r < kCourseRows - kCourseRows / 8; ++r)
                upper += profile.rows[row(k, r)];
            creases += profile.rows[row(k, 0)];
            middles += profile.rows[row(k, kCourseRows / 2)];
        }
        EXPECT_GT(upper, lower * 1.05f) << "not lit from above";
        EXPECT_LT(creases, middles * 0.9f) << "no creases between the courses";
        // Where two sacks of a course meet, the course above is still sack: the darkest column
        // of each course lies far from the darkest column of the course above.
        int staggered = 0;
        int previous = -1;
        for (int k = 0; k < kCourses; ++k) {
            int darkestColumn = 0;
            float darkest = 1e9f;
            for (int x = 0; x < kSize; ++x) {
                float sum = 0.0f;
                for (int r = kCourseRows / 4; r < 3 * kCourseRows / 4; ++r)
                    sum += Brightness(At(p, x, static_cast<int>(row(k, r))));
                if (sum < darkest) {
                    darkest = sum;
                    darkestColumn = x;
                }
            }
            const int joint = darkestColumn % (kSize / 2);
            if (previous >= 0) {
                const int apart = std::abs(joint - previous);
                staggered += std::min(apart, kSize / 2 - apart) > kSize / 16;
            }
            previous = joint;
        }
        EXPECT_GE(staggered, kCourses - 3);
        std::printf(
            "[ sandbag ] seed %u: upper %.3f lower %.3f, creases %.3f middles %.3f, "
            "%d of %d courses laid over the joints\n",
            seed, upper / kCourses, lower / kCourses, creases / kCourses, middles / kCourses,
            staggered, kCourses - 1);
    }
}
