/*
 * Runs a calendar of daily rewards kept in the progress store. DayCheck compares the stored date
 * with the present and marks a day ready, ShowDailyState draws the calendar from those marks,
 * DailyReward previews the ready reward, and DailyRewardCollect pays it, advances the next day and
 * starts the delayed close. The ready day is not cached: each step looks it up in the store again,
 * so the store is the one state they share.
 */
#include "menu/DailyBonus.h"

#include "menu/StoredDate.h"
#include "platform/engine/World.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/time/Dates.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace menu {

namespace {

// A day's stored value is 1 when it can be collected and -1 once it is paid; the end of a cycle
// sets the days back to 0.
constexpr int kReady = 1;
constexpr int kCollected = -1;

// An empty link is skipped, so a scene may leave out pieces of the calendar.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Stored days count from 1 and this array from 0, so day 4, the first gold reward, is at index 3.
const std::array<DailyBonus::Reward, DailyBonus::kDays>& DailyBonus::Rewards() {
    static const std::array<Reward, kDays> rewards{{{Currency::Cash, 200},
                                                    {Currency::Cash, 300},
                                                    {Currency::Cash, 500},
                                                    {Currency::Gold, 50},
                                                    {Currency::Cash, 700},
                                                    {Currency::Gold, 100}}};
    return rewards;
}

// Returns the lowest ready day, or 0 for none. The calendar, the preview and the payment all ask
// here, so the day offered is also the day paid.
int DailyBonus::ReadyDay(const progress::ProgressStore& store) {
    for (int d = 1; d <= kDays; ++d)
        if (store.GetInt(progress::key::Day(d)) == kReady) return d;
    return 0;
}

DailyBonus::DailyBonus() {
    Expose("DayCheck", &DailyBonus::DayCheck);
    Expose("ShowDailyState", &DailyBonus::ShowDailyState);
    Expose("ShowDailyRewardPanel_AtStart", &DailyBonus::ShowDailyRewardPanel_AtStart);
    Expose("OnDailyBonus", &DailyBonus::OnDailyBonus);
    Expose("crossDaily", &DailyBonus::crossDaily);
    Expose("DailyReward", &DailyBonus::DailyReward);
    Expose("DailyRewardCollect", &DailyBonus::DailyRewardCollect);
    if (!clickSound) clickSound = engine::GeneratedSounds::ButtonClick();
    if (!bonusSound) bonusSound = engine::GeneratedSounds::RewardChime();
}

void DailyBonus::StampNow(progress::ProgressStore& store) {
    newStringDate = StoredDate::NowText(world());
    store.SetString(progress::key::kPlayDate, newStringDate);
}

// Sorts the stored date into one of four outcomes, kept in lastCheck_. Only a new day marks a
// reward ready: a first or unreadable date just writes the stamp, so its reward waits for a later
// check. kSameDay ends as 1 after a repeat or a restart and as 0 after a new day; a first date
// leaves it as it was.
void DailyBonus::DayCheck() {
    progress::ProgressStore store(world());
    if (!store.HasKey(progress::key::kSameDay)) store.SetInt(progress::key::kSameDay, 0);
    const StoredStamp stamp = StoredDate::Read(world(), progress::key::kPlayDate);
    switch (stamp.state) {
        case StoredStamp::State::Absent:
            StampNow(store);
            lastCheck_ = Check::FirstDate;
            return;
        case StoredStamp::State::Unreadable:
            // Paying for a date nobody can read could pay twice; waiting for it could wait
            // for ever. The day count starts again from now, and the next day pays as usual.
            world().log().Warning("daily bonus: " + stamp.problem +
                                  "; the day count starts again from now");
            StampNow(store);
            store.SetInt(progress::key::kSameDay, 1);
            lastCheck_ = Check::Restarted;
            return;
        case StoredStamp::State::Read:
            break;
    }
    // A negative count, as from a clock set back, is treated like the same day. The stamp is not
    // rewritten here, so repeated checks go on measuring from the same moment.
    if (engine::Dates::Since(world(), stamp.when).days <= 0) {
        store.SetInt(progress::key::kSameDay, 1);
        lastCheck_ = Check::SameDay;
        return;
    }
    // In this class the next day moves on only when a reward is collected. If day 3 is still
    // waiting when another new day comes, day 3 is marked again and none is skipped; an absence of
    // five days also readies just one. A value outside 1 to 6 marks nothing.
    const int next = store.GetInt(progress::key::kNextDay);
    if (next >= 1 && next <= kDays) store.SetInt(progress::key::Day(next), kReady);
    StampNow(store);
    store.SetInt(progress::key::kSameDay, 0);
    lastCheck_ = Check::NewDay;
}

void DailyBonus::ShowDailyState() {
    const progress::ProgressStore store(world());
    const int ready = ReadyDay(store);
    // Every collected day of the cycle is marked, not only the first, and only the first
    // ready day offers its receive button: the one a press would pay.
    for (int d = 1; d <= kDays; ++d) {
        const int state = store.GetInt(progress::key::Day(d));
        const auto i = static_cast<std::size_t>(d - 1);
        Show(receiveButton[i], d == ready);
        Show(todayMark[i], d == ready);
        Show(awardedButton[i], state == kCollected);
        Show(mainDaily[i], state != kCollected);
    }
}

void DailyBonus::OpenPanel() {
    if (!dailyBonus) return;
    // The calendar may have changed since the hub started (a collect, a cycle restart).
    ShowDailyState();
    dailyBonus->SetActive(true);
    // The flag reads backwards: false shows the panel, and crossDaily sets it to true to close it.
    if (auto* animator = dailyBonus->GetComponent<engine::Animator>())
        animator->SetBool("panel", false);
}

void DailyBonus::ShowDailyRewardPanel_AtStart() {
    PlayClick();
    OpenPanel();
}

void DailyBonus::OnDailyBonus() {
    PlayClick();
    OpenPanel();
}

void DailyBonus::crossDaily() {
    PlayClick();
    if (!dailyBonus) return;
    // The closing animation needs an animator on a panel that is active in the hierarchy; failing
    // either, the panel is switched off directly.
    auto* animator = dailyBonus->GetComponent<engine::Animator>();
    if (animator != nullptr && dailyBonus->activeInHierarchy())
        animator->SetBool("panel", true);
    else
        dailyBonus->SetActive(false);
}

// Only a preview: it writes nothing to the store, so the day stays ready until DailyRewardCollect
// pays it.
void DailyBonus::DailyReward() {
    PlayClick();
    const int day = ReadyDay(progress::ProgressStore(world()));
    if (day == 0) return;
    const Reward& reward = Rewards()[static_cast<std::size_t>(day - 1)];
    const bool cash = reward.currency == Currency::Cash;
    Show(dailyCasher, cash);
    Show(dailyGolder, !cash);
    const engine::Ref<engine::Label>& amount = cash ? dailyCashR : dailyGoldR;
    if (amount) amount->SetText(std::to_string(reward.amount));
    Show(rewardedPanel, true);
}

void DailyBonus::DailyRewardCollect() {
    PlayClick();
    progress::ProgressStore store(world());
    const int day = ReadyDay(store);
    if (day != 0) {
        const auto i = static_cast<std::size_t>(day - 1);
        // This mark is what stops a second press from paying again, because ReadyDay no longer
        // returns the day.
        store.SetInt(progress::key::Day(day), kCollected);
        const Reward& reward = Rewards()[i];
        const std::string_view currency =
            reward.currency == Currency::Cash ? progress::key::kCash : progress::key::kGold;
        store.Add(currency, reward.amount);
        Show(awardedButton[i], true);
        Show(mainDaily[i], false);
        Show(receiveButton[i], false);
        Show(todayMark[i], false);
        if (day < kDays) {
            store.SetInt(progress::key::kNextDay, day + 1);
        } else {
            // After day 6 the cycle starts over, which also wipes the collected mark written
            // above. The screen still shows day 6 as awarded until ShowDailyState next runs. The
            // loop runs to 7, so it clears one slot past the last reward too.
            for (int d = 1; d <= kDays + 1; ++d)
                store.SetInt(progress::key::Day(d), 0);
            store.SetInt(progress::key::kNextDay, 1);
        }
        PlaySound(bonusSound);
    }
    // From here on the steps run even when no day was ready, so a press without a payment still
    // leads to the panel closing.
    gameObject().SendMessage("SetCashGoldEnergy_Texts");
    Show(particles, true);
    // A second press restarts the wait rather than closing the panel twice.
    if (IsTaskRunning(wait_)) StopTask(wait_);
    wait_ = StartTask(dailyWait());
}

// Waits out payDelay, then hides the reward pieces before closing the calendar; crossDaily plays
// the click sound once more.
engine::Task DailyBonus::dailyWait() {
    co_await engine::WaitSeconds(payDelay);
    Show(particles, false);
    Show(rewardedPanel, false);
    crossDaily();
}

void DailyBonus::PlayClick() {
    PlaySound(clickSound);
}

void DailyBonus::PlaySound(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!clip) return;
    // Sounds go through the source on the main camera. If the camera or its source is absent the
    // sound is dropped, and no source is added.
    engine::GameObject* cam = world().FindWithTag("MainCamera");
    if (cam == nullptr) return;
    if (auto* source = cam->GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
}

}  // namespace menu
