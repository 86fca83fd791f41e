#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace shooter {

// The flash at a gun's muzzle: a star of blades about the barrel's line, a cone of flame along
// it and a hot core, drawn additively. Whoever fires the gun shows and hides the flash's
// renderer (and sets its tint); this component only sees each new flash come up and leaves a
// puff of smoke at the muzzle through the scene's Effects. It reads nothing the shooting
// reads and draws no random numbers, so it changes no shot.
class MuzzleFlash : public engine::Component {
public:
    // The star mesh, one unit across its blades, the cone reaching 2.2 units along +Z.
    static std::shared_ptr<engine::Mesh> StarMesh();
    // Gives a flash object its renderer (hidden), an additive material of that tint, the star
    // at size (its blades' reach, in metres) and this component.
    static engine::MeshRenderer* Dress(engine::GameObject& flash, const engine::Vec4& tint,
                                       float size);

    float smokeSize = 0.1f;  // the smoke puff's size at the start, metres
    int flashesSeen() const { return flashes_; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Ref<engine::MeshRenderer> renderer_;
    bool wasShown_ = false;
    float lastAlpha_ = 0.0f;
    int flashes_ = 0;
};

}  // namespace shooter
