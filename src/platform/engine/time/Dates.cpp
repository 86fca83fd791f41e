/*
 * Joins a world's clock and culture, so dates are written in local time and zoned texts are read
 * at the clock's UTC offset.
 */
#include "platform/engine/time/Dates.h"

#include "platform/engine/World.h"

namespace engine {

std::string Dates::NowText(World& world) {
    return Culture::Of(world).Format(world.clock().NowLocal());
}

ParsedDate Dates::Parse(World& world, std::string_view text) {
    return Culture::Of(world).Parse(text, world.clock().utcOffset());
}

Elapsed Dates::Since(World& world, Clock::TimePoint wallTime) {
    return Elapsed::Since(world.clock(), wallTime);
}

}  // namespace engine
