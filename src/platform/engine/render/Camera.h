#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

// What a camera paints before drawing: the scene's sky, a flat colour, only a fresh depth
// buffer (drawing over the cameras before it), or nothing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A perspective view from its object: +Z forward, +Y up. Cameras draw in rising depth, each
// over the ones before it. A far clip plane at or inside the near one draws no objects, which
// is how a camera is blanked without disabling it.
class Camera : public Component {
public:
    struct Ray {
        Vec3 origin{0.0f};
        Vec3 direction{0.0f, 0.0f, 1.0f};
    };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Vec4 backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    std::uint32_t cullingMask = 0xffffffffu;  // layers drawn, one bit each
    // The part of the screen drawn into, in fractions: x, y (from the bottom left), w, h.
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* main(World& world);

    bool drawsObjects() const { return farClipPlane > nearClipPlane && nearClipPlane > 0.0f; }
    // World to view space in the renderer's right-handed convention (looking down -Z).
    Mat4 ViewMatrix() const;
    // View to clip space for OpenGL's -1..1 depth; aspect is width / height of the viewport.
    Mat4 ProjectionMatrix(float aspect) const;
    // The ray from the camera through a screen point in pixels, (0, 0) at the bottom left.
    Ray ScreenPointToRay(const Vec2& pixel, const Vec2& screenSize) const;
    // A world point on the screen in pixels, z its distance in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& point, const Vec2& screenSize) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
