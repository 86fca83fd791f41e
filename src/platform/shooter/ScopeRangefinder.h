#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/physics/Layers.h"

namespace engine {
class Label;
class GameObject;
}  // namespace engine

namespace shooter {

// The scope's rangefinder: the distance in whole metres to what the reticle is on, measured by
// one ray a frame from the eye along the view against whatever a shot would strike, and shown
// on the lens ("136 m"; "--- m" when nothing is in reach). On an enemy the reading takes the
// target colour. It lives on the scope's own object, so it casts only while the scope is up.
class ScopeRangefinder : public engine::Component {
public:
    engine::Ref<engine::GameObject> eye;  // the camera the scope looks through
    engine::Ref<engine::Label> readout;
    engine::LayerMask mask = engine::kDefaultRaycastLayers;
    int targetLayer = -1;  // the layer of what the reading marks in targetColor
    float maxRange = 1000.0f;
    engine::Vec4 color{0.85f, 0.95f, 0.8f, 1.0f};
    engine::Vec4 targetColor{1.0f, 0.35f, 0.25f, 1.0f};

    // The last reading: metres to the point under the reticle, or nothing in reach.
    bool inReach() const { return inReach_; }
    float range() const { return range_; }
    bool onTarget() const { return onTarget_; }

    // After every Update, so the ray leaves from where the view ended up this frame.
    void LateUpdate() override;

private:
    bool inReach_ = false;
    bool onTarget_ = false;
    float range_ = 0.0f;
};

}  // namespace shooter
