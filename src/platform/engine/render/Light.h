#pragma once

#include <cstdint>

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
    // The layers it lights, one bit each. A camera lights what it draws only with the lights
    // meant for at least one of the layers it sees: a fill on the weapon in hand lights
    // nothing of the world behind it.
    std::uint32_t cullingMask = 0xffffffffu;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
