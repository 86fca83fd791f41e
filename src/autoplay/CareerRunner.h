#pragma once

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>

#include "autoplay/AutoplayBot.h"
#include "autoplay/CareerPolicy.h"
#include "autoplay/CareerReport.h"

namespace scenes {
struct SceneData;
}

namespace autoplay {

// What one career plays.
struct CareerOptions {
    std::uint64_t seed = 1;
    int days = 30;         // simulated days at most
    int lastMission = 30;  // the career ends once this mission is won
    std::string policy = "default";
    double frameTime = 1.0 / 60.0;    // game seconds a frame, fixed
    double missionTimeLimit = 600.0;  // game seconds before a mission is started again
    BotTuning tuning;
    const volatile std::sig_atomic_t* stop = nullptr;  // set to end the run at the next frame
};

// One run of the game from a brand-new store, played by a player who lives with it: the menu
// bot (CareerBot) between missions, the mission bot (AutoplayBot) in them, in one world that
// loads the menu and the mission scenes in turn as the game's own buttons ask. The clock is
// the world's, set to a fixed start: each day is a session of kSessionHours from the same hour,
// the next day begins a little over 24 hours after the last (so the daily bonus sees a new day)
// and opens the game afresh on the menu. While the bot waits for energy, the clock runs on in
// steps of kWaitStep a frame and the wait is counted. The house ads stand in for the ad
// networks, every video watched to its end.
class CareerRunner {
public:
    static constexpr double kSessionHours = 3.0;
    static constexpr int kWaitStepSeconds = 30;

    CareerRunner(CareerOptions options, std::shared_ptr<const scenes::SceneData> data);
    ~CareerRunner();
    CareerRunner(const CareerRunner&) = delete;
    CareerRunner& operator=(const CareerRunner&) = delete;

    CareerReport Run();
    // Empty when the career ran to its end (mission 30 won or the days used up).
    const std::string& error() const { return error_; }
    bool stopped() const { return stopped_; }

private:
    CareerOptions options_;
    std::shared_ptr<const scenes::SceneData> data_;
    std::string error_;
    bool stopped_ = false;
};

}  // namespace autoplay
