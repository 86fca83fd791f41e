#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "autoplay/CareerBot.h"
#include "autoplay/CareerReport.h"
#include "platform/engine/System.h"

namespace engine {
class World;
}

namespace autoplay {

// Writes a career down as it is played, for the report. Like the mission recorder it makes no
// decisions and may read what a player cannot see: the store's keys and the mission scene's
// panels. Purchases, rewards and waiting are handed to it as they happen and belong to the
// mission attempted next and to the day they happened on.
class CareerRecorder : public engine::System {
public:
    CareerRecorder(engine::World& world, CareerReport& report, int lastMission);

    void StartDay(int day);
    void EndDay();
    void Noted(const std::vector<BotNote>& notes);
    void Waited(double minutes);
    // The first win of the career's last mission has been written down.
    bool finished() const {
        return report_.missions[static_cast<std::size_t>(lastMission_ - 1)].wins > 0;
    }

    void SceneLoaded() override;
    void SceneUnloading() override;
    void EndFrame() override;

private:
    enum class Result { None, Won, Lost };

    void Open(int mission);
    void Close(Result result);
    SlotLevels Slot(std::string_view slotKey) const;
    CareerDay& Today();

    engine::World& world_;
    CareerReport& report_;
    int lastMission_ = 30;
    bool freshScene_ = false;
    bool open_ = false;
    int mission_ = 0;
    double startedAt_ = 0.0;
    double resultAt_ = -1.0;
    Result result_ = Result::None;
    std::vector<std::string> pendingBought_;
    double pendingWait_ = 0.0;
};

}  // namespace autoplay
