#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/desktop/FrameSource.h"
#include "platform/desktop/Image.h"
#include "platform/engine/render/SurfacePainter.h"
#include "platform/engine/ui/Icon.h"

namespace engine {
struct DrawItem;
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
    explicit WorldFrameSource(engine::World& world) : world_(world) {}
    void Collect(RenderFrame& frame, int width, int height) override;

    // Icons are painted at this size (in pixels) or the next power of two above the size shown.
    static int IconSizeFor(float shownSize);

private:
    struct MeshEntry {
        std::shared_ptr<const engine::Mesh> mesh;
        std::uint32_t meshVersion = 0;
        std::uint32_t key = 0;  // changes whenever the vertices do
        std::vector<float> vertices;
        std::vector<std::uint32_t> indices;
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
    MeshRef MeshFor(const std::shared_ptr<engine::Mesh>& mesh);
    TextureRef TextureFor(const std::shared_ptr<engine::Texture2D>& texture);
    TextureRef PatternFor(engine::SurfacePattern pattern);
    DrawItem ItemFor(const engine::DrawItem& d);
    TextureRef IconFor(engine::Icon icon, int size);
    void Forget();

    engine::World& world_;
    std::unordered_map<const engine::Mesh*, MeshEntry> meshes_;
    std::unordered_map<const engine::Texture2D*, TextureEntry> textures_;
    std::map<std::pair<engine::Icon, int>, Image> icons_;
    // Painted on first sight and kept: a pattern costs a few milliseconds to paint and is
    // shared by every surface of its kind.
    std::array<engine::SurfacePixels, engine::kSurfacePatternCount> patterns_;
    std::uint32_t nextKey_ = 1;
    std::int64_t collects_ = 0;
};

}  // namespace desktop
