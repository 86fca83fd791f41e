#pragma once

#include <string>
#include <string_view>

#include "platform/engine/time/Culture.h"
#include "platform/engine/time/Elapsed.h"

namespace engine {

class World;

// The date operations game code calls, on the world's clock and culture: now as text, a
// stored text read back, and the time elapsed since it. A text that cannot be read back is
// reported through ParsedDate's error; the caller decides what its screen does then.
class Dates {
public:
    static std::string NowText(World& world);
    static ParsedDate Parse(World& world, std::string_view text);
    static Elapsed Since(World& world, Clock::TimePoint wallTime);
};

}  // namespace engine
