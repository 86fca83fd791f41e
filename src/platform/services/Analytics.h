#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/System.h"
#include "platform/services/AnalyticsSink.h"

namespace engine {
class World;
}

namespace services {

// The analytics service: level start, complete and fail with the scene's name and the
// mission number; ads shown, finished, skipped and failed with their placement, and the
// rewards they paid. Events are kept in memory and delivered in one batch at scene loads and at
// quit, so recording one never touches the disk mid-mission. A batch the sink refuses is kept
// and offered again at the next flush (up to kMaxPending events, the oldest dropped first).
class Analytics : public engine::System {
public:
    static constexpr size_t kMaxPending = 10000;

    Analytics(engine::World& world, std::unique_ptr<AnalyticsSink> sink);

    void LevelStart(std::string_view scene, int mission);
    void LevelComplete(std::string_view scene, int mission);
    void LevelFail(std::string_view scene, int mission);
    void Ad(AdEventKind kind, std::string_view scene, std::string_view placement);
    void RewardPaid(std::string_view scene, std::string_view reward);

    // Delivers what is pending; true when nothing is left.
    bool Flush();
    const std::vector<AnalyticsEvent>& pending() const { return pending_; }
    AnalyticsSink& sink() { return *sink_; }

    void SceneUnloading() override { Flush(); }
    void SceneLoaded() override { Flush(); }
    void Shutdown() override { Flush(); }

private:
    void Record(LevelEventKind kind, AdEventKind ad, std::string_view scene, int mission,
                std::string_view detail);

    engine::World* world_;
    std::unique_ptr<AnalyticsSink> sink_;
    std::vector<AnalyticsEvent> pending_;
    bool failing_ = false;  // report a failing sink once, not at every flush
};

}  // namespace services
