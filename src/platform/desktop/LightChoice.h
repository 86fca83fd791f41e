#pragma once

#include <cstdint>
#include <vector>

#include "platform/desktop/RenderFrame.h"
#include "platform/engine/Math.h"

namespace desktop {

// Which lights a camera draws with, and which of those can reach a given shape. Every light a
// draw carries costs each of its pixels on a software renderer, whether the pixel is in the
// light's reach or not; a lamp whose range ends short of a shape adds exactly nothing to it,
// so a draw may leave such lamps out and look the same.
class LightChoice {
public:
    // Lights in one draw, and lamps and other local lights a camera chooses besides the sun.
    static constexpr int kMaxLights = 8;
    static constexpr int kMaxLocalLights = 4;

    // Bit i stands for light i of a camera's list.
    using Set = std::uint32_t;

    // The camera's lights: the sun or moon first (the shadowed light), then the local lights
    // that reach nearest to where it looks. nightShare scales lights that shine only at night
    // (0 leaves them out).
    static std::vector<LightItem> ForCamera(const RenderFrame& frame, const CameraItem& camera,
                                            float nightShare);

    // The lights of the list that can add to a shape inside the sphere: directional ones
    // always, point and spot lights when their range touches it.
    static Set Reaching(const std::vector<LightItem>& lights, const engine::Vec3& centre,
                        float radius);
    // Every light of the list that a draw can carry.
    static Set All(const std::vector<LightItem>& lights);
    static int Count(Set set);

    // The set's lights in list order as the lit shader takes them (xyz position and w kind;
    // xyz direction and w range; rgb colour times intensity and w the cone's cosine), the rest
    // of the kMaxLights slots zero. Returns how many were packed.
    static int Pack(const std::vector<LightItem>& lights, Set set, engine::Vec4* position,
                    engine::Vec4* direction, engine::Vec4* color);
};

}  // namespace desktop
