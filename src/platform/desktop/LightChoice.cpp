/*
 * Picks the lights a camera draws with, finds which of them can affect a shape or a patch of
 * screen, and packs them into shader arrays. ForCamera builds the list; a Set's bits and Reach's
 * rects refer to lights by index, so they hold only for the list they were made from, in the same
 * order. Reach turns each light into a pixel rect, which Meeting uses to thin a set and Regions to
 * split an area. Nothing is kept between calls.
 */
#include "platform/desktop/LightChoice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "platform/engine/render/ShadowFit.h"

namespace desktop {

using engine::Vec3;
using engine::Vec4;

std::vector<LightItem> LightChoice::ForCamera(const RenderFrame& frame, const CameraItem& camera,
                                              float nightShare) {
    std::vector<LightItem> chosen;
    // Points into frame.lights, not at the copy in chosen, because the loop over local lights
    // recognises the sun by its address.
    const LightItem* sun = nullptr;
    for (const LightItem& l : frame.lights)
        if (l.kind == LightKind::Directional && !l.nightOnly &&
            (l.cullingMask & camera.cullingMask) != 0) {
            sun = &l;
            break;
        }
    if (sun != nullptr) chosen.push_back(*sun);
    // Then the local lights that reach nearest to where the camera looks: through a scope
    // that is far down the street, not the lamp overhead.
    const float ahead =
        std::clamp(engine::ShadowFit::Distance(camera.fieldOfView) * 0.4f, 10.0f, 120.0f);
    // The focus lies 10 to 120 units along the view: a shadow distance of 100 puts it 40 ahead.
    const Vec3 focus = camera.position + (camera.rotation * engine::math::kForward) * ahead;
    std::vector<std::pair<float, LightItem>> local;
    for (const LightItem& l : frame.lights) {
        if (&l == sun || (l.cullingMask & camera.cullingMask) == 0) continue;
        LightItem lit = l;
        if (l.nightOnly) lit.intensity *= nightShare;
        // Written as a negated comparison so that a NaN intensity is dropped along with zero and
        // negative ones.
        if (!(lit.intensity > 0.0f)) continue;
        // Measured to the edge of the light's range, not to the light itself: 30 away with a range
        // of 12 scores 18. A focus inside the range scores 0, as does a second directional light.
        const float reach = l.kind == LightKind::Directional
                                ? 0.0f
                                : std::max(glm::length(l.position - focus) - l.range, 0.0f);
        // A light meant for some layers only (the fill on the gun in hand) was put there for
        // the cameras that see them: it comes before the lamps around, however near they are.
        const bool dedicated = l.cullingMask != ~0u;
        // Reach is never below 0, so -1 sorts first.
        local.emplace_back(dedicated ? -1.0f : reach, lit);
    }
    // Stable, so lights with equal scores, such as all the dedicated ones, keep the frame's order.
    std::stable_sort(local.begin(), local.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // With the sun in front the list has at most five entries, which fits kMaxLights.
    for (std::size_t i = 0; i < local.size() && static_cast<int>(i) < kMaxLocalLights; ++i)
        chosen.push_back(local[i].second);
    return chosen;
}

LightChoice::Set LightChoice::All(const std::vector<LightItem>& lights) {
    const int n = std::min(static_cast<int>(lights.size()), kMaxLights);
    // Shifting a 32-bit value by 32 is undefined, hence the separate case. Three lights give (1 <<
    // 3) - 1 = 7, the lowest three bits.
    return n >= 32 ? ~0u : (1u << n) - 1u;
}

LightChoice::Set LightChoice::Reaching(const std::vector<LightItem>& lights, const Vec3& centre,
                                       float radius) {
    Set set = 0;
    const int n = std::min(static_cast<int>(lights.size()), kMaxLights);
    for (int i = 0; i < n; ++i) {
        const LightItem& l = lights[static_cast<std::size_t>(i)];
        if (l.kind != LightKind::Directional) {
            // The shader's falloff is zero from the range on; a little margin keeps rounding
            // at the very edge on the lit side.
            const float reach = std::max(l.range, 0.0f) * 1.001f + radius;
            const Vec3 d = l.position - centre;
            // Squares are compared to spare a root. A range of 10 and a radius of 2 reach 12.01,
            // so a light 12 away is kept and one 13 away is skipped.
            if (!(glm::dot(d, d) < reach * reach)) continue;
        }
        set |= 1u << i;
    }
    return set;
}

LightChoice::Set LightChoice::OfKind(const std::vector<LightItem>& lights, LightKind kind) {
    Set set = 0;
    const int n = std::min(static_cast<int>(lights.size()), kMaxLights);
    for (int i = 0; i < n; ++i)
        if (lights[static_cast<std::size_t>(i)].kind == kind) set |= 1u << i;
    return set;
}

int LightChoice::Count(Set set) {
    return std::min(std::popcount(set), kMaxLights);
}

// Rects that do not overlap give crossed corners here; returning the zero rect instead makes all
// empty results compare equal.
LightChoice::PixelRect LightChoice::PixelRect::Meet(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.empty() ? PixelRect{} : r;
}

LightChoice::PixelRect LightChoice::PixelRect::Join(const PixelRect& o) const {
    // An empty rect must not take part in the min and max, or its corners would stretch the
    // result.
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

namespace {

// The least and the most of x / z over the disc about (x, z) of radius r cut at z = nearClip,
// in the plane of one screen axis and the view's direction: false when none of it is in
// front. A line through the eye touches the cut disc at its most on a tangent point or at an
// end of the cut.
bool SlopeRange(float x, float z, float r, float nearClip, float& low, float& high) {
    if (z + r <= nearClip) return false;
    bool any = false;
    auto take = [&](float px, float pz) {
        const float slope = px / pz;
        low = any ? std::min(low, slope) : slope;
        high = any ? std::max(high, slope) : slope;
        any = true;
    };
    if (z - r < nearClip) {
        // The disc crosses the cut, and k is half the chord there. With z = 1, r = 1 and nearClip
        // = 0.4, k is sqrt(1 - 0.36) = 0.8. The max keeps rounding from handing sqrt a negative
        // number.
        const float k = std::sqrt(std::max(r * r - (nearClip - z) * (nearClip - z), 0.0f));
        take(x - k, nearClip);
        take(x + k, nearClip);
    }
    const float d2 = x * x + z * z;
    // Tangents from the eye exist only when it is outside the disc. It can be inside here though
    // outside the sphere, since this plane leaves out the third axis; the disc then crosses the
    // cut, whose ends were taken above.
    if (d2 > r * r) {
        const float t2 = d2 - r * r;
        // Scales and turns the centre onto the two tangent points. For a centre at (0, 5) with r =
        // 3, t2 is 16, along 0.64 and across 0.48: the points are (-2.4, 3.2) and (2.4, 3.2), with
        // slopes of -0.75 and 0.75.
        const float along = t2 / d2, across = std::sqrt(t2) * r / d2;
        for (float side : {-1.0f, 1.0f}) {
            const float px = x * along - side * z * across;
            const float pz = z * along + side * x * across;
            // A tangent point before the cut is not on the visible part; the chord's end bounds
            // that side instead.
            if (pz >= nearClip) take(px, pz);
        }
    }
    return any;
}

}  // namespace

LightChoice::PixelRect LightChoice::OnScreen(const View& view, const Vec3& centre, float radius,
                                             const PixelRect& viewport) {
    const Vec3 v = centre - view.position;
    if (glm::dot(v, v) <= radius * radius) return viewport;
    const float z = glm::dot(v, view.forward);
    // Each screen axis is solved on its own, in the plane it spans with the forward axis; the two
    // slope ranges together box the sphere's picture.
    float low[2], high[2];
    if (!SlopeRange(glm::dot(v, view.right), z, radius, view.nearClip, low[0], high[0]) ||
        !SlopeRange(glm::dot(v, view.up), z, radius, view.nearClip, low[1], high[1]))
        return {};
    return ToPixels(view, low[0], high[0], low[1], high[1], viewport);
}

LightChoice::PixelRect LightChoice::ToPixels(const View& view, float lowX, float highX, float lowY,
                                             float highY, const PixelRect& viewport) {
    const float w = static_cast<float>(viewport.x1 - viewport.x0);
    const float h = static_cast<float>(viewport.y1 - viewport.y0);
    // Slopes to pixels, kept inside a little beyond the viewport so that a slope towards the
    // side of the eye cannot overflow.
    auto at = [](float slope, float tangent, float size) {
        // A slope equal to the tangent lands on the viewport's edge. Across 100 pixels with a
        // tangent of 1, a slope of 0.5 gives pixel 75.
        const float ndc = slope / std::max(tangent, 1e-6f);
        return std::clamp((ndc * 0.5f + 0.5f) * size, -2.0f, size + 2.0f);
    };
    const PixelRect r{viewport.x0 + static_cast<int>(std::floor(at(lowX, view.tanX, w))) - 1,
                      viewport.y0 + static_cast<int>(std::floor(at(lowY, view.tanY, h))) - 1,
                      viewport.x0 + static_cast<int>(std::ceil(at(highX, view.tanX, w))) + 1,
                      viewport.y0 + static_cast<int>(std::ceil(at(highY, view.tanY, h))) + 1};
    // The rounding outwards and the spare pixel may pass the viewport's border, so the result is
    // cut back to it.
    return r.Meet(viewport);
}

LightChoice::PixelRect LightChoice::BoxOnScreen(const View& view, const Vec3& low, const Vec3& high,
                                                const PixelRect& viewport) {
    // The corners beyond the near plane and where the edges cross it: the corners of what of
    // the box is in front, whose picture is bounded by theirs.
    Vec3 corners[8];
    float depth[8];
    for (int c = 0; c < 8; ++c) {
        // Bits 1, 2 and 4 of c pick the high side in x, y and z: corner 5 is (high.x, low.y,
        // high.z). Corners whose numbers differ in one bit share an edge.
        const Vec3 p{(c & 1) != 0 ? high.x : low.x, (c & 2) != 0 ? high.y : low.y,
                     (c & 4) != 0 ? high.z : low.z};
        const Vec3 v = p - view.position;
        corners[c] = Vec3{glm::dot(v, view.right), glm::dot(v, view.up), glm::dot(v, view.forward)};
        depth[c] = corners[c].z;
    }
    float lowX = 0.0f, highX = 0.0f, lowY = 0.0f, highY = 0.0f;
    bool any = false;
    auto take = [&](const Vec3& p) {
        const float x = p.x / p.z, y = p.y / p.z;
        lowX = any ? std::min(lowX, x) : x;
        highX = any ? std::max(highX, x) : x;
        lowY = any ? std::min(lowY, y) : y;
        highY = any ? std::max(highY, y) : y;
        any = true;
    };
    for (int c = 0; c < 8; ++c) {
        if (depth[c] >= view.nearClip) take(corners[c]);
        for (int bit : {1, 2, 4}) {
            const int o = c | bit;
            // Going only from a clear bit to a set one visits each of the 12 edges once.
            if (o == c) continue;
            if ((depth[c] < view.nearClip) == (depth[o] < view.nearClip)) continue;
            // The ends lie on different sides of the near plane, so their depths differ and the
            // division is sound. Depths of 0.1 and 0.5 with the plane at 0.3 give t = 0.5.
            const float t = (view.nearClip - depth[c]) / (depth[o] - depth[c]);
            Vec3 p = corners[c] + (corners[o] - corners[c]) * t;
            // Rounding may leave the blended depth slightly off the plane, and take divides by it.
            p.z = view.nearClip;
            take(p);
        }
    }
    if (!any) return {};
    return ToPixels(view, lowX, highX, lowY, highY, viewport);
}

bool LightChoice::Touches(const Vec3& centre, float radius, const Vec3& low, const Vec3& high) {
    // Clamping the centre to the box gives the box's nearest point, which is the centre itself
    // when it lies inside. A sphere that just grazes a face does not count, as the comparison is
    // strict.
    const Vec3 d = centre - glm::clamp(centre, low, high);
    return glm::dot(d, d) < radius * radius;
}

std::vector<LightChoice::PixelRect> LightChoice::Reach(const std::vector<LightItem>& lights,
                                                       const View& view,
                                                       const PixelRect& viewport) {
    // A light that cannot show still gets an empty rect, so that the rect's index stays the
    // light's index.
    std::vector<PixelRect> reach;
    for (const LightItem& l : lights)
        reach.push_back(
            l.kind == LightKind::Directional
                ? viewport
                : OnScreen(view, l.position, std::max(l.range, 0.0f) * 1.001f, viewport));
    return reach;
}

LightChoice::Set LightChoice::Meeting(const std::vector<PixelRect>& reach, Set set,
                                      const PixelRect& rect) {
    const int n = std::min(static_cast<int>(reach.size()), kMaxLights);
    for (int i = 0; i < n; ++i)
        if (reach[static_cast<std::size_t>(i)].Meet(rect).empty()) set &= ~(1u << i);
    return set;
}

std::vector<LightChoice::Region> LightChoice::Regions(const std::vector<PixelRect>& reach, Set set,
                                                      const PixelRect& area) {
    std::vector<Region> regions;
    if (area.empty()) return regions;
    // The cuts are area's own edges plus those of each light's rect clipped to area, so no light's
    // edge runs through the inside of a cell.
    std::vector<int> xs{area.x0, area.x1}, ys{area.y0, area.y1};
    const int n = std::min(static_cast<int>(reach.size()), kMaxLights);
    for (int i = 0; i < n; ++i) {
        if ((set & (1u << i)) == 0) continue;
        const PixelRect r = reach[static_cast<std::size_t>(i)].Meet(area);
        if (r.empty()) continue;
        xs.insert(xs.end(), {r.x0, r.x1});
        ys.insert(ys.end(), {r.y0, r.y1});
    }
    for (std::vector<int>* cuts : {&xs, &ys}) {
        std::sort(cuts->begin(), cuts->end());
        // A repeated cut would make cells of no width, so duplicates go; unique finds them only in
        // sorted order.
        cuts->erase(std::unique(cuts->begin(), cuts->end()), cuts->end());
    }
    // As no edge crosses a cell, a light that meets it covers all of it, and testing for overlap
    // is enough.
    auto lightsOf = [&](const PixelRect& cell) {
        Set in = 0;
        for (int i = 0; i < n; ++i)
            if ((set & (1u << i)) != 0 && !reach[static_cast<std::size_t>(i)].Meet(cell).empty())
                in |= 1u << i;
        return in;
    };
    // Row by row: runs of cells with the same lights, each run joined to the region above it
    // when that one spans the same columns with the same lights.
    std::vector<std::size_t> above;  // regions ending at this row's bottom
    // One light over the middle of area gives three rows of cells and five regions: the full
    // bottom row, three runs in the middle row and the full top row.
    for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
        std::vector<std::size_t> here;
        for (std::size_t col = 0; col + 1 < xs.size();) {
            const Set in = lightsOf({xs[col], ys[row], xs[col + 1], ys[row + 1]});
            std::size_t end = col + 1;
            while (end + 1 < xs.size() &&
                   lightsOf({xs[end], ys[row], xs[end + 1], ys[row + 1]}) == in)
                ++end;
            const PixelRect run{xs[col], ys[row], xs[end], ys[row + 1]};
            // The size stands for no match, and is also the index a newly pushed region gets.
            // Indices are kept, not pointers, because push_back may move the regions.
            std::size_t joined = regions.size();
            for (std::size_t r : above)
                if (regions[r].lights == in && regions[r].rect.x0 == run.x0 &&
                    regions[r].rect.x1 == run.x1)
                    joined = r;
            if (joined == regions.size())
                regions.push_back({run, in});
            else
                regions[joined].rect.y1 = run.y1;
            here.push_back(joined);
            col = end;
        }
        // Only regions that reach this row's top may grow in the next one, so a region never spans
        // a gap.
        above = std::move(here);
    }
    return regions;
}

int LightChoice::Pack(const std::vector<LightItem>& lights, Set set, Vec4* position,
                      Vec4* direction, Vec4* color) {
    int count = 0;
    const int n = std::min(static_cast<int>(lights.size()), kMaxLights);
    const Set directional = OfKind(lights, LightKind::Directional);
    // Two passes in one loop: j below n takes the directional lights, the rest the others. For a
    // point, a directional and a spot light, j = 1 packs light 1, then j = 3 and j = 5 pack lights
    // 0 and 2. An empty list never reaches the modulo.
    for (int j = 0; j < 2 * n; ++j) {
        const int i = j % n;
        if ((set & (1u << i)) == 0 || ((directional & (1u << i)) != 0) != (j < n)) continue;
        const LightItem& l = lights[static_cast<std::size_t>(i)];
        const float kind = l.kind == LightKind::Directional ? 0.0f
                           : l.kind == LightKind::Point     ? 1.0f
                                                            : 2.0f;
        position[count] = Vec4(l.position, kind);
        direction[count] =
            Vec4(engine::math::NormalizedOrZero(l.direction), std::max(l.range, 0.0f));
        // Clamping keeps the half angle within 0.5 to 89.5 degrees, so its cosine stays above 0
        // and below 1; a full angle of 60 gives about 0.87.
        const float halfAngle =
            std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * engine::math::kDeg2Rad;
        color[count] = Vec4(l.color * std::max(l.intensity, 0.0f), std::cos(halfAngle));
        ++count;
    }
    // Each of the three arrays needs room for kMaxLights entries, whatever the set holds.
    for (int i = count; i < kMaxLights; ++i)
        position[i] = direction[i] = color[i] = Vec4{0.0f};
    return count;
}

}  // namespace desktop
