/*
 * Compares the current skybox with the last one handled and rewrites light and fog only on a
 * change.
 */
#include "missions/SkyLighting.h"

#include "platform/engine/World.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderSystem.h"

namespace missions {

void SkyLighting::LateUpdate() {
    engine::RenderSettings& settings = engine::RenderSystem::Of(world()).settings();
    const engine::Material* sky = settings.skybox.get();
    // The flag forces the first pass: shown_ starts null, so a scene without a sky would otherwise
    // never be lit.
    if (applied_ && sky == shown_) return;
    applied_ = true;
    shown_ = sky;
    // Without the null test, a missing sky and an unset night material would compare equal and
    // count as night.
    const bool dark = sky != nullptr && sky == night.get();
    settings.ambientLight = dark ? nightAmbient : dayAmbient;
    settings.fog = sky != nullptr;
    settings.fogMode = engine::FogMode::ExponentialSquared;
    settings.fogDensity = dark ? nightHaze : dayHaze;
    if (sky != nullptr) settings.fogColor = sky->GetColor("_HorizonColor");
    if (engine::Light* light = sun.Get()) {
        light->intensity = dark ? nightIntensity : dayIntensity;
        light->color = dark ? nightColour : dayColour;
    }
}

}  // namespace missions
