#include "ads/RewardTimer.h"

#include "ads/TimerClock.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Label.h"
#include "progress/ProgressStore.h"

namespace ads {

namespace {
// The label is rewritten five times a second, not every frame.
constexpr double kDisplayInterval = 0.2;
}  // namespace

void RewardTimer::Start() {
    stop = true;
    progress::ProgressStore(world()).SetInt(key_, 1);
}

// Switching the object off stops the label's sequence with it.
void RewardTimer::OnEnable() {
    if (!stop) StartDisplay();
}

void RewardTimer::startTimer(float from) {
    timeLeft = from;
    stop = false;
    StartDisplay();
}

void RewardTimer::Update() {
    progress::ProgressStore store(world());
    if (store.GetInt(key_) == 0 && once) {
        once = false;
        stop = false;
        timeLeft = Delay_Time;
        StartDisplay();
    }
    if (stop) {
        store.SetInt(key_, 1);
        once = true;
        return;
    }
    TimerClock clock{timeLeft, minutes, seconds};
    stop = clock.Count(world().time().deltaTime());
    timeLeft = clock.timeLeft;
    minutes = clock.minutes;
    seconds = clock.seconds;
}

void RewardTimer::StartDisplay() {
    StopTask(display_);
    display_ = StartTask(updateTimer());
}

// Writes before it counts: its first text shows where the last cooldown ended, for a moment.
engine::Task RewardTimer::updateTimer() {
    while (!stop) {
        if (engine::Label* label = Statictext.Get())
            label->SetText(TimerClock::Format(minutes, seconds));
        co_await engine::WaitSeconds(kDisplayInterval);
    }
}

}  // namespace ads
