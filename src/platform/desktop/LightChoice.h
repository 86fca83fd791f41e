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
    // The lights of the list of one kind.
    static Set OfKind(const std::vector<LightItem>& lights, LightKind kind);
    static int Count(Set set);

    // Pixels x0 <= x < x1, y0 <= y < y1 (y up, as GL counts them).
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
        PixelRect Meet(const PixelRect& o) const;
        PixelRect Join(const PixelRect& o) const;  // the smallest rect holding both
        bool operator==(const PixelRect&) const = default;
    };
    // A camera's eye, its axes (unit length), the tangents of half its field of view across
    // and up, and its near plane.
    struct View {
        engine::Vec3 position{0.0f}, forward{0.0f, 0.0f, 1.0f}, right{1.0f, 0.0f, 0.0f},
            up{0.0f, 1.0f, 0.0f};
        float tanX = 1.0f, tanY = 1.0f, nearClip = 0.3f;
    };
    // The viewport's pixels where anything inside the sphere and beyond the near plane can
    // show, with a pixel to spare: nothing when it is all behind the near plane, the whole
    // viewport when the eye is inside it.
    static PixelRect OnScreen(const View& view, const engine::Vec3& centre, float radius,
                              const PixelRect& viewport);
    // The same for what of a box, its sides along the world's axes, lies beyond the near
    // plane.
    static PixelRect BoxOnScreen(const View& view, const engine::Vec3& low,
                                 const engine::Vec3& high, const PixelRect& viewport);
    // Whether any point of the box is nearer the centre than radius.
    static bool Touches(const engine::Vec3& centre, float radius, const engine::Vec3& low,
                        const engine::Vec3& high);
    // Where each light of the list can show (its range's sphere on screen; a directional
    // light everywhere).
    static std::vector<PixelRect> Reach(const std::vector<LightItem>& lights, const View& view,
                                        const PixelRect& viewport);
    // The lights of the set whose reach meets the rect.
    static Set Meeting(const std::vector<PixelRect>& reach, Set set, const PixelRect& rect);

    // A part of the screen and the lights of a set that can show in it.
    struct Region {
        PixelRect rect;
        Set lights = 0;
    };
    // Cuts area into rects along the edges of the set's lights' reach, each with the lights
    // that reach all of it, and joins neighbours that have the same lights: every pixel of
    // area is in exactly one region.
    static std::vector<Region> Regions(const std::vector<PixelRect>& reach, Set set,
                                       const PixelRect& area);

    // The set's lights as the lit shader takes them: the directional ones first, then the
    // others, each in list order (xyz position and w kind;
    // xyz direction and w range; rgb colour times intensity and w the cone's cosine), the rest
    // of the kMaxLights slots zero. Returns how many were packed.
    static int Pack(const std::vector<LightItem>& lights, Set set, engine::Vec4* position,
                    engine::Vec4* direction, engine::Vec4* color);

private:
    // Slopes across (x / z) and up (y / z) to the viewport's pixels, with a pixel to spare.
    static PixelRect ToPixels(const View& view, float lowX, float highX, float lowY, float highY,
                              const PixelRect& viewport);
};

}  // namespace desktop
