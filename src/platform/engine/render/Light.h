#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

// A light at its object: a directional light shines along the object's +Z from infinitely
// far; point and spot lights reach range units, a spot within spotAngle degrees (the whole
// cone) about +Z. Lights while enabled and active.
class Light : public Component {
public:
    LightType type = LightType::Point;
    Vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    // Shines only under a dark sky, fading in as it darkens: a street lamp, a lit window.
    bool nightOnly = false;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
