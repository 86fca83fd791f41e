/*
 * Fetches the ad services record from the world's shared state.
 */
#include "platform/services/AdServices.h"

#include "platform/engine/World.h"

namespace services {

AdServices& AdServices::Of(engine::World& world) {
    return world.Shared<AdServices>();
}

}  // namespace services
