/*
 * Turns a wheel of prize segments and pays what it lands on. Both spin handlers check the stored
 * state, let ChooseResult draw, then start SpinTheWheel, which moves the wheel over many frames
 * and opens the reward panel; OnCollect later pays into the progress store. The turn and the
 * payment both read itemNumber, so nothing may draw again in between, which spinning and
 * prizeWaiting_ prevent through CanTurn. Update re-reads the store for the counts and the free
 * spin's countdown. Start has to run before a spin, since it sets anglePerItem, and the camera
 * that sounds play through.
 */
#include "menu/SpinWheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "menu/StoredDate.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/time/Dates.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "progress/Seeding.h"

namespace menu {

namespace {

constexpr float kPointerKick = 22.0f;    // degrees a peg knocks the flap aside
constexpr float kPointerReturn = 14.0f;  // how fast the flap falls back, per second

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Compares before setting, because Update comes through here every frame and mostly with the same
// text.
void Write(const engine::Ref<engine::Label>& label, std::string text) {
    if (label && label->text != text) label->SetText(std::move(text));
}

// A peg knocking the pointer's flap: a short woody knock, a few milliseconds long.
std::shared_ptr<const engine::AudioClip> PegTick() {
    const int rate = engine::GeneratedSounds::kSampleRate;
    // Multiplying before dividing loses less than one sample: at a rate of 44100 this gives 1543
    // samples for 35 ms.
    const int length = rate * 35 / 1000;
    std::vector<float> samples(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Two sines that die away at different speeds: the 1900 Hz part falls to 1/e in 4 ms, the
        // 620 Hz part in 9 ms, so the sharp edge goes first and the lower knock outlasts it. The
        // weights 0.35 and 0.45 add up to 0.80, which keeps samples inside -1..1.
        const double body = std::sin(2.0 * 3.14159265358979 * 1900.0 * t) * std::exp(-t / 0.004);
        const double knock = std::sin(2.0 * 3.14159265358979 * 620.0 * t) * std::exp(-t / 0.009);
        samples[static_cast<std::size_t>(i)] = static_cast<float>(0.35 * body + 0.45 * knock);
    }
    return engine::AudioClip::Create("wheelTick", 1, rate, std::move(samples));
}

}  // namespace

float SpinWheel::EasingCurve::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    // With power 3, half the time already covers 1 - 0.125 = 0.875 of the turn. A power under 1 is
    // raised to 1, as a smaller one would speed up towards the end and a negative one would divide
    // by zero at t = 1.
    const float eased = 1.0f - std::pow(u, std::max(power, 1.0f));
    // The swing past the end is greatest two thirds in and gone at the end.
    return eased + overshoot * 0.2f * std::sin(t * 3.14159265f) * t * t;
}

// Two codes share each paying kind, so on the default eight segments each kind holds two of them.
// SpinTheWheel uses this to show the prize and OnCollect to pay it, which keeps both in agreement.
SpinWheel::Prize SpinWheel::PrizeOf(int code) {
    switch (code) {
        case 1:
        case 6:
            return {PrizeKind::Energy, 5};
        case 2:
        case 4:
            return {PrizeKind::Gold, 5};
        case 3:
        case 7:
            return {PrizeKind::Cash, 200};
        case 5:
        case 8:
            return {PrizeKind::Grenade, 1};
        default:
            return {};
    }
}

float SpinWheel::AnglePerItem(std::size_t segments) {
    // Eight segments give 45 degrees; seven give 51, not 51.43, leaving 3 degrees of the circle
    // over. Zero segments are answered first to avoid dividing by zero, and more than 360 come out
    // as 0.
    return segments == 0 ? 0.0f : static_cast<float>(360 / static_cast<int>(segments));
}

SpinWheel::SpinWheel() {
    Expose("Spin", &SpinWheel::Spin);
    Expose("OnGoldSpin", &SpinWheel::OnGoldSpin);
    Expose("OnCollect", &SpinWheel::OnCollect);
    Expose("OnEnergy", &SpinWheel::OnEnergy);
    Expose("OnGold", &SpinWheel::OnGold);
    Expose("OnCash", &SpinWheel::OnCash);
    if (!clickSound) clickSound = engine::GeneratedSounds::ButtonClick();
    if (!bonusSound) bonusSound = engine::GeneratedSounds::RewardChime();
    if (!tickSound) tickSound = PegTick();
}

void SpinWheel::Start() {
    cam = world().FindWithTag("MainCamera");
    RefreshHub();
    spinning = false;
    if (prize.empty()) {
        world().log().Error("spin wheel '" + gameObject().name() +
                            "' has no prize segments; its spins are refused");
        anglePerItem = 0.0f;
    } else {
        anglePerItem = AnglePerItem(prize.size());
    }
    progress::ProgressStore store(world());
    progress::SeedWheelSpin(store);
    wheelAngle_ = transform().localEulerAngles().z;
    // The flap's angle as the scene placed it; Update measures the kick from here, so the flap
    // always falls back to its own resting position.
    if (pointer) pointerRest_ = pointer->transform().localEulerAngles().z;
}

void SpinWheel::Update() {
    progress::ProgressStore store(world());
    Write(cashCount, std::to_string(store.GetInt(progress::key::kCash)));
    Write(goldCount, std::to_string(store.GetInt(progress::key::kGold)));
    Write(energyCount, std::to_string(store.GetInt(progress::key::kEnergy)));
    RefreshCountdown();
    if (pointer && pointerKick_ != 0.0f) {
        // Decay by exp(-14 x dt) takes the same time at any frame rate: 22 degrees shrink to about
        // 17.4 after 1/60 s and pass 0.05 after some 0.43 s. Below that the kick becomes exactly
        // 0, the flap is set to rest once more, and the block is skipped until the next peg.
        pointerKick_ *= std::exp(-kPointerReturn * world().time().deltaTime());
        if (pointerKick_ < 0.05f) pointerKick_ = 0.0f;
        pointer->transform().SetLocalEulerAngles({0.0f, 0.0f, pointerRest_ - pointerKick_});
    }
}

void SpinWheel::RefreshCountdown() {
    progress::ProgressStore store(world());
    const bool ready = store.GetInt(progress::key::kSpin) != 0;
    ShowFreeSpin(ready);
    if (ready) {
        Write(time, StoredDate::Countdown(0));
        return;
    }
    const StoredStamp stamp = StoredDate::Read(world(), progress::key::kSpinTime);
    if (!stamp.read()) {
        // A used spin whose time nobody can read: the cooldown starts over from now, so no
        // broken date ever hands out a spin (or withholds one for longer than a cooldown).
        world().log().Warning(
            "spin wheel: " +
            (stamp.problem.empty() ? std::string("no stored spin time") : stamp.problem) +
            "; the free spin's 12 hours start again from now");
        store.SetString(progress::key::kSpinTime, StoredDate::NowText(world()));
        // One second short of the cooldown, so the label starts at "11:59:59", in step with the
        // formula at the end of this method.
        Write(time, StoredDate::Countdown(kCooldownHours * 3600 - 1));
        return;
    }
    const engine::Elapsed elapsed = engine::Dates::Since(world(), stamp.when);
    if (elapsed.totalHours >= kCooldownHours) {
        // Puts the free spin back into the store, where Spin looks for it; from the next frame on,
        // the early return above applies and the stamp is no longer read.
        store.SetInt(progress::key::kSpin, 1);
        Write(time, StoredDate::Countdown(0));
        ShowFreeSpin(true);
        return;
    }
    // An hour after the spin this is 43199 - 3600 = 39599 seconds, shown as "10:59:59". Zero is
    // reached in the last second before the twelfth hour is full.
    Write(time, StoredDate::Countdown(kCooldownHours * 3600 - 1 - elapsed.totalSeconds));
}

void SpinWheel::ShowFreeSpin(bool ready) {
    auto show = [](engine::GameObject* object, bool on) {
        // Touches an object only when its state differs, since this runs every frame; a reference
        // that is not set is passed over.
        if (object != nullptr && object->activeSelf() != on) object->SetActive(on);
    };
    show(freeSpinReady.Get(), ready);
    show(freeSpinWaiting.Get(), !ready);
    show(freeSpinShade.Get(), !ready);
    if (engine::Button* button = freeSpinButton.Get(); button && button->interactable() != ready)
        button->SetInteractable(ready);
}

bool SpinWheel::CanTurn() {
    if (prize.empty()) {
        // Logged for the first refused press only, so repeated presses don't fill the log.
        if (!warnedEmpty_) world().log().Error("spin wheel: no prize segments to spin");
        warnedEmpty_ = true;
        return false;
    }
    // One turn at a time, and never over a prize still waiting: a second turn would replace
    // the prize the first one drew.
    return !spinning && !prizeWaiting_;
}

void SpinWheel::ChooseResult() {
    randomTime = world().random().Range(1, 2);
    // The result indexes prize, so it must stay below the size; both callers have passed CanTurn
    // by now, which rules out an empty list.
    itemNumber = world().random().Range(0, static_cast<int>(prize.size()));
}

void SpinWheel::HideIcons() {
    Show(gold, false);
    Show(cash, false);
    Show(energy, false);
    Show(gernade, false);
}

void SpinWheel::Spin() {
    Play(clickSound);
    HideIcons();
    progress::ProgressStore store(world());
    if (store.GetInt(progress::key::kSpin) != 1 || !CanTurn()) return;
    ChooseResult();
    // The stamp and the flag must change together: RefreshCountdown reads the stamp as soon as the
    // flag is 0, and one from an earlier spin could hand the free spin straight back. Both are
    // written before the wheel moves, so the spin counts as used even if the turn is cut short.
    store.SetString(progress::key::kSpinTime, StoredDate::NowText(world()));
    store.SetInt(progress::key::kSpin, 0);
    // With randomTime 1, segment 3 and 45 degrees per segment, the turn lasts 2 s and aims at 135
    // + 360 = 495 degrees.
    StartTask(SpinTheWheel(
        kSpinSeconds * static_cast<float>(randomTime),
        anglePerItem * static_cast<float>(itemNumber) + 360.0f * static_cast<float>(randomTime)));
}

void SpinWheel::OnGoldSpin() {
    if (goldSpin != 0) return;
    Play(clickSound);
    progress::ProgressStore store(world());
    // Exactly 10 gold pays and leaves 0; with 9 the top-up panel opens and neither lock nor store
    // changes.
    if (store.GetInt(progress::key::kGold) < kGoldSpinPrice) {
        Show(goldPanel, true);
        return;
    }
    // Checked before the gold is taken: a refused spin costs nothing.
    if (!CanTurn()) return;
    goldSpin = 1;
    store.SetInt(progress::key::kGold, store.GetInt(progress::key::kGold) - kGoldSpinPrice);
    HideIcons();
    RefreshHub();
    ChooseResult();
    StartTask(SpinTheWheel(
        kSpinSeconds * static_cast<float>(randomTime),
        anglePerItem * static_cast<float>(itemNumber) + 360.0f * static_cast<float>(randomTime)));
    // Runs beside the turn, so the 5 s lock counts from the press and not from the moment the
    // wheel stops.
    StartTask(spinnerWaiter());
}

engine::Task SpinWheel::SpinTheWheel(float time, float maxAngle) {
    spinning = true;
    float elapsed = 0.0f;
    const float start = transform().localEulerAngles().z;
    float span = maxAngle - start;
    // The target is the same orientation a whole turn on, so every spin goes round at least
    // once however close the wheel already stood to its prize.
    if (span < 360.0f) span += 360.0f;
    const EasingCurve curve = animationCurves.empty()
                                  ? EasingCurve{}
                                  : animationCurves[static_cast<std::size_t>(world().random().Range(
                                        0, static_cast<int>(animationCurves.size())))];
    // Without a segment angle, 45 stands in so the divisions below never divide by zero.
    const float peg = anglePerItem > 0.0f ? anglePerItem : 45.0f;
    // The added half puts the pegs midway between segment centres: at 45 degrees per segment the
    // number changes at 22.5, 67.5 and so on.
    int lastPeg = static_cast<int>(std::floor(start / peg + 0.5f));
    while (elapsed < time) {
        const float angle = start + span * curve.Evaluate(elapsed / time);
        SetWheelAngle(angle);
        const int atPeg = static_cast<int>(std::floor(angle / peg + 0.5f));
        // Testing for a difference rather than an increase lets a wheel swinging back tick too.
        // Several pegs passed in one frame make a single tick.
        if (atPeg != lastPeg) {
            lastPeg = atPeg;
            pointerKick_ = kPointerKick;
            Play(tickSound, 0.8f);
        }
        elapsed += world().time().deltaTime();
        co_await engine::WaitNextFrame();
    }
    // The loop ends before drawing the curve's last point, so the exact target is set here. From
    // 90 degrees to a target of 405 the span grows from 315 to 675 and ends at 765, a whole turn
    // beyond 405, so this shows no jump.
    SetWheelAngle(maxAngle);
    spinning = false;
    // No wait lies between this and clearing spinning, so CanTurn never finds both flags false
    // while a prize is due.
    prizeWaiting_ = true;
    const Prize won = PrizeOf(prize[static_cast<std::size_t>(itemNumber)]);
    // Opens for a code without a prize as well, since OnCollect is what clears prizeWaiting_ and
    // allows another turn.
    Show(rewardPanel, true);
    Show(energy, won.kind == PrizeKind::Energy);
    Show(gold, won.kind == PrizeKind::Gold);
    Show(cash, won.kind == PrizeKind::Cash);
    Show(gernade, won.kind == PrizeKind::Grenade);
    Write(prizeAmount, won.kind == PrizeKind::None ? "NO PRIZE" : "+" + std::to_string(won.amount));
    if (prizeBurst) {
        // Shown afresh so the burst plays again for every prize.
        prizeBurst->SetActive(false);
        prizeBurst->SetActive(won.kind != PrizeKind::None);
    }
}

engine::Task SpinWheel::spinnerWaiter() {
    co_await engine::WaitSeconds(kGoldSpinLock);
    goldSpin = 0;
}

void SpinWheel::OnCollect() {
    Play(bonusSound);
    // The collect button stays up until the panel closes; only the first press pays.
    if (!prizeWaiting_) return;
    prizeWaiting_ = false;
    const Prize won = PrizeOf(prize[static_cast<std::size_t>(itemNumber)]);
    // Stays empty for a code that pays nothing, which skips the store below.
    std::string_view key;
    switch (won.kind) {
        case PrizeKind::Energy:
            key = progress::key::kEnergy;
            break;
        case PrizeKind::Gold:
            key = progress::key::kGold;
            break;
        case PrizeKind::Cash:
            key = progress::key::kCash;
            break;
        case PrizeKind::Grenade:
            key = progress::key::kGernade;
            break;
        case PrizeKind::None:
            break;
    }
    if (!key.empty()) {
        progress::ProgressStore store(world());
        store.Add(key, won.amount);
    }
    // Switched off first so the effect starts over even if it is still showing.
    Show(particles, false);
    Show(particles, true);
    RefreshHub();
    StartTask(waitParticles());
}

engine::Task SpinWheel::waitParticles() {
    // The panel stays open for this second; a further press on collect then plays the sound and
    // stops at the check of prizeWaiting_.
    co_await engine::WaitSeconds(kCollectDelay);
    Show(particles, false);
    Show(rewardPanel, false);
    Show(prizeBurst, false);
}

void SpinWheel::OnEnergy() {
    Play(clickSound);
    Show(energyPanel, true);
}

void SpinWheel::OnGold() {
    Play(clickSound);
    Show(goldPanel, true);
}

void SpinWheel::OnCash() {
    Play(clickSound);
    Show(cashPanel, true);
}

void SpinWheel::SetWheelAngle(float degrees) {
    wheelAngle_ = degrees;
    transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

void SpinWheel::RefreshHub() {
    if (MainUi) MainUi->gameObject().SendMessage("SetCashGoldEnergy_Texts");
}

void SpinWheel::Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    // Sounds need the AudioSource on the camera; without a clip, camera or source the call is
    // silent.
    if (!clip || !cam) return;
    if (auto* source = cam->GetComponent<engine::AudioSource>()) source->PlayOneShot(clip, volume);
}

}  // namespace menu
