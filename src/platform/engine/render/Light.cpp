/*
 * Registers the light with its world's RenderSystem while enabled; disabling skips the removal
 * when no system is found.
 */
#include "platform/engine/render/Light.h"

#include "platform/engine/World.h"
#include "platform/engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() {
    RenderSystem::Of(world()).Add(this);
}

void Light::OnDisable() {
    if (auto* render = world().FindSystem<RenderSystem>()) render->Remove(this);
}

}  // namespace engine
