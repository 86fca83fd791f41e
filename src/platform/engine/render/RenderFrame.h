#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderSettings.h"

namespace engine {

class Light;
class Material;
class Mesh;
class MeshRenderer;

// One mesh to draw: the renderer reads mesh and material and draws with the model matrix.
struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    float distance = 0.0f;  // from the camera, along its view
    int meshIndex = 0;      // which of the renderer's meshes: 0 its own, n its n-th far one
    // Opaque, lit and able to throw a shadow into the sun's square: drawn into its map.
    bool reachesShadow = false;
    // Which of the renderer's meshes the sun's map draws: chosen at the map's texels a metre,
    // which are fewer than the view's pixels a metre for nearly everything.
    int shadowMeshIndex = 0;
};

// One camera's pass: clear, then opaque items front to back, then blended ones back to front
// (each in render queue order).
struct CameraView {
    const Camera* camera = nullptr;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 position{0.0f};
    Vec4 viewport{0.0f};  // pixels: x, y, width, height
    CameraClearFlags clear = CameraClearFlags::Skybox;
    Vec4 clearColor{0.0f};
    std::vector<DrawItem> items;
    // Opaque lit items outside the view whose shadows can fall into it (cameras that draw the
    // sky, under a directional light): drawn only into the shadow map.
    std::vector<DrawItem> shadowCasters;
};

struct LightItem {
    const Light* light = nullptr;
    Vec3 position{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

// Everything one frame draws, in order: what the desktop renderer walks and the debug dump
// lists.
struct RenderFrame {
    std::vector<CameraView> cameras;  // in rising depth
    std::vector<LightItem> lights;
    RenderSettings settings;
};

}  // namespace engine
