/*
 * Hands out the Settings object shared through the given world.
 */
#include "platform/services/Settings.h"

#include "platform/engine/World.h"

namespace services {

Settings& Settings::Of(engine::World& world) {
    return world.Shared<Settings>();
}

}  // namespace services
