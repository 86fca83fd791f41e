/*
 * Collects level and ad events in memory and hands them to the sink in batches. The recording
 * calls all end in Record, which stamps the time and caps the buffer; Flush empties the buffer
 * only once the sink has accepted it.
 */
#include "platform/services/Analytics.h"

#include "platform/engine/World.h"

namespace services {

Analytics::Analytics(engine::World& world, std::unique_ptr<AnalyticsSink> sink)
    : world_(&world), sink_(std::move(sink)) {}

void Analytics::LevelStart(std::string_view scene, int mission) {
    Record(LevelEventKind::Start, AdEventKind::None, scene, mission, {});
}
void Analytics::LevelComplete(std::string_view scene, int mission) {
    Record(LevelEventKind::Complete, AdEventKind::None, scene, mission, {});
}
void Analytics::LevelFail(std::string_view scene, int mission) {
    Record(LevelEventKind::Fail, AdEventKind::None, scene, mission, {});
}

// Start only fills the level slot here: ToJson ignores it whenever the ad kind is not None.
void Analytics::Ad(AdEventKind kind, std::string_view scene, std::string_view placement) {
    Record(LevelEventKind::Start, kind, scene, 0, placement);
}
void Analytics::RewardPaid(std::string_view scene, std::string_view reward) {
    Record(LevelEventKind::Start, AdEventKind::RewardPaid, scene, 0, reward);
}

void Analytics::Record(LevelEventKind kind, AdEventKind ad, std::string_view scene, int mission,
                       std::string_view detail) {
    // Makes room before adding, so the buffer never exceeds kMaxPending.
    if (pending_.size() >= kMaxPending) {
        world_->log().Warning("analytics: too many undelivered events; dropping the oldest");
        pending_.erase(pending_.begin());
    }
    pending_.push_back(AnalyticsEvent{kind, std::string(scene), mission, world_->clock().Now(), ad,
                                      std::string(detail)});
}

bool Analytics::Flush() {
    if (pending_.empty()) return true;
    std::string error;
    if (!sink_->Write(pending_, error)) {
        // Logs the first failure of a run; a successful write arms the message again.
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
