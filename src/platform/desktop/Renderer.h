#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/desktop/GlProgram.h"
#include "platform/desktop/Image.h"
#include "platform/desktop/LightChoice.h"
#include "platform/desktop/RenderFrame.h"
#include "platform/desktop/TextRenderer.h"
#include "platform/desktop/TextureCache.h"
#include "platform/desktop/UiPass.h"
#include "platform/engine/Math.h"

namespace desktop {

// Counts of the last drawn frame, for tests and benchmarks.
struct RenderStats {
    int cameras = 0;    // cameras that drew
    int drawCalls = 0;  // 3D draw calls (each may draw many instances)
    int instances = 0;  // shapes drawn in 3D, over all cameras
    int uiItems = 0;
    int shadowCasters = 0;                // instances drawn into shadow maps
    int shadowKept = 0;                   // casters whose depth was kept from a still map
    int shadowTriangles = 0;              // triangles drawn into shadow maps
    int sceneWidth = 0, sceneHeight = 0;  // the pixels the 3D view was drawn at
    double sceneSeconds = 0.0;            // what drawing it took, when timed
};

// Draws a RenderFrame with OpenGL, keeping to what OpenGL ES 3.0 also has. Each enabled camera
// draws in depth order into its viewport: the sun's shadow map (for cameras that show the
// sky), clear, opaque shapes batched into instanced draws by mesh and texture, the sky behind
// them, decals, then blended shapes from far to near. The UI is drawn last over everything, in
// window pixels. Lighting is forward: an ambient term from the sky and up to kMaxLights
// directional, point or spot lights per camera (the first directional light casting shadows,
// lamps chosen nearest to what the camera looks at), with haze toward the sky's horizon.
class Renderer {
public:
    static constexpr int kMaxLights = LightChoice::kMaxLights;
    // Lamps and other local lights a camera lights with, besides the sun; each draw carries
    // only those that reach its shapes.
    static constexpr int kMaxLocalLights = LightChoice::kMaxLocalLights;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GL context. False with the reason in error.
    bool Init(std::string& error);
    void Draw(const RenderFrame& frame, int width, int height);
    // The frame just drawn (before the buffers are swapped), top row first.
    Image ReadPixels(int width, int height) const;
    const RenderStats& stats() const { return stats_; }
    const UiStats& uiStats() const { return ui_.stats(); }
    // Off, the interface is drawn item by item every frame instead of keeping what stands still.
    void SetKeepUi(bool keep) { ui_.SetKeep(keep); }

    // The share of the window's width and height the 3D view is drawn at (0.5 to 1; the
    // interface is always drawn at full resolution).
    static constexpr float kMinSceneScale = 0.5f;
    void SetSceneScale(float scale);
    float sceneScale() const { return scale_; }
    // Waits for the 3D view to be drawn before the interface, to time it (stats().sceneSeconds):
    // the measure the dynamic scale needs.
    void SetTimeScene(bool on) { timeScene_ = on; }
    void SetFeatures(const RenderFeatures& features) { features_ = features; }
    // How draws are cut by the lamps that reach them: not at all (every draw carries all of
    // its camera's lights), where a cut saves more than its draws cost (the default), or
    // wherever a lamp can be left out (to check that cuts change no pixel). All three draw
    // the same pixels.
    enum class LampCuts : std::uint8_t { None, Paying, Every };
    void SetLampCuts(LampCuts cuts) { lampCuts_ = cuts; }
    const RenderFeatures& features() const { return features_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        std::uint32_t version = 0;
        std::int64_t lastUsed = 0;
        bool builtIn = false;  // the built-in shapes stay for the renderer's life
        // A sphere and a box round every vertex, in the mesh's own units.
        engine::Vec3 centre{0.0f};
        float radius = 0.0f;
        engine::Vec3 halfSize{0.0f};
    };
    struct Batch;
    struct CameraSetup;

    struct SceneTarget {
        unsigned framebuffer = 0, color = 0, depth = 0;  // color a texture, depth a buffer
        int width = 0, height = 0;
        bool complete = false;
        bool windowOrder = false;  // the colour in the window's byte order
        int filter = 0;            // the colour's filter as last set
    };
    bool BindSceneTarget(int width, int height);
    // Lays the scene over the whole window.
    void StretchScene(int width, int height);
    // A camera's viewport in pixels of a target width x height; draws is false for a camera
    // that draws nothing, not even its clear.
    struct CameraPixels {
        int x = 0, y = 0, w = 0, h = 0;
        bool draws = false;
    };
    static CameraPixels PixelsOf(const CameraItem& camera, int width, int height);
    GpuMesh& MeshFor(const DrawItem& item);
    GpuMesh& MeshFor(const MeshRef& ref, Shape shape);
    void Upload(GpuMesh& mesh, const float* vertices, int vertexCount, const std::uint32_t* indices,
                int indexCount);
    void DrawCamera(const RenderFrame& frame, int cameraIndex, int width, int height);
    // One look of the lit shader, as its defines: lights 0..8 (the first `directional` of
    // them directional, the rest point lights and, with spots, spot lights), fog mode 0..3,
    // lit, additive, textured.
    struct LitLook {
        int lights = 0;
        int fog = 0;
        bool lit = true;
        bool additive = false;
        bool textured = false;
        bool patterned = false;
        bool shadow = false;
        bool rim = false;
        bool reflect = false;
        int directional = 1;
        bool spots = false;
        int Key() const;
    };
    struct LitVariant {
        GlProgram program;
        std::uint64_t pass = 0;        // the camera pass its uniforms were last set for
        std::uint64_t lightsPass = 0;  // and its lights, which differ from draw to draw
        LightChoice::Set lights = 0;
    };
    // What a camera's drawing shares between its batches.
    struct Pass {
        const RenderFrame* frame = nullptr;
        const CameraSetup* setup = nullptr;
        std::uint64_t id = 0;
        const GlProgram* current = nullptr;
        std::vector<LightItem> lights;  // the camera's, the sun first
        bool shadow = false;            // the sun's shadow map is ready for this camera
        engine::Mat4 shadowMatrix{1.0f};
        float shadowOffset = 0.0f;
        float glow = 0.0f;
    };
    struct ShadowMap {
        unsigned framebuffer = 0, depth = 0;
        // The casters that stand still, alone: each frame's map starts as a copy of it.
        unsigned stillFramebuffer = 0, stillDepth = 0;
        bool complete = false, tried = false;
        // What the map holds: a digest of the light's square and of every caster's mesh and
        // pose. A world standing still (a sniper aiming) keeps its map from frame to frame.
        std::uint64_t holds = 0;
        // What the still map holds: the square and the still casters (0: nothing usable).
        std::uint64_t stillHolds = 0;
        // Each caster of the last frame by its mesh and pose.
        std::unordered_set<std::uint64_t> stood;
        // The last frame's casters by the object they show (those that say), and its square.
        std::unordered_set<std::uint64_t> objects;
        engine::Mat4 square{0.0f};
    };
    LitVariant* LitVariantFor(const LitLook& look, std::string& error);
    GlProgram* LitProgram(const LitLook& look, std::string& error);
    GlProgram* SkyProgram(bool stars, std::string& error);
    void SetLitUniforms(GlProgram& program, const RenderFrame& frame, const CameraSetup& setup);
    void SetLightUniforms(LitVariant& variant, LightChoice::Set set);
    void DrawBatches(std::vector<Batch>& batches);
    void ChooseLights(const RenderFrame& frame, const CameraItem& camera);
    // Splits each batch into draws by the lights that reach their shapes.
    void SplitByLights(std::vector<Batch>& batches);
    void ScissorTo(const LightChoice::PixelRect& rect);
    LightChoice::PixelRect cameraBox_;  // the camera's own scissor box
    float lightNear_ = 0.3f;            // and its near plane
    bool scissored_ = false;            // a draw's part of it is set instead
    bool DrawShadowMap(const RenderFrame& frame, int cameraIndex, const CameraItem& camera,
                       float aspect);
    void PackInstances(const std::vector<const DrawItem*>& items);
    void DrawCasters(const std::vector<const DrawItem*>& items);
    // What a caster is drawn with into the shadow map.
    static const MeshRef& CasterMesh(const DrawItem& item);
    static bool MakeDepthMap(unsigned& texture, unsigned& framebuffer, int size);
    void DrawSky(const RenderFrame& frame, const CameraSetup& setup);
    void ReleaseUnusedMeshes();

    std::unordered_map<int, std::unique_ptr<LitVariant>> litVariants_;
    GlProgram sky_, skyStars_, shadowProgram_, stretch_;
    ShadowMap shadowMap_;
    RenderFeatures features_;
    Pass pass_;
    SceneTarget sceneTarget_;
    float scale_ = 1.0f;
    bool timeScene_ = false;
    LampCuts lampCuts_ = LampCuts::Paying;
    bool sceneTargetSaid_ = false;
    std::uint64_t passId_ = 0;
    bool shaderErrorSaid_ = false;
    TextureCache textures_;
    TextRenderer text_;
    UiPass ui_;
    std::unordered_map<const void*, GpuMesh> meshes_;
    unsigned instanceBuffer_ = 0;
    unsigned emptyVao_ = 0;
    std::vector<float> instanceData_;
    RenderStats stats_;
    std::int64_t frame_ = 0;
    bool textReady_ = false;
};

}  // namespace desktop
