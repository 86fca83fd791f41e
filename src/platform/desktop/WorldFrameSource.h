#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/desktop/FrameSource.h"
#include "platform/desktop/Image.h"
#include "platform/engine/render/SurfacePainter.h"
#include "platform/engine/ui/Icon.h"

namespace engine {
struct UiDrawItem;
struct DrawItem;
class Material;
class Mesh;
class Texture2D;
class World;
}  // namespace engine

namespace desktop {

// The frame the world shows: its render system's cameras (each with the shapes inside its
// view), lights, sky and fog, then its UI canvases. Meshes and textures are handed to the
// renderer by keys of this source's own, held with the engine's objects they came from while
// they are drawn, so an object made where a destroyed one was can never show the old pixels.
class WorldFrameSource : public FrameSource {
public:
    // Counts itself among the world's viewers while it lives.
    explicit WorldFrameSource(engine::World& world);
    ~WorldFrameSource() override;
    void Collect(RenderFrame& frame, int width, int height) override;

    // Icons are painted at this size (in pixels) or the next power of two above the size shown.
    static int IconSizeFor(float shownSize);
    // Icons painted on the calling thread because a frame wanted them before the worker had
    // them ready (or they were not in the scene when it loaded).
    int iconsPaintedInFrames() const { return iconsPainted_; }
    // Waits until the icons of the last scene loaded are painted and takes them.
    void FinishWarmingIcons() { TakeWarmedIcons(true); }
    // Surface patterns painted on the calling thread because a frame wanted one nobody had
    // started ahead (a surface made after its scene loaded).
    int patternsPaintedInFrames() const { return patternsPainted_; }

private:
    struct MeshEntry {
        std::shared_ptr<const engine::Mesh> mesh;
        std::uint32_t meshVersion = 0;
        std::uint32_t key = 0;  // changes whenever the vertices do
        std::vector<float> vertices;
        std::vector<std::uint32_t> indices;
        bool valid = false;  // the mesh's arrays agreed at this version
        std::int64_t lastSeen = 0;
    };
    // What a material's named properties say, read once for each of its versions.
    struct MaterialEntry {
        std::shared_ptr<const engine::Material> material;
        std::uint32_t materialVersion = 0;
        engine::Vec4 color{1.0f};
        engine::Vec4 tint{1.0f};
        bool tinted = false;
        engine::Vec4 rim{0.0f};
        engine::Vec3 emission{0.0f};
        float gloss = 0.0f;
        std::int64_t lastSeen = 0;
    };
    struct TextureEntry {
        std::shared_ptr<const engine::Texture2D> texture;
        std::uint32_t textureVersion = 0;
        std::uint32_t key = 0;
        std::int64_t lastSeen = 0;
    };

    void CollectScene(RenderFrame& frame, int width, int height);
    void CollectUi(RenderFrame& frame);
    static void RoundCorners(const engine::UiDrawItem& d, UiItem& item);
    MeshRef MeshFor(const std::shared_ptr<engine::Mesh>& mesh);
    const MaterialEntry& MaterialFor(const std::shared_ptr<engine::Material>& material);
    TextureRef TextureFor(const std::shared_ptr<engine::Texture2D>& texture);
    TextureRef PatternFor(engine::SurfacePattern pattern);
    // Nothing when the renderer's mesh cannot be drawn.
    std::optional<DrawItem> ItemFor(const engine::DrawItem& d);
    TextureRef IconFor(engine::Icon icon, int size);
    void WarmIcons();
    void WarmPatterns();
    void TakeWarmedIcons(bool wait);
    void Forget();

    engine::World& world_;
    std::unordered_map<const engine::Mesh*, MeshEntry> meshes_;
    std::unordered_map<const engine::Texture2D*, TextureEntry> textures_;
    std::unordered_map<const engine::Material*, MaterialEntry> materials_;
    using IconKey = std::pair<engine::Icon, int>;
    std::map<IconKey, Image> icons_;
    // The icons of the last scene loaded, painted by a worker so that neither the load nor a
    // frame of play waits for them; an icon wanted before they are done is painted at once.
    struct WarmBatch {
        std::vector<IconKey> keys;
        std::future<std::vector<Image>> pictures;
    };
    WarmBatch warming_;
    int warmedFor_ = -1;  // the scene load whose icons and patterns are being or were painted
    int iconsPainted_ = 0;
    // Painted once and kept: a pattern costs tens of milliseconds to paint and is shared by
    // every surface of its kind. Those of a scene's surfaces are painted by workers as it
    // loads, side by side, so that neither its first frame nor a surface first seen in play
    // waits for one to be painted alone; a pattern nobody asked ahead is painted when seen.
    std::array<engine::SurfacePixels, engine::kSurfacePatternCount> patterns_;
    std::array<std::future<engine::SurfacePixels>, engine::kSurfacePatternCount> patternsComing_;
    int patternsPainted_ = 0;
    std::uint32_t nextKey_ = 1;
    std::int64_t collects_ = 0;
};

}  // namespace desktop
