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
    const Vec3 focus = camera.position + (camera.rotation * engine::math::kForward) * ahead;
    std::vector<std::pair<float, LightItem>> local;
    for (const LightItem& l : frame.lights) {
        if (&l == sun || (l.cullingMask & camera.cullingMask) == 0) continue;
        LightItem lit = l;
        if (l.nightOnly) lit.intensity *= nightShare;
        if (!(lit.intensity > 0.0f)) continue;
        const float reach = l.kind == LightKind::Directional
                                ? 0.0f
                                : std::max(glm::length(l.position - focus) - l.range, 0.0f);
        // A light meant for some layers only (the fill on the gun in hand) was put there for
        // the cameras that see them: it comes before the lamps around, however near they are.
        const bool dedicated = l.cullingMask != ~0u;
        local.emplace_back(dedicated ? -1.0f : reach, lit);
    }
    std::stable_sort(local.begin(), local.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < local.size() && static_cast<int>(i) < kMaxLocalLights; ++i)
        chosen.push_back(local[i].second);
    return chosen;
}

LightChoice::Set LightChoice::All(const std::vector<LightItem>& lights) {
    const int n = std::min(static_cast<int>(lights.size()), kMaxLights);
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
            if (!(glm::dot(d, d) < reach * reach)) continue;
        }
        set |= 1u << i;
    }
    return set;
}

int LightChoice::Count(Set set) {
    return std::min(std::popcount(set), kMaxLights);
}

int LightChoice::Pack(const std::vector<LightItem>& lights, Set set, Vec4* position,
                      Vec4* direction, Vec4* color) {
    int count = 0;
    const int n = std::min(static_cast<int>(lights.size()), kMaxLights);
    for (int i = 0; i < n; ++i) {
        if ((set & (1u << i)) == 0) continue;
        const LightItem& l = lights[static_cast<std::size_t>(i)];
        const float kind = l.kind == LightKind::Directional ? 0.0f
                           : l.kind == LightKind::Point     ? 1.0f
                                                            : 2.0f;
        position[count] = Vec4(l.position, kind);
        direction[count] =
            Vec4(engine::math::NormalizedOrZero(l.direction), std::max(l.range, 0.0f));
        const float halfAngle =
            std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * engine::math::kDeg2Rad;
        color[count] = Vec4(l.color * std::max(l.intensity, 0.0f), std::cos(halfAngle));
        ++count;
    }
    for (int i = count; i < kMaxLights; ++i)
        position[i] = direction[i] = color[i] = Vec4{0.0f};
    return count;
}

}  // namespace desktop
