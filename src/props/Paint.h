#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Camera;
class Texture2D;
}  // namespace engine

namespace props {

// Paints with the pointer: while its primary button (or the first finger) is down, the ray of
// `cam` (the main camera unless the scene names another) through it finds a mesh collider whose
// renderer shows a texture, and the texel under the hit turns white. The texture painted is the
// struck renderer's own material's, so a wall whose material shares its texture with others marks
// them all.
class Paint : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    std::shared_ptr<engine::Texture2D> tex;

    // How far the ray reaches.
    static constexpr float kReach = 1000.0f;

    void Update() override;
};

}  // namespace props
