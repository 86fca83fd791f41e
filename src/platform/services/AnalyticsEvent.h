#pragma once

#include <string>

#include "platform/engine/Clock.h"

namespace services {

enum class LevelEventKind { Start, Complete, Fail };

// One level event as the analytics service records it.
struct AnalyticsEvent {
    LevelEventKind kind = LevelEventKind::Start;
    std::string scene;
    int mission = 0;
    engine::Clock::TimePoint time;  // UTC, from the world's clock

    bool operator==(const AnalyticsEvent&) const = default;
    // One line of JSON: {"event":"level_start","scene":"...","mission":3,"time":"...Z"}.
    std::string ToJson() const;
};

}  // namespace services
