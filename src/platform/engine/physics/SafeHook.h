#pragma once

#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace engine::physics_detail {

// Calls one physics hook of a component. Nothing a handler throws may escape into the step:
// it is reported and the other receivers still hear the event.
template <class Call>
void CallHook(World& world, Component& receiver, const char* hook, Call&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        world.log().Error(receiver.DebugName() + " " + hook + " failed: " + e.what());
    } catch (...) {
        world.log().Error(receiver.DebugName() + " " + hook + " failed");
    }
}

}  // namespace engine::physics_detail
