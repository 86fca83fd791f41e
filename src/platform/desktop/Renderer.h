#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/GlProgram.h"
#include "platform/desktop/Image.h"
#include "platform/desktop/RenderFrame.h"
#include "platform/desktop/TextRenderer.h"
#include "platform/desktop/TextureCache.h"

namespace desktop {

// Counts of the last drawn frame, for tests and benchmarks.
struct RenderStats {
    int cameras = 0;    // cameras that drew
    int drawCalls = 0;  // 3D draw calls (each may draw many instances)
    int instances = 0;  // shapes drawn in 3D, over all cameras
    int uiItems = 0;
};

// Draws a RenderFrame with OpenGL, keeping to what OpenGL ES 3.0 also has. Each enabled camera
// draws in depth order into its viewport: clear, opaque shapes batched into instanced draws by
// mesh and texture, the sky behind them, decals, then blended shapes from far to near. The UI
// is drawn last over everything, in window pixels. Lighting is forward: one ambient term from
// the sky and up to kMaxLights directional, point or spot lights per frame, with fog toward the
// sky's horizon.
class Renderer {
public:
    static constexpr int kMaxLights = 8;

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

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        std::uint32_t version = 0;
        std::int64_t lastUsed = 0;
        bool builtIn = false;  // the built-in shapes stay for the renderer's life
    };
    struct Batch;
    struct CameraSetup;

    GpuMesh& MeshFor(const DrawItem& item);
    void Upload(GpuMesh& mesh, const float* vertices, int vertexCount, const std::uint32_t* indices,
                int indexCount);
    void DrawCamera(const RenderFrame& frame, int cameraIndex, int width, int height);
    void SetLitUniforms(const RenderFrame& frame, const CameraSetup& setup);
    void DrawBatches(std::vector<Batch>& batches);
    void DrawSky(const RenderFrame& frame, const CameraSetup& setup);
    void DrawUi(const RenderFrame& frame, int width, int height);
    void DrawUiQuad(const UiItem& item, unsigned texture, engine::Vec2 position, engine::Vec2 size,
                    bool text);
    void ReleaseUnusedMeshes();

    GlProgram lit_, sky_, ui_;
    TextureCache textures_;
    TextRenderer text_;
    std::unordered_map<const void*, GpuMesh> meshes_;
    unsigned instanceBuffer_ = 0;
    unsigned emptyVao_ = 0;
    unsigned quadVao_ = 0, quadVbo_ = 0;
    std::vector<float> instanceData_;
    RenderStats stats_;
    std::int64_t frame_ = 0;
    bool textReady_ = false;
};

}  // namespace desktop
