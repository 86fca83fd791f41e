#include "platform/services/Analytics.h"

#include "platform/engine/World.h"

namespace services {

Analytics::Analytics(engine::World& world, std::unique_ptr<AnalyticsSink> sink)
    : world_(&world), sink_(std::move(sink)) {}

void Analytics::LevelStart(std::string_view scene, int mission) {
    Record(LevelEventKind::Start, scene, mission);
}
void Analytics::LevelComplete(std::string_view scene, int mission) {
    Record(LevelEventKind::Complete, scene, mission);
}
void Analytics::LevelFail(std::string_view scene, int mission) {
    Record(LevelEventKind::Fail, scene, mission);
}

void Analytics::Record(LevelEventKind kind, std::string_view scene, int mission) {
    if (pending_.size() >= kMaxPending) {
        world_->log().Warning("analytics: too many undelivered events; dropping the oldest");
        pending_.erase(pending_.begin());
    }
    pending_.push_back(AnalyticsEvent{kind, std::string(scene), mission, world_->clock().Now()});
}

bool Analytics::Flush() {
    if (pending_.empty()) return true;
    std::string error;
    if (!sink_->Write(pending_, error)) {
        if (!failing_)
            world_->log().Error("analytics: " + error + "; the events are kept for the next try");
        failing_ = true;
        return false;
    }
    failing_ = false;
    pending_.clear();
    return true;
}

}  // namespace services
