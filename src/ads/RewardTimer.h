#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class Label;
}

namespace ads {

// The cooldown behind one free offer. It owns one allowance key of the store (1 available,
// 0 spent): when the offer spends it, the timer counts Delay_Time seconds of game time, showing
// what is left on its label, and then gives it back. It counts only while its object is
// active, keeps no time stamp, and gives the allowance back whenever its screen starts. Its
// label goes on counting when the object comes back mid-cooldown.
class RewardTimer : public engine::Component {
public:
    engine::Ref<engine::Label> Statictext;
    float Delay_Time = 0.0f;
    float timeLeft = 300.0f;
    bool stop = true;
    float minutes = 0.0f;
    float seconds = 0.0f;
    bool once = true;

    // Starts a cooldown of from seconds (the game itself starts them by spending the key).
    void startTimer(float from);

    void Start() override;
    void OnEnable() override;
    void Update() override;

protected:
    explicit RewardTimer(std::string_view allowanceKey) : key_(allowanceKey) {}

private:
    void StartDisplay();
    engine::Task updateTimer();

    std::string_view key_;
    engine::TaskHandle display_;
};

}  // namespace ads
