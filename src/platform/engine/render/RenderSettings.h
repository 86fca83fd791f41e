#pragma once

#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/render/Material.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The look of the whole scene: the sky drawn behind everything (day or night), the light
// that reaches every surface, and the fog. A scene load starts from these defaults.
struct RenderSettings {
    std::shared_ptr<Material> skybox;
    Vec4 ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
};

}  // namespace engine
