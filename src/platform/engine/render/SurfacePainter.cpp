#include "platform/engine/render/SurfacePainter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace engine {

namespace {

// One pixel as painted: detail colour and how much of the material's colour shows.
struct Texel {
    Vec3 rgb{1.0f};
    float tint = 1.0f;
};

std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Hash(int x, int y, std::uint32_t seed) {
    const std::uint32_t h = Mix(static_cast<std::uint32_t>(x) * 0x9e3779b1U ^
                                Mix(static_cast<std::uint32_t>(y) + seed * 0x85ebca77U));
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

int Wrap(int i, int period) {
    const int r = i % period;
    return r < 0 ? r + period : r;
}

// Smooth value noise over [0, 1) x [0, 1) that repeats with the texture: its lattice has a
// whole number of cells across (periodX) and down (periodY); fewer cells one way stretch it
// into streaks or grain.
float Noise(float u, float v, int periodX, int periodY, std::uint32_t seed) {
    const float x = u * static_cast<float>(periodX), y = v * static_cast<float>(periodY);
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
    const int y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
    const float a = Hash(x0, y0, seed), b = Hash(x1, y0, seed);
    const float c = Hash(x0, y1, seed), d = Hash(x1, y1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float Noise(float u, float v, int period, std::uint32_t seed) {
    return Noise(u, v, period, period, seed);
}

// Octaves of noise from a coarse lattice down, each half as strong: 0 to 1, about 0.5.
float Fbm(float u, float v, int periodX, int periodY, int octaves, std::uint32_t seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum +=
            Noise(u, v, periodX << o, periodY << o, seed + static_cast<std::uint32_t>(o) * 101U) *
            weight;
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

float Fbm(float u, float v, int period, int octaves, std::uint32_t seed) {
    return Fbm(u, v, period, period, octaves, seed);
}

// Thin lines where the noise crosses its middle: cracks and seams.
float Crack(float u, float v, int period, std::uint32_t seed, float width) {
    const float n = Fbm(u, v, period, 3, seed);
    return 1.0f - math::Clamp01(std::abs(n - 0.5f) / width);
}

float Smooth(float edge0, float edge1, float x) {
    const float t = math::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Distance in texture units to the nearest edge of a cell of a grid with cells w x h.
float EdgeDistance(float u, float v, float w, float h) {
    const float du = std::fmod(u, w), dv = std::fmod(v, h);
    return std::min(std::min(du, w - du), std::min(dv, h - dv));
}

Texel Brick(float u, float v, std::uint32_t seed) {
    // 32 courses of 8 bricks a repeat, every other course shifted by half a brick. Counts that
    // divide the texture's size keep the smaller copies free of moire: each halving averages
    // whole courses.
    constexpr int kCourses = 32, kBricks = 8;
    const float course = v * kCourses;
    const int row = static_cast<int>(course);
    const float shifted = u * kBricks + (row % 2 == 1 ? 0.5f : 0.0f);
    const int column = static_cast<int>(std::floor(shifted)) % kBricks;
    const float fu = shifted - std::floor(shifted), fv = course - static_cast<float>(row);
    // Mortar about 1 cm wide on a 30 x 7.5 cm brick.
    const float edge = std::min(std::min(fu, 1.0f - fu) * 3.0f, std::min(fv, 1.0f - fv));
    const float mortar = 1.0f - Smooth(0.07f, 0.14f, edge);
    const float shade = 0.78f + 0.34f * Hash(column, row, seed);
    const float grain = 0.85f + 0.3f * Fbm(u, v, 32, 3, seed + 7);
    const float burnt = Hash(column + 31, row, seed) > 0.9f ? 0.7f : 1.0f;
    Texel t;
    const Vec3 brick = Vec3{shade * grain * burnt} *
                       Vec3{1.0f, 0.97f + 0.06f * Hash(column, row, seed + 3), 0.95f};
    const Vec3 joint = Vec3{0.66f, 0.64f, 0.6f} * (0.8f + 0.35f * Noise(u, v, 64, seed + 11));
    t.rgb = glm::mix(brick * (1.0f - 0.25f * Smooth(0.14f, 0.3f, 0.3f - edge)), joint, mortar);
    t.tint = 1.0f - mortar;
    return t;
}

Texel Plaster(float u, float v, std::uint32_t seed) {
    const float blotch = Fbm(u, v, 4, 4, seed);
    const float grain = Noise(u, v, 128, seed + 5);
    const float crack =
        Crack(u, v, 3, seed + 9, 0.006f) * Smooth(0.62f, 0.75f, Fbm(u, v, 2, 2, seed + 13));
    // Rain streaks: noise stretched down the wall.
    const float streak = Fbm(u, v, 16, 2, 2, seed + 17);
    float shade =
        0.84f + 0.26f * blotch + 0.08f * (grain - 0.5f) - 0.12f * Smooth(0.55f, 0.8f, streak);
    shade *= 1.0f - 0.3f * crack;
    return {Vec3{shade}, 1.0f};
}

Texel Concrete(float u, float v, std::uint32_t seed) {
    // Cast panels 1 m across (two a repeat) with their joints and tie holes.
    const float joint = 1.0f - Smooth(0.002f, 0.006f, EdgeDistance(u, v, 0.5f, 0.5f));
    const float hu = std::fmod(u, 0.25f) - 0.125f, hv = std::fmod(v, 0.25f) - 0.125f;
    const float hole = 1.0f - Smooth(0.006f, 0.01f, std::sqrt(hu * hu + hv * hv));
    const float pores = Noise(u, v, 128, seed + 3) > 0.86f ? 0.82f : 1.0f;
    float shade = (0.8f + 0.3f * Fbm(u, v, 8, 4, seed)) * pores;
    shade *= 1.0f - 0.35f * joint - 0.3f * hole;
    return {Vec3{shade}, 1.0f};
}

Texel Asphalt(float u, float v, std::uint32_t seed) {
    const float stones = Noise(u, v, 256, seed + 1);
    const float chips = stones > 0.82f ? 1.35f : stones < 0.15f ? 0.7f : 1.0f;
    const float patch = Smooth(0.62f, 0.66f, Fbm(u, v, 2, 3, seed + 5));
    const float crack =
        Crack(u, v, 4, seed + 7, 0.005f) * Smooth(0.5f, 0.65f, Fbm(u, v, 2, 2, seed + 8));
    const float wear = Fbm(u, v, 8, 3, seed + 9);
    float shade = (0.82f + 0.3f * wear) * chips;
    shade *= 1.0f - 0.22f * patch;  // patched-over holes are darker, newer tar
    shade *= 1.0f - 0.35f * crack;
    // The odd oil stain, brownish.
    const float oil = Smooth(0.7f, 0.78f, Fbm(u, v, 4, 3, seed + 21));
    return {Vec3{shade} * glm::mix(Vec3{1.0f}, Vec3{0.65f, 0.6f, 0.55f}, oil), 1.0f};
}

// Iron oxide from the dark brown of a pitted core to the orange of fresh scale: never the
// deep crimson of blood, however dark.
Vec3 RustColour(float n) {
    return glm::mix(Vec3{0.36f, 0.19f, 0.09f}, Vec3{0.74f, 0.42f, 0.18f}, math::Clamp01(n));
}

// Rust stain running down from the rust above (v grows upwards on a wall): the strongest of
// the sources a few steps up, weaker the farther it has run, in thin drips.
float RunsBelow(float u, float v, std::uint32_t seed, const auto& source) {
    // Between the drips nothing runs, whatever is above: the sources are not worth asking.
    const float drips = Smooth(0.35f, 0.75f, Noise(u, v, 96, 2, seed));
    if (drips <= 0.0f) return 0.0f;
    float run = 0.0f;
    for (int k = 1; k <= 4; ++k) {
        const float up = static_cast<float>(k) * 0.035f;
        run = std::max(run, source(u, v + up) * (1.0f - static_cast<float>(k) * 0.2f));
    }
    return run * drips;
}

Texel Corrugated(float u, float v, std::uint32_t seed) {
    // Sixteen trapezoid ridges a repeat, lit as if from the upper left: bright crests, dark
    // flanks, so that the sheet reads as ridged from any distance. The texture's edge falls on
    // a crest, so its repeat shows no extra line.
    const float ridges = u * 16.0f + 0.1f;
    const float phase = ridges - std::floor(ridges);
    const float profile = phase < 0.35f   ? 1.0f
                          : phase < 0.5f  ? 0.72f
                          : phase < 0.85f ? 0.82f
                                          : 1.12f;
    // A container's paint is whole: faded a little unevenly, dirt run down the sheet, the
    // crests scuffed in short scratches where the paint shows lighter. Rust is the odd speck
    // and thin drips from it, never a blotch, so the box keeps its colour from afar.
    const float fade = Fbm(u, v, 4, 4, 3, seed);
    const float grime = Smooth(0.55f, 0.8f, Fbm(u, v, 16, 2, 3, seed + 1));
    const float crest = phase < 0.35f || phase >= 0.85f ? 1.0f : 0.35f;
    const float scuff = Smooth(0.88f, 0.96f, Noise(u, v, 8, 128, seed + 2)) * crest;
    const Vec3 paint = Vec3{profile * (0.93f + 0.14f * (fade - 0.5f)) * (1.0f - 0.1f * grime)};
    auto speck = [&](float su, float sv) {
        const float cluster = Smooth(0.5f, 0.65f, Fbm(su, sv, 4, 4, 2, seed + 4));
        return Smooth(0.85f, 0.93f, Noise(su, sv, 128, seed + 5)) * cluster;
    };
    const float spot = speck(u, v);
    const float drip = RunsBelow(u, v, seed + 6, speck) * 0.6f;
    const float rust = std::max(spot, drip);
    Texel t;
    const Vec3 scuffed = glm::mix(paint, Vec3{profile * 1.12f}, scuff * 0.5f);
    t.rgb = glm::mix(scuffed, RustColour(0.45f + 0.4f * Noise(u, v, 64, seed + 8)) * profile, rust);
    // Scuffs and drips keep some of the paint's colour; a speck of rust is rust.
    t.tint = 1.0f - 0.35f * scuff - 0.8f * rust;
    return t;
}

Texel Rust(float u, float v, std::uint32_t seed) {
    // Painted steel, worn: the paint scuffed and dirtied, corroded through in a few patches
    // with a flaking edge (a pitted brown core, an orange rim bleeding into the paint), and
    // rust stain running down in drips below them. The paint keeps its colour, so a yellow
    // crane stays yellow and a grey barrier grey.
    auto corrosion = [&](float su, float sv) {
        return Fbm(su, sv, 6, 3, seed + 2) + 0.14f * (Noise(su, sv, 64, seed + 3) - 0.5f);
    };
    const float c = corrosion(u, v);
    const float core = Smooth(0.285f, 0.24f, c);
    const float rim = Smooth(0.345f, 0.29f, c);
    const float drip =
        RunsBelow(u, v, seed + 5,
                  [&](float su, float sv) { return Smooth(0.315f, 0.26f, corrosion(su, sv)); }) *
        0.55f;
    const float wear = 0.84f + 0.26f * Fbm(u, v, 32, 3, seed + 6);
    const float grime = Smooth(0.5f, 0.8f, Fbm(u, v, 24, 3, 2, seed + 1));
    // Patches painted over at another time, a shade apart with a crisp edge.
    const float touchUp = Smooth(0.58f, 0.6f, Fbm(u, v, 4, 4, 2, seed + 9));
    const float pits = 0.8f + 0.35f * Noise(u, v, 128, seed + 4);
    const Vec3 paint = Vec3{wear * (1.0f - 0.2f * grime) * (1.0f - 0.1f * touchUp)};
    const Vec3 scale = RustColour(0.25f + 0.6f * Noise(u, v, 32, seed + 7)) * pits;
    const float stain = std::max(rim * 0.7f, drip);
    Texel t;
    t.rgb = glm::mix(glm::mix(paint, RustColour(0.8f), stain), scale, core);
    t.tint = (1.0f - core) * (1.0f - 0.6f * stain);
    return t;
}

Texel Hull(float u, float v, std::uint32_t seed) {
    // A ship's side seen from the quay: one long coat of paint over welded plates, faded in
    // broad washes, with rust weeping down from the odd seam and scupper in thin brown
    // streaks, and only here and there a small patch worn through. Its paint is dark, so the
    // rust is kept brown and half mixed with the paint: bright orange blotches on a dark side
    // would read as a pattern, not as weather.
    constexpr float kPlatesAcross = 2.0f, kPlatesDown = 4.0f;
    const float pu = u * kPlatesAcross, pv = v * kPlatesDown;
    const float fu = pu - std::floor(pu), fv = pv - std::floor(pv);
    const float seamDistance = std::min(std::min(fu, 1.0f - fu) * 2.0f, std::min(fv, 1.0f - fv));
    const float seam = 1.0f - Smooth(0.004f, 0.012f, seamDistance);
    const float fade = Fbm(u, v, 3, 2, 3, seed);
    const float grime = Smooth(0.55f, 0.85f, Fbm(u, v, 24, 2, 2, seed + 1));
    const Vec3 paint =
        Vec3{(0.92f + 0.12f * (fade - 0.5f)) * (1.0f - 0.12f * grime) * (1.0f - 0.25f * seam)};
    // Where rust weeps from: a few short stretches of the horizontal seams, each starting a
    // fan of streaks that thins out as it runs down the plate below.
    const int row = static_cast<int>(std::floor(pv));
    const float source =
        Smooth(0.62f, 0.74f, Noise(u, static_cast<float>(row) / kPlatesDown, 12, 4, seed + 2));
    const float below = 1.0f - fv;  // 0 at the seam above, 1 at the seam below
    const float strands = Smooth(0.45f, 0.8f, Noise(u, v, 160, 3, seed + 3));
    const float streak =
        source * strands * (1.0f - Smooth(0.05f, 0.75f, below)) * Smooth(0.0f, 0.02f, below);
    // The seam itself rusts where it weeps.
    const float seamRust = seam * source;
    // A patch worn through now and then: a pitted core with a stained rim.
    const float wornness = Fbm(u, v, 8, 4, 3, seed + 4) + 0.1f * (Noise(u, v, 96, seed + 5) - 0.5f);
    const float core = Smooth(0.22f, 0.185f, wornness);
    const float rim = Smooth(0.27f, 0.22f, wornness);
    const float stain = std::max(std::max(streak * 0.6f, rim * 0.5f), seamRust * 0.7f);
    const float pits = 0.75f + 0.3f * Noise(u, v, 128, seed + 6);
    const Vec3 brown = RustColour(0.2f + 0.35f * Noise(u, v, 48, seed + 7));
    Texel t;
    t.rgb = glm::mix(glm::mix(paint, brown, stain), brown * pits * 0.8f, core);
    // A stain is paint and rust together; only the worn-through core loses the paint.
    t.tint = (1.0f - core) * (1.0f - 0.55f * stain);
    return t;
}

Texel Deck(float u, float v, std::uint32_t seed) {
    // A steel deck seen from above: welded plates in staggered rows under a coat of non-slip
    // paint, its grit catching the light, worn thin along the lane the crew walks (u runs fore
    // and aft) and scuffed through to bare steel there, and rust only where water stands, along
    // a weld or in a plate's corner. The paint takes the map's colour, so one deck serves a
    // green cargo deck and a red-brown tug alike.
    constexpr float kAcross = 2.0f, kRows = 4.0f;
    const float pv = v * kRows;
    const int row = static_cast<int>(std::floor(pv));
    const float pu = u * kAcross + (row % 2 == 1 ? 0.5f : 0.0f);
    const int column = static_cast<int>(std::floor(pu)) % static_cast<int>(kAcross);
    const float fu = pu - std::floor(pu), fv = pv - static_cast<float>(row);
    // Distances to the plate's welds in texture units.
    const float du = std::min(fu, 1.0f - fu) / kAcross, dv = std::min(fv, 1.0f - fv) / kRows;
    const float weldDistance = std::min(du, dv);
    const float weld = 1.0f - Smooth(0.0015f, 0.005f, weldDistance);
    // The bead stands proud of the plate: a light edge beside the dark line.
    const float bead = Smooth(0.004f, 0.006f, weldDistance) * Smooth(0.011f, 0.007f, weldDistance);
    const float grit = Noise(u, v, 256, seed + 1) - 0.5f;
    const float fade = Fbm(u, v, 3, 3, 3, seed + 2);
    const float grime = Smooth(0.55f, 0.8f, Fbm(u, v, 12, 12, 3, seed + 3));
    const float plate = 0.96f + 0.08f * Hash(column, row, seed + 4);  // plates painted apart
    // The walked lane: a ragged band along u, thinner and lighter where boots polish it.
    const float laneCentre = 0.375f + 0.03f * (Fbm(u, 0.0f, 6, 1, 2, seed + 5) - 0.5f);
    const float band = Smooth(0.085f, 0.035f, std::abs(v - laneCentre));
    // Off the lane its wear is nothing; the noise is only worked out on it.
    const float lane = band > 0.0f ? band * Smooth(0.2f, 0.6f, Fbm(u, v, 8, 4, 3, seed + 6)) : 0.0f;
    const float scratch = lane > 0.0f ? Smooth(0.8f, 0.95f, Noise(u, v, 12, 256, seed + 7)) * lane *
                                            Smooth(0.45f, 0.65f, Fbm(u, v, 6, 6, 2, seed + 12))
                                      : 0.0f;
    const float shade = plate * (0.93f + 0.12f * (fade - 0.5f) + 0.09f * grit) *
                        (1.0f - 0.14f * grime) * (1.0f + 0.12f * lane) * (1.0f - 0.2f * weld) *
                        (1.0f + 0.12f * bead);
    const Vec3 steel = Vec3{0.4f, 0.4f, 0.39f} * (0.9f + 0.2f * Noise(u, v, 128, seed + 8));
    // Rust blooms at a few weld stretches and plate corners, where the paint cracks first.
    const float corner = Smooth(0.035f, 0.0f, std::max(du, dv));
    const float wet = Noise(u, v, 16, seed + 9);
    const float along = Smooth(0.01f, 0.002f, weldDistance) * Smooth(0.66f, 0.8f, wet);
    const float bloom = std::max(along, corner * Smooth(0.55f, 0.7f, wet));
    const float core = Smooth(0.6f, 0.9f, bloom * (0.6f + 0.6f * Noise(u, v, 96, seed + 10)));
    const Vec3 brown = RustColour(0.25f + 0.4f * Noise(u, v, 48, seed + 11));
    Texel t;
    const Vec3 paint = glm::mix(Vec3{shade}, steel, scratch * 0.7f);
    t.rgb = glm::mix(glm::mix(paint, brown, bloom * 0.6f), brown * 0.85f, core);
    // Walked paint greys a little; scuffed-through steel and rust have their own colours; a
    // stain is half paint.
    t.tint =
        (1.0f - 0.15f * lane) * (1.0f - 0.8f * scratch) * (1.0f - 0.5f * bloom) * (1.0f - core);
    return t;
}

Texel Shutter(float u, float v, std::uint32_t seed) {
    // A roller door of curved steel slats (v runs up the door): each slat lit on its upper
    // curve and shaded below, a dark joint between two, the paint faded in broad washes, grime
    // run down from the joints, knocks and scrapes where loads brushed it, and only a speck of
    // rust in a joint here and there. The paint keeps the map's colour.
    // The texture's edge falls across the middle of a slat, so its repeat adds no joint.
    constexpr float kSlats = 32.0f;
    const float slat = v * kSlats + 0.5f;
    const float phase = slat - std::floor(slat);
    const float joint = 1.0f - Smooth(0.0f, 0.3f, std::min(phase, 1.0f - phase) * 2.0f);
    const float curve = 0.84f + 0.24f * Smooth(0.05f, 0.85f, phase);
    const float fade = Fbm(u, v, 3, 3, 3, seed);
    const float grime = Smooth(0.55f, 0.85f, Fbm(u, v, 32, 2, 3, seed + 1));
    const float dent = Smooth(0.82f, 0.9f, Fbm(u, v, 12, 6, 2, seed + 2));
    const float scrape = Smooth(0.9f, 0.97f, Noise(u, v, 6, 128, seed + 3)) *
                         Smooth(0.5f, 0.7f, Fbm(u, v, 3, 3, 2, seed + 4));
    const float shade = curve * (1.0f - 0.45f * joint) * (0.94f + 0.14f * (fade - 0.5f)) *
                        (1.0f - 0.16f * grime) * (1.0f - 0.12f * dent);
    auto speck = [&](float su, float sv) {
        const float p = sv * kSlats + 0.5f - std::floor(sv * kSlats + 0.5f);
        const float inJoint = 1.0f - Smooth(0.1f, 0.25f, std::min(p, 1.0f - p));
        if (inJoint <= 0.0f) return 0.0f;  // most of a slat: spare the noise
        const float cluster = Smooth(0.45f, 0.6f, Fbm(su, sv, 4, 4, 2, seed + 8));
        return inJoint * cluster * Smooth(0.8f, 0.9f, Noise(su, sv, 64, 32, seed + 5));
    };
    const float spot = speck(u, v);
    const float drip = RunsBelow(u, v, seed + 6, speck) * 0.5f;
    const float rust = std::max(spot, drip);
    Texel t;
    const Vec3 bare = Vec3{0.62f, 0.62f, 0.6f} * curve;
    t.rgb = glm::mix(glm::mix(Vec3{shade}, bare, scrape * 0.7f),
                     RustColour(0.35f + 0.4f * Noise(u, v, 48, seed + 7)) * curve, rust);
    t.tint = (1.0f - 0.8f * scrape) * (1.0f - 0.85f * rust);
    return t;
}

Texel Glass(float u, float v, std::uint32_t seed) {
    // Panes 0.75 x 0.75 m in a dark frame; each pane slightly different, with smudges, so that
    // the sky's reflection breaks up as on real windows.
    constexpr float kPane = 0.5f;
    const float frame = 1.0f - Smooth(0.012f, 0.02f, EdgeDistance(u, v, kPane, kPane));
    const int pu = static_cast<int>(u / kPane), pv = static_cast<int>(v / kPane);
    const float pane =
        0.85f + 0.25f * Hash(pu, pv, seed) + 0.12f * (Fbm(u, v, 8, 3, seed + 1) - 0.5f);
    // A brighter streak across each pane: the reflection of something behind the viewer.
    const float fu = std::fmod(u, kPane) / kPane, fv = std::fmod(v, kPane) / kPane;
    const float glint =
        Smooth(0.08f, 0.0f, std::abs(fu + fv - 0.9f - 0.3f * Hash(pu, pv, seed + 2)));
    Texel t;
    t.rgb = glm::mix(Vec3{pane + 0.35f * glint}, Vec3{0.16f, 0.16f, 0.17f}, frame);
    t.tint = 1.0f - frame;
    return t;
}

Texel Wood(float u, float v, std::uint32_t seed) {
    // Planks 15 cm wide running along u, with their gaps, rings and knots.
    constexpr int kPlanks = 16;
    const float across = v * kPlanks;
    const int plank = static_cast<int>(across);
    const float fv = across - static_cast<float>(plank);
    const float gap = 1.0f - Smooth(0.03f, 0.08f, std::min(fv, 1.0f - fv));
    const float offset = Hash(plank, 0, seed) * 7.0f;
    const float warp = Fbm(u, v, 4, 2, seed + static_cast<std::uint32_t>(plank));
    const float rings =
        0.5f + 0.5f * std::sin((v * kPlanks * 6.0f + warp * 9.0f + offset) * 3.14159f);
    const float grain = Noise(u, v, 16, 256, seed + 3);
    const float tone = 0.82f + 0.3f * Hash(plank, 1, seed);
    float shade = tone * (0.82f + 0.16f * rings + 0.1f * (grain - 0.5f));
    Texel t;
    t.rgb = glm::mix(Vec3{shade}, Vec3{0.12f, 0.09f, 0.06f}, gap);
    t.tint = 1.0f - gap;
    return t;
}

Texel Sand(float u, float v, std::uint32_t seed) {
    const float warp = Fbm(u, v, 4, 3, seed);
    const float ripples = 0.5f + 0.5f * std::sin((v * 32.0f + warp * 6.0f) * 6.28318f);
    const float grain = Noise(u, v, 256, seed + 2);
    const float pebbles = grain > 0.88f ? 0.66f : 1.0f;
    const float shade = (0.84f + 0.16f * ripples + 0.14f * (Fbm(u, v, 16, 3, seed + 4) - 0.5f)) *
                        pebbles * (0.9f + 0.2f * grain);
    return {Vec3{shade}, 1.0f};
}

Texel Foliage(float u, float v, std::uint32_t seed) {
    // Clumps of leaves: lit tops, shadowed gaps between them, a few yellow-green leaves.
    const float clumps = Fbm(u, v, 8, 3, seed);
    const float leaves = Noise(u, v, 64, seed + 2);
    const float fine = Noise(u, v, 128, seed + 4);
    const float hollow = Smooth(0.42f, 0.3f, clumps);
    float shade = (0.72f + 0.5f * leaves * clumps + 0.15f * fine) * (1.0f - 0.6f * hollow);
    const float young = Smooth(0.8f, 0.9f, fine * leaves + 0.4f);
    return {Vec3{shade} * glm::mix(Vec3{1.0f}, Vec3{1.25f, 1.2f, 0.7f}, young), 1.0f};
}

Texel Dirt(float u, float v, std::uint32_t seed) {
    // Trodden earth of a yard: fine grit and small stones, darker damp hollows and lighter dry
    // humps a metre or two across, the odd crack where the mud dried, and wheel-worn bands
    // where it is packed harder. No ripples: those are what wind does to loose sand, and on a
    // compound's ground they read as water.
    const float grit = Noise(u, v, 256, seed) - 0.5f;
    const float grain = Noise(u, v, 128, seed + 1) - 0.5f;
    const float humps = Fbm(u, v, 3, 3, 3, seed + 2);
    const float stones = Noise(u, v, 96, seed + 3);
    const float stone = Smooth(0.82f, 0.88f, stones);
    const float pebble =
        stone > 0.0f ? stone * Smooth(0.4f, 0.6f, Fbm(u, v, 6, 6, 2, seed + 4)) : 0.0f;
    const float pit = Smooth(0.2f, 0.14f, stones) * 0.6f;
    const float cracked = Smooth(0.55f, 0.7f, Fbm(u, v, 2, 2, 2, seed + 6));
    const float crack = cracked > 0.0f ? Crack(u, v, 5, seed + 5, 0.006f) * cracked : 0.0f;
    const float packed = Smooth(0.6f, 0.75f, Fbm(u, v, 2, 8, 2, seed + 7));
    const float clods = Fbm(u, v, 24, 24, 2, seed + 8) - 0.5f;
    float shade = (0.86f + 0.24f * (humps - 0.5f) + 0.22f * clods + 0.12f * grit + 0.1f * grain) *
                  (1.0f + 0.07f * packed) * (1.0f - 0.12f * pit) * (1.0f - 0.3f * crack);
    Texel t;
    // Stones are their own grey, a little lighter than the earth round them.
    t.rgb = glm::mix(Vec3{shade}, Vec3{0.56f, 0.54f, 0.5f} * (1.0f + 0.3f * grain), pebble);
    t.tint = 1.0f - 0.5f * pebble;
    return t;
}

Texel Grass(float u, float v, std::uint32_t seed) {
    // Short field grass seen from head height: a mat of fine blades, light and dark crossing at
    // every few texels, tufts only a shade apart, drier yellowish patches a metre or so across
    // and now and then a speck of bare earth. No deep hollows: dark blotches between clumps
    // read as camouflage cloth, not as a meadow.
    const float bladesAcross = Noise(u, v, 128, 32, seed);
    const float bladesDown = Noise(u, v, 32, 128, seed + 1);
    const float blades = std::max(bladesAcross, bladesDown);
    const float fine = Noise(u, v, 256, seed + 2);
    const float tufts = Fbm(u, v, 16, 16, 2, seed + 3);
    const float dry = Smooth(0.4f, 0.8f, Fbm(u, v, 3, 3, 3, seed + 4));
    const float shade =
        (0.62f + 0.5f * blades * blades + 0.12f * (fine - 0.5f)) * (0.92f + 0.16f * tufts);
    const Vec3 hue = glm::mix(Vec3{1.0f}, Vec3{1.2f, 1.12f, 0.72f}, dry * 0.6f);
    const float earth = Smooth(0.88f, 0.95f, Noise(u, v, 96, seed + 5)) *
                        Smooth(0.45f, 0.6f, Fbm(u, v, 4, 4, 2, seed + 6));
    Texel t;
    t.rgb = glm::mix(Vec3{shade} * hue, Vec3{0.42f, 0.33f, 0.22f} * (0.8f + 0.4f * fine), earth);
    t.tint = 1.0f - earth;
    return t;
}

Texel Sandbag(float u, float v, std::uint32_t seed) {
    // A wall of filled sacks, two across and eight courses a repeat, every other course shifted
    // by half a sack: each sack bulges, lit on its upper curve and shaded where it sags onto
    // the one below, with a dark crease between sacks, the sacking's coarse weave, a tied
    // end, and no two sacks quite the same shade of dust.
    constexpr int kCourses = 8, kSacks = 2;
    // Sacks are laid by hand: the courses wave a little and each sits a little off the line.
    // The texture's edge runs through the middle of a course, so its repeat adds no crease.
    const float course = v * kCourses + 0.5f + 0.35f * (Noise(u, v, 6, 4, seed + 4) - 0.5f);
    const int row = static_cast<int>(std::floor(course));
    const int wrappedRow = Wrap(row, kCourses);
    const float shifted = u * kSacks + (wrappedRow % 2 == 1 ? 0.5f : 0.0f) +
                          0.3f * (Hash(wrappedRow, 5, seed) - 0.5f) +
                          0.12f * (Noise(u, v, 4, 16, seed + 5) - 0.5f);
    const int column = Wrap(static_cast<int>(std::floor(shifted)), kSacks);
    const float fu = shifted - std::floor(shifted), fv = course - static_cast<float>(row);
    // How far into the sack, 0 at its edge and 1 at its middle, each way.
    const float across = 1.0f - std::pow(std::abs(2.0f * fu - 1.0f), 4.0f);
    const float up = 1.0f - std::pow(std::abs(2.0f * fv - 1.0f), 2.0f);
    const float bulge = std::sqrt(std::max(across * up, 0.0f));
    const float crease = 1.0f - Smooth(0.0f, 0.35f, bulge);
    // Light from above: the sack's upper half faces it, its lower half turns away.
    const float lit = 0.78f + 0.34f * Smooth(0.1f, 0.9f, fv) * bulge;
    const float weave = 0.5f * (Noise(u, v, 256, 64, seed) + Noise(u, v, 64, 256, seed + 1)) - 0.5f;
    const float tied =
        Smooth(0.82f, 0.95f, fu) * (1.0f - Smooth(0.6f, 1.0f, std::abs(2.0f * fv - 1.0f)));
    const float dust = 0.9f + 0.2f * Hash(column, wrappedRow, seed + 2);
    const float wet = Hash(column + 17, wrappedRow, seed + 3) > 0.88f ? 0.82f : 1.0f;
    const float shade =
        lit * dust * wet * (1.0f + 0.14f * weave) * (1.0f - 0.12f * tied) * (1.0f - 0.55f * crease);
    return {Vec3{shade}, 1.0f - 0.4f * crease};
}

Texel PaintTexel(SurfacePattern pattern, float u, float v, std::uint32_t seed) {
    switch (pattern) {
        case SurfacePattern::Brick:
            return Brick(u, v, seed);
        case SurfacePattern::Plaster:
            return Plaster(u, v, seed);
        case SurfacePattern::Concrete:
            return Concrete(u, v, seed);
        case SurfacePattern::Asphalt:
            return Asphalt(u, v, seed);
        case SurfacePattern::Corrugated:
            return Corrugated(u, v, seed);
        case SurfacePattern::Rust:
            return Rust(u, v, seed);
        case SurfacePattern::Hull:
            return Hull(u, v, seed);
        case SurfacePattern::Deck:
            return Deck(u, v, seed);
        case SurfacePattern::Shutter:
            return Shutter(u, v, seed);
        case SurfacePattern::Grass:
            return Grass(u, v, seed);
        case SurfacePattern::Dirt:
            return Dirt(u, v, seed);
        case SurfacePattern::Sandbag:
            return Sandbag(u, v, seed);
        case SurfacePattern::Glass:
            return Glass(u, v, seed);
        case SurfacePattern::Wood:
            return Wood(u, v, seed);
        case SurfacePattern::Sand:
            return Sand(u, v, seed);
        case SurfacePattern::Foliage:
            return Foliage(u, v, seed);
        case SurfacePattern::None:
            break;
    }
    return {};
}

std::uint8_t Byte(float c) {
    return static_cast<std::uint8_t>(std::lround(math::Clamp01(c) * 255.0f));
}

}  // namespace

SurfacePixels SurfacePainter::Paint(SurfacePattern pattern, std::uint32_t seed, int size) {
    SurfacePixels out;
    out.size = std::clamp(size, 4, 2048);
    out.rgba.resize(static_cast<std::size_t>(out.size) * static_cast<std::size_t>(out.size) * 4);
    const float step = 1.0f / static_cast<float>(out.size);
    std::uint8_t* p = out.rgba.data();
    for (int y = 0; y < out.size; ++y) {
        for (int x = 0; x < out.size; ++x) {
            const Texel t = PaintTexel(pattern, (static_cast<float>(x) + 0.5f) * step,
                                       (static_cast<float>(y) + 0.5f) * step, seed);
            *p++ = Byte(t.rgb.r);
            *p++ = Byte(t.rgb.g);
            *p++ = Byte(t.rgb.b);
            *p++ = Byte(t.tint);
        }
    }
    return out;
}

float SurfacePainter::NaturalSize(SurfacePattern pattern) {
    switch (pattern) {
        case SurfacePattern::Brick:
            return 2.4f;
        case SurfacePattern::Plaster:
            return 3.0f;
        case SurfacePattern::Concrete:
            return 2.0f;
        case SurfacePattern::Asphalt:
            return 4.0f;
        case SurfacePattern::Corrugated:
            return 2.4f;
        case SurfacePattern::Rust:
            return 1.5f;
        case SurfacePattern::Glass:
            return 1.5f;
        case SurfacePattern::Wood:
            return 2.4f;
        case SurfacePattern::Sand:
            return 3.0f;
        case SurfacePattern::Foliage:
            return 1.5f;
        case SurfacePattern::Hull:
            return 8.0f;
        case SurfacePattern::Deck:
            return 6.0f;
        case SurfacePattern::Shutter:
            return 3.0f;
        case SurfacePattern::Grass:
            return 3.0f;
        case SurfacePattern::Dirt:
            return 4.0f;
        case SurfacePattern::Sandbag:
            return 1.2f;
        case SurfacePattern::None:
            break;
    }
    return 1.0f;
}

}  // namespace engine
