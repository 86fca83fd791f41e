#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class Light;
class Material;
}  // namespace engine

namespace missions {

// Lights the scene for the sky it shows: the mission controller only chooses the day or night
// sky, and this turns the sun into moonlight and the ambient light blue under the night sky
// (and restores them under any other), so a night mission looks like night and not like a day
// with a dark sky; and it hazes the distance towards the sky's horizon, by day and by night.
class SkyLighting : public engine::Component {
public:
    engine::Ref<engine::Light> sun;
    std::shared_ptr<engine::Material> night;
    float dayIntensity = 1.0f;
    float nightIntensity = 0.4f;
    engine::Vec4 dayAmbient{0.21f, 0.23f, 0.26f, 1.0f};
    engine::Vec4 nightAmbient{0.1f, 0.11f, 0.16f, 1.0f};
    engine::Vec4 dayColour{1.0f, 0.96f, 0.88f, 1.0f};
    engine::Vec4 nightColour{0.6f, 0.68f, 0.9f, 1.0f};
    // Squared-exponential haze in the horizon's colour: at 1 / density metres about two
    // thirds of a surface's own colour is gone.
    float dayHaze = 0.0035f;
    float nightHaze = 0.004f;

    void LateUpdate() override;

private:
    const engine::Material* shown_ = nullptr;
    bool applied_ = false;
};

}  // namespace missions
