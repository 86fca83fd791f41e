#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class AudioClip;
class Label;
}  // namespace engine

namespace progress {
class ProgressStore;
}

namespace menu {

// The six-day bonus of the hub. A new day is no calendar date: it begins once a whole day
// (24 hours) has passed since the previous one was recognised, and it makes exactly one day of
// the cycle ready, however many days went by. The player collects the ready day from the
// calendar panel; after day 6 the cycle starts again with the next new day.
//
// It sits on the hub's object beside the hub, which runs the daily check at every start and
// opens the calendar by itself when a new day began; its buttons reach it by the handler
// names below. The hub's counts are refreshed through the hub's `SetCashGoldEnergy_Texts`.
class DailyBonus : public engine::Component {
public:
    // Exposes the handlers at once, so a screen's buttons can be bound while it is built.
    DailyBonus();

    static constexpr int kDays = 6;

    enum class Currency { Cash, Gold };
    struct Reward {
        Currency currency;
        int amount;
    };
    // Day d's reward is element d - 1.
    static const std::array<Reward, kDays>& Rewards();
    // The first day 1..6 that is ready to collect, or 0 when none is.
    static int ReadyDay(const progress::ProgressStore& store);

    // What the latest daily check found.
    enum class Check {
        None,       // not run yet
        FirstDate,  // no stored date: now is the first one
        SameDay,    // less than a whole day since the stored date (or the clock went back)
        NewDay,     // a whole day or more: one day made ready
        Restarted,  // the stored date could not be read: now is the date, nothing was paid
    };
    Check lastCheck() const { return lastCheck_; }

    // The calendar panel; opens and closes through its animator's bool "panel".
    engine::Ref<engine::GameObject> dailyBonus;
    // Day d's receive button, collected marker and plain tile are element d - 1.
    std::array<engine::Ref<engine::GameObject>, kDays> receiveButton;
    std::array<engine::Ref<engine::GameObject>, kDays> awardedButton;
    std::array<engine::Ref<engine::GameObject>, kDays> mainDaily;
    // Day d's mark as today's reward, element d - 1. Only the day a press would pay wears it,
    // so the tile that stands out is the one to collect, not the cycle's biggest reward.
    std::array<engine::Ref<engine::GameObject>, kDays> todayMark;
    // The reward pop-up, its two icons and the amounts beside them.
    engine::Ref<engine::GameObject> rewardedPanel;
    engine::Ref<engine::GameObject> dailyCasher, dailyGolder;
    engine::Ref<engine::Label> dailyCashR, dailyGoldR;
    engine::Ref<engine::GameObject> particles;
    // The date text last written to the store.
    std::string newStringDate;
    std::shared_ptr<const engine::AudioClip> clickSound;
    std::shared_ptr<const engine::AudioClip> bonusSound;
    float payDelay = 1.5f;

    void DayCheck();
    void ShowDailyState();
    void ShowDailyRewardPanel_AtStart();
    void OnDailyBonus();
    void crossDaily();
    void DailyReward();
    void DailyRewardCollect();

private:
    engine::Task dailyWait();
    void PlayClick();
    void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip);
    void StampNow(progress::ProgressStore& store);
    void OpenPanel();

    Check lastCheck_ = Check::None;
    engine::TaskHandle wait_{};
};

}  // namespace menu
