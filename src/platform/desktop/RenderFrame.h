#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace desktop {

// What one frame draws, as plain data. A FrameSource fills it from whatever the world holds
// (render components, the UI canvas); the Renderer draws it. Keeping the two apart lets the
// renderer be tested and measured without a scene, and lets the same frame be drawn again for
// a screenshot.

enum class Shape : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad };
inline constexpr int kShapeCount = 6;

// Pixels that a material or a UI image shows. The key names the texture across frames; a new
// version makes the renderer upload the pixels again.
struct TextureRef {
    const void* key = nullptr;
    std::uint32_t version = 0;
    int width = 0;
    int height = 0;
    const std::uint8_t* rgba = nullptr;  // width * height * 4 bytes, top row first
    bool smooth = true;                  // linear filtering; false for crisp pixel art
    explicit operator bool() const { return key != nullptr && rgba != nullptr; }
};

// A triangle mesh that is not one of the built-in shapes. Interleaved vertices: position (3),
// normal (3), texture coordinate (2).
struct MeshRef {
    const void* key = nullptr;
    std::uint32_t version = 0;
    const float* vertices = nullptr;
    int vertexCount = 0;
    const std::uint32_t* indices = nullptr;
    int indexCount = 0;
    explicit operator bool() const { return key != nullptr && vertices != nullptr; }
};

// Opaque shapes are drawn first, then decals (on surfaces, no depth write), then blended shapes
// back to front (the muzzle flash, tracers, glass).
enum class BlendMode : std::uint8_t { Opaque, Decal, Alpha, Additive };

struct DrawItem {
    Shape shape = Shape::Box;
    MeshRef mesh;  // when set, drawn instead of the shape
    engine::Mat4 model{1.0f};
    engine::Vec4 color{1.0f};
    TextureRef texture;
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;
    int layer = 0;  // the object's layer, tested against each camera's culling mask
};

enum class LightKind : std::uint8_t { Directional, Point, Spot };

struct LightItem {
    LightKind kind = LightKind::Directional;
    engine::Vec3 position{0.0f};
    engine::Vec3 direction{0.0f, -1.0f, 0.0f};  // where the light shines
    engine::Vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot
    float spotAngle = 30.0f;  // spot: full cone angle in degrees
};

enum class SkyKind : std::uint8_t { Day, Night };

struct SkyItem {
    SkyKind kind = SkyKind::Day;
    // Exponential-squared fog toward the sky's horizon colour; 0 turns it off.
    float fogDensity = 0.01f;
};

enum class CameraClear : std::uint8_t { Sky, Color, DepthOnly, Nothing };

struct CameraItem {
    engine::Vec3 position{0.0f};
    engine::Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f;                 // lower depths draw first
    engine::Vec4 viewport{0, 0, 1, 1};  // x, y, width, height as fractions, y from the bottom
    CameraClear clear = CameraClear::Sky;
    engine::Vec4 clearColor{0, 0, 0, 1};
    std::uint32_t cullingMask = 0xffffffffu;
};

enum class TextAlign : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial };

// One UI element in window pixels (origin top left), drawn in list order over the 3D passes.
struct UiItem {
    enum class Kind : std::uint8_t { Rect, Image, Text };
    Kind kind = Kind::Rect;
    engine::Vec2 position{0.0f};  // top-left corner
    engine::Vec2 size{0.0f};
    engine::Vec4 color{1.0f};
    float rotation = 0.0f;      // degrees anticlockwise, about the rect's centre
    float cornerRadius = 0.0f;  // rounded corners, in window pixels
    // Image
    TextureRef texture;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
    // Text
    std::string text;
    float fontSize = 24.0f;  // in window pixels
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = false;
};

struct RenderFrame {
    std::vector<CameraItem> cameras;
    std::vector<DrawItem> draws;
    std::vector<LightItem> lights;
    SkyItem sky;
    std::vector<UiItem> ui;

    void Clear() {
        cameras.clear();
        draws.clear();
        lights.clear();
        sky = {};
        ui.clear();
    }
};

}  // namespace desktop
