#include "ads/CountDown.h"

#include "ads/TimerClock.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace ads {

namespace {
constexpr double kDisplayInterval = 0.2;
}  // namespace

CountDown::Shared& CountDown::shared(engine::World& world) {
    return world.Shared<Shared>();
}

std::optional<int> CountDown::LengthFor(int level) {
    if (level == 1) return 100;
    if (level == 2) return 120;
    if (level >= 3 && level <= 7) return 60 * level;
    if (level >= 8 && level <= 10) return 480;
    if (level == 11) return 500;
    if (level >= 12 && level <= 28) return 500 + 10 * (level - 11);
    if (level == 29 || level == 30) return 700;
    return std::nullopt;
}

void CountDown::Start() {
    if (!text) text = GetComponent<engine::Label>();
    progress::ProgressStore store(world());
    const std::optional<int> length = LengthFor(store.GetInt(progress::key::kLevelCount));
    if (!length) return;
    store.SetInt(progress::key::kTime, *length);
    startTimer(static_cast<float>(*length));
}

void CountDown::startTimer(float from) {
    Shared& s = shared(world());
    s.stop = false;
    s.timeLeft = from;
    Count();
    shows_ = true;
    StartDisplay();
}

// Switching the object off stops the label's sequence with it (the pause panel hides the
// mission's HUD): back in view, a countdown still running shows its time again instead of the
// text it had when the game was paused.
void CountDown::OnEnable() {
    if (shows_ && !shared(world()).stop) StartDisplay();
}

void CountDown::StartDisplay() {
    StopTask(display_);
    display_ = StartTask(updateTimer());
}

void CountDown::Update() {
    if (!shared(world()).stop) Count();
}

void CountDown::Count() {
    Shared& s = shared(world());
    TimerClock clock{s.timeLeft, minutes, seconds};
    if (clock.Count(world().time().deltaTime())) s.stop = true;
    s.timeLeft = clock.timeLeft;
    minutes = clock.minutes;
    seconds = clock.seconds;
}

engine::Task CountDown::updateTimer() {
    while (!shared(world()).stop) {
        if (engine::Label* label = text.Get()) label->SetText(TimerClock::Format(minutes, seconds));
        co_await engine::WaitSeconds(kDisplayInterval);
    }
}

}  // namespace ads
