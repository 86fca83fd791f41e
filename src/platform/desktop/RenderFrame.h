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
// version makes the renderer upload the pixels again. Material textures run bottom row first,
// with texture coordinate (0, 0) at the bottom left; UI textures run top row first, as they
// appear on screen.
struct TextureRef {
    const void* key = nullptr;
    std::uint32_t version = 0;
    int width = 0;
    int height = 0;
    const std::uint8_t* rgba = nullptr;  // width * height * 4 bytes
    bool smooth = true;                  // linear filtering; false for crisp pixel art
    bool mipmaps = false;                // smaller copies for distant, tiled surfaces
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
    // When set, drawn into the sun's shadow map instead of mesh: a coarser one that is as good
    // at the map's texels.
    MeshRef shadowMesh;
    engine::Mat4 model{1.0f};
    engine::Vec4 color{1.0f};
    TextureRef texture;
    // A painted surface pattern: texture holds it, its alpha saying where color tints it, and
    // it repeats every tile metres across the shape's faces whatever the shape's size.
    bool patterned = false;
    float tile = 1.0f;
    engine::Vec4 rim{0.0f};       // rgb times strength, w the falloff power
    engine::Vec3 emission{0.0f};  // glow of its own, shown under a dark sky
    float gloss = 0.0f;           // 0..1: highlight and mirrored sky
    bool castsShadow = true;
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;
    int layer = 0;  // the object's layer, tested against each camera's culling mask
    // The cameras (by their index in the frame) that see this shape: a source that culls per
    // camera clears the bits of cameras the shape is outside of.
    std::uint32_t cameras = 0xffffffffu;
    // The cameras whose sun shadows this shape throws, seen or not.
    std::uint32_t shadowCameras = 0xffffffffu;
    // Which object of the world it shows, the same from frame to frame (0: not known).
    std::uint64_t object = 0;
};

enum class LightKind : std::uint8_t { Directional, Point, Spot };

struct LightItem {
    LightKind kind = LightKind::Directional;
    engine::Vec3 position{0.0f};
    engine::Vec3 direction{0.0f, -1.0f, 0.0f};  // where the light shines
    engine::Vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;                      // point and spot
    float spotAngle = 30.0f;                  // spot: full cone angle in degrees
    bool nightOnly = false;                   // shines only under a dark sky (street lamps)
    std::uint32_t cullingMask = 0xffffffffu;  // layers it lights: cameras seeing none skip it
};

enum class FogMode : std::uint8_t { None, Linear, Exponential, ExponentialSquared };

// The scene's sky, ambient light and fog. The sky is a gradient from the ground through the
// horizon to the zenith with a sun; a dark zenith shows stars.
struct SkyItem {
    engine::Vec3 zenith{0.20f, 0.42f, 0.78f};
    engine::Vec3 horizon{0.72f, 0.83f, 0.93f};
    engine::Vec3 ground{0.42f, 0.44f, 0.44f};
    engine::Vec3 sun{1.0f, 0.95f, 0.8f};
    float exposure = 1.0f;
    engine::Vec3 ambient{0.33f, 0.35f, 0.39f};  // light that reaches every surface
    FogMode fog = FogMode::ExponentialSquared;
    engine::Vec3 fogColor{0.72f, 0.83f, 0.93f};
    float fogDensity = 0.01f;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;

    static SkyItem Day();
    static SkyItem Night();
    // 0 under a day sky up to 1 under a dark one: stars, lamps and lit windows come out with it.
    float Darkness() const;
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

enum class FillMethod : std::uint8_t { None, Radial };

// One UI element in window pixels (origin top left), drawn in list order over the 3D passes.
struct UiItem {
    enum class Kind : std::uint8_t { Rect, Image, Text };
    Kind kind = Kind::Rect;
    // The widget shown, the same from frame to frame while it lives: what lets the renderer
    // keep what did not change.
    const void* source = nullptr;
    engine::Vec2 position{0.0f};  // top-left corner
    engine::Vec2 size{0.0f};
    engine::Vec4 color{1.0f};
    float rotation = 0.0f;      // degrees anticlockwise, about the rect's centre
    float cornerRadius = 0.0f;  // rounded corners, in window pixels
    // The corners cornerRadius rounds: 1 top-left, 2 top-right, 4 bottom-right, 8 bottom-left.
    std::uint8_t roundedCorners = 15;
    // The rect whose corners are rounded, when it is not the item's own (a band or a bar's fill
    // cut to the face it lies on): its centre from the item's centre, unturned, and its size.
    engine::Vec2 shapeOffset{0.0f};
    engine::Vec2 shapeSize{0.0f};  // 0: the item's own rect
    float outline = 0.0f;          // window pixels: only a frame this wide inside the outline
    // Image
    TextureRef texture;
    FillMethod fill = FillMethod::None;
    // Radial fill: the arc shown, in turns clockwise from the top (end may pass 1).
    float fillStart = 0.0f;
    float fillEnd = 1.0f;
    // Text
    std::string text;
    float fontSize = 24.0f;  // in window pixels
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = false;
};

// What the renderer may spend on the world's look: each can be turned off to measure what it
// costs or to spare a slow device.
struct RenderFeatures {
    bool shadows = true;
    bool patterns = true;     // painted surface textures
    bool nightLights = true;  // lamps, glowing windows
    bool rim = true;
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
