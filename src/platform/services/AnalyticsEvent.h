#pragma once

#include <string>

#include "platform/engine/Clock.h"

namespace services {

enum class LevelEventKind { Start, Complete, Fail };

// What an ad did; None marks a level event. Ad events carry the ad's placement
// ("interstitial", "rewardedVideo"), a paid reward what it paid ("gold+10").
enum class AdEventKind { None, Shown, Finished, Skipped, Failed, RewardPaid };

// One event as the analytics service records it.
struct AnalyticsEvent {
    LevelEventKind kind = LevelEventKind::Start;
    std::string scene;
    int mission = 0;
    engine::Clock::TimePoint time;  // UTC, from the world's clock
    AdEventKind ad = AdEventKind::None;
    std::string detail = {};  // ad events: the placement; a paid reward: what it paid

    bool operator==(const AnalyticsEvent&) const = default;
    // One line of JSON: {"event":"level_start","scene":"...","mission":3,"time":"...Z"}; ad
    // events name "ad" instead of the mission, a paid reward "reward".
    std::string ToJson() const;
};

}  // namespace services
