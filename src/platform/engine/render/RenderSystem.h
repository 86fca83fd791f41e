#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderFrame.h"
#include "platform/engine/render/RenderSettings.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class World;

// The world's list of what can be seen: every enabled renderer, camera and light, the scene's
// render settings and the shared meshes of the simple shapes. It draws nothing itself. The
// desktop renderer asks it for each frame's RenderFrame (cameras in depth order, each with the
// items inside its view) and draws that; headless, the same frame can be dumped as text.
class RenderSystem : public System {
public:
    // The side of the sun's shadow map in texels, which the casters gathered for it assume.
    static constexpr int kShadowMapSize = 1024;

    explicit RenderSystem(World& world) : world_(world) {}
    // The world's render system, made on first use.
    static RenderSystem& Of(World& world);

    RenderSettings& settings() { return settings_; }
    const RenderSettings& settings() const { return settings_; }
    // The scene's sky, shown by cameras that clear to it.
    void SetSkybox(std::shared_ptr<Material> sky) { settings_.skybox = std::move(sky); }

    // One mesh per shape per world, shared by every renderer of that shape.
    const std::shared_ptr<Mesh>& Primitive(PrimitiveShape shape);

    // What a frame on a screen of that size draws.
    RenderFrame BuildFrame(const Vec2& screenSize = {1280.0f, 720.0f}) const;
    // The frame as text, one line per camera, item and light.
    std::string DumpFrame(const Vec2& screenSize = {1280.0f, 720.0f}) const;

    int rendererCount() const { return static_cast<int>(renderers_.size()); }

    // Whether anything shows this world's frames: a front end that draws them counts itself in
    // for as long as it does. Work done only for the eye (a soldier's pose, which no collider
    // follows) is skipped while nothing does, as in a headless run.
    void AddViewer() { ++viewers_; }
    void RemoveViewer() {
        if (viewers_ > 0) --viewers_;
    }
    bool viewed() const { return viewers_ > 0; }

    // A new scene starts from the default settings.
    void SceneUnloading() override { settings_ = RenderSettings{}; }

private:
    friend class MeshRenderer;
    friend class Camera;
    friend class Light;

    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    CameraView BuildView(const Camera& camera, const Vec2& screenSize) const;

    World& world_;
    RenderSettings settings_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::array<std::shared_ptr<Mesh>, 6> primitives_;
    int viewers_ = 0;
};

}  // namespace engine
