/*
 * Takes a button press through an ad to a paid reward. An offer's number goes into the store's
 * reward key and the ad is started; Award then turns it into an award number under kRewardedScene,
 * which OnCollection reads back to change the balances. The two numberings differ: offers run from
 * 1 to 4 and awards from 1 to 7, so cash is offer 1, but award 2 when free and award 4 after a
 * video. Delayed steps run as tasks, and awardWaiting_ ties a payment to an award that has not
 * been collected yet.
 */
#include "ads/RewardedVid.h"

#include <climits>

#include "ads/AdScript.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Label.h"
#include "platform/services/AdServices.h"
#include "platform/services/Analytics.h"
#include "platform/services/VideoAdService.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace ads {

namespace {

namespace key = progress::key;

// The offers, as the store's `reward` keeps them.
constexpr int kCashOffer = 1;
constexpr int kGoldOffer = 2;
constexpr int kEnergyOffer = 3;
constexpr int kSpinOffer = 4;

constexpr double kAwardPanelDelay = 0.5;
constexpr double kAwardCloseDelay = 1.0;
constexpr double kNoticeTime = 0.5;

// A payment never wraps a balance round to a negative one.
void Add(progress::ProgressStore& store, std::string_view currency, int amount) {
    // The sum is made in long long because overflowing an int is undefined: a balance of INT_MAX -
    // 100 plus 150 would pass the limit and is stored as INT_MAX. Only the upper end is clamped,
    // which is enough for the positive amounts paid here.
    const long long sum = static_cast<long long>(store.GetInt(currency)) + amount;
    store.SetInt(currency, sum > INT_MAX ? INT_MAX : static_cast<int>(sum));
}

// Analytics is optional: in a world without that system the event is dropped and the offer goes on
// as usual.
void Report(engine::World& world, services::AdEventKind kind, std::string_view detail) {
    auto* analytics = world.FindSystem<services::Analytics>();
    if (analytics == nullptr) return;
    if (kind == services::AdEventKind::RewardPaid)
        analytics->RewardPaid(world.scenes().activeName(), detail);
    else
        analytics->Ad(kind, world.scenes().activeName(), detail);
}

// A reference that yields no object is skipped, so a panel can do without some of its parts.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

RewardedVid::RewardedVid() {
    Expose("OnCash", &RewardedVid::OnCash);
    Expose("OnGold", &RewardedVid::OnGold);
    Expose("OnEnergy", &RewardedVid::OnEnergy);
    Expose("OnCross", &RewardedVid::OnCross);
    Expose("cashStatic", &RewardedVid::cashStatic);
    Expose("goldStatic", &RewardedVid::goldStatic);
    Expose("energyStatic", &RewardedVid::energyStatic);
    Expose("cashRewarded", &RewardedVid::cashRewarded);
    Expose("goldRewarded", &RewardedVid::goldRewarded);
    Expose("energyRewarded", &RewardedVid::energyRewarded);
    Expose("spinRewarded", &RewardedVid::spinRewarded);
    Expose("OnCollection", &RewardedVid::OnCollection);
}

// --- the offer panel ---

void RewardedVid::OpenOffer(const char* title, bool cashShown, bool goldShown, bool energyShown) {
    // Each call sets the objects of all three currencies, so opening gold straight after cash also
    // hides the cash pair.
    SetActive(rewardedPanel, true);
    if (engine::Label* label = genre.Get()) label->SetText(title);
    SetActive(cash1, cashShown);
    SetActive(cash2, cashShown);
    SetActive(gold1, goldShown);
    SetActive(gold2, goldShown);
    SetActive(energy1, energyShown);
    SetActive(energy2, energyShown);
}

void RewardedVid::OnCash() {
    OpenOffer("get free cash", true, false, false);
}

void RewardedVid::OnGold() {
    OpenOffer("get free gold", false, true, false);
}

void RewardedVid::OnEnergy() {
    OpenOffer("get free energy", false, false, true);
}

void RewardedVid::OnCross() {
    SetActive(rewardedPanel, false);
}

// --- the free reward ---

void RewardedVid::Static(int offer) {
    progress::ProgressStore store(world());
    if (store.GetInt(key::kStaticAllow) != 1) return;
    // Stored before the ad is checked, so a press that ends in the no-ad notice has still changed
    // reward, while the allowance is untouched.
    store.SetInt(key::kReward, offer);
    OnStaticReward();
}

void RewardedVid::cashStatic() {
    Static(kCashOffer);
}

void RewardedVid::goldStatic() {
    Static(kGoldOffer);
}

void RewardedVid::energyStatic() {
    Static(kEnergyOffer);
}

void RewardedVid::OnStaticReward() {
    AdScript* adScript = AdScript::instance(world());
    // Without an ad to show, the player is told so and keeps the free reward for later,
    // rather than losing it for nothing.
    if (adScript == nullptr || !adScript->InterstitialLoaded()) {
        NoAdNotice();
        return;
    }
    progress::ProgressStore store(world());
    // The 0 is more than a note: RewardTimer::Update watches this key and starts the cooldown when
    // it finds it spent.
    store.SetInt(key::kStaticAllow, 0);
    // Nothing here waits for the interstitial to end. Unlike the video it has no outcome callback,
    // so the award is fixed in this same call.
    adScript->ShowInterstitial();
    switch (store.GetInt(key::kReward)) {
        case kCashOffer:
            // The first number selects what OnCollection pays, while the text is only what the
            // label shows. Here 2 and "150" match the 150 cash of case 2 there, so an amount has
            // to be changed in both places.
            Award(2, cashR.Get(), "150", cash.Get());
            break;
        case kGoldOffer:
            Award(1, goldR.Get(), "5", gold.Get());
            break;
        case kEnergyOffer:
            Award(7, energyR.Get(), "5", energy.Get());
            break;
        default:
            break;
    }
}

// --- the video reward ---

void RewardedVid::Video(int offer) {
    // The offer travels through the store, not through the ad's callback:
    // RewardedAd_Callbackhandler reads reward again once the video is over.
    progress::ProgressStore(world()).SetInt(key::kReward, offer);
    ViewVideoAd();
}

void RewardedVid::cashRewarded() {
    if (progress::ProgressStore(world()).GetInt(key::kVideoAllow) == 1) Video(kCashOffer);
}

void RewardedVid::goldRewarded() {
    if (progress::ProgressStore(world()).GetInt(key::kVideoAllow) == 1) Video(kGoldOffer);
}

void RewardedVid::energyRewarded() {
    if (progress::ProgressStore(world()).GetInt(key::kVideoAllow) == 1) Video(kEnergyOffer);
}

// The spin video is not rationed by the video allowance, though watching one spends it.
void RewardedVid::spinRewarded() {
    Video(kSpinOffer);
}

void RewardedVid::ViewVideoAd() {
    services::VideoAdService* video = services::AdServices::Of(world()).video;
    if (video == nullptr || !video->IsReady()) {
        NoAdNotice();
        return;
    }
    // Spent when the video starts, not when it ends, so a skipped video uses up the allowance as
    // well.
    progress::ProgressStore(world()).SetInt(key::kVideoAllow, 0);
    ShowAD(kPlacement);
}

void RewardedVid::ShowAD(const std::string& zone) {
    services::VideoAdService* video = services::AdServices::Of(world()).video;
    if (video == nullptr) return;
    // The outcome comes in a later frame; this component may be gone by then (the scene
    // changed), and then nothing is awarded.
    engine::Ref<RewardedVid> self(this);
    video->Show(zone, [self](services::ShowResult result) {
        if (RewardedVid* offer = self.Get()) offer->RewardedAd_Callbackhandler(result);
    });
    // Reported as soon as the video has been asked for; the outcome gets its own report from the
    // callback.
    Report(world(), services::AdEventKind::Shown, zone);
}

// Only a finished video gets past the first switch. A skipped one ends quietly and a failed one
// shows the notice, and neither reaches Award.
void RewardedVid::RewardedAd_Callbackhandler(services::ShowResult result) {
    switch (result) {
        case services::ShowResult::Finished:
            Report(world(), services::AdEventKind::Finished, kPlacement);
            break;
        case services::ShowResult::Skipped:
            Report(world(), services::AdEventKind::Skipped, kPlacement);
            return;
        case services::ShowResult::Failed:
            Report(world(), services::AdEventKind::Failed, kPlacement);
            NoAdNotice();
            return;
    }
    progress::ProgressStore store(world());
    // ViewVideoAd has already written 0; this spends the key again should the cooldown have given
    // it back while the video ran. If the cooldown is still running, the second 0 does not restart
    // it, because the timer's once flag is false until it ends.
    store.SetInt(key::kVideoAllow, 0);
    switch (store.GetInt(key::kReward)) {
        case kCashOffer:
            Award(4, cashR.Get(), "300", cash.Get());
            break;
        case kGoldOffer:
            Award(3, goldR.Get(), "10", gold.Get());
            break;
        case kEnergyOffer:
            Award(5, energyR.Get(), "10", energy.Get());
            break;
        case kSpinOffer:
            // A spin has no amount to show, so the label is null and Award skips the text.
            Award(6, nullptr, "", spin.Get());
            break;
        default:
            break;
    }
}

// --- the award ---

void RewardedVid::Award(int rewardedScene, engine::Label* amountLabel, const char* amount,
                        engine::GameObject* icon) {
    if (amountLabel != nullptr) amountLabel->SetText(amount);
    // The icons are compared by pointer: the one passed in is shown and the others are hidden. A
    // null icon matches none of them, so all are hidden.
    for (const auto* other : {&cash, &gold, &energy, &spin})
        if (engine::GameObject* o = other->Get()) o->SetActive(o == icon);
    // The store has room for one award number, so another award fixed before the player collects
    // replaces this one.
    progress::ProgressStore(world()).SetInt(key::kRewardedScene, rewardedScene);
    awardWaiting_ = true;
    StartTask(ShowAwardPanel());
}

engine::Task RewardedVid::ShowAwardPanel() {
    co_await engine::WaitSeconds(kAwardPanelDelay);
    SetActive(collectionPanel, true);
}

void RewardedVid::OnCollection() {
    // The panel stays up a second after collecting; pressing again meanwhile pays nothing.
    if (!awardWaiting_) return;
    // Cleared before anything is paid, so a further call finds no award waiting.
    awardWaiting_ = false;
    progress::ProgressStore store(world());
    const int award = store.GetInt(key::kRewardedScene);
    // Stays empty for an award number the switch does not know. Nothing is paid or reported then,
    // but the panel still closes.
    const char* paid = "";
    switch (award) {
        case 1:
            Add(store, key::kGold, 5);
            paid = "gold+5";
            break;
        case 2:
            Add(store, key::kCash, 150);
            paid = "cash+150";
            break;
        case 3:
            Add(store, key::kGold, 10);
            paid = "gold+10";
            break;
        case 4:
            Add(store, key::kCash, 300);
            paid = "cash+300";
            break;
        case 5:
            Add(store, key::kEnergy, 10);
            paid = "energy+10";
            break;
        case 6:
            // The spin is a flag and not a count: paying it twice still leaves 1.
            store.SetInt(key::kSpin, 1);
            paid = "spin";
            break;
        case 7:
            Add(store, key::kEnergy, 5);
            paid = "energy+5";
            break;
        default:
            break;
    }
    if (clickSound)
        if (engine::GameObject* camera = world().FindWithTag("MainCamera"))
            if (auto* source = camera->GetComponent<engine::AudioSource>())
                source->PlayOneShot(clickSound);
    SetActive(particle, true);
    // Has to come after the switch, since the hub's counts are to show the balances just written.
    if (engine::Component* hub = Mainui.Get()) hub->CallHandler("SetCashGoldEnergy_Texts");
    if (*paid != '\0') Report(world(), services::AdEventKind::RewardPaid, paid);
    StartTask(waitAd());
}

// Waits for no ad: it keeps the award panel and the particle object up for a second after
// collecting, then hides both.
engine::Task RewardedVid::waitAd() {
    co_await engine::WaitSeconds(kAwardCloseDelay);
    SetActive(collectionPanel, false);
    SetActive(particle, false);
}

void RewardedVid::NoAdNotice() {
    SetActive(labelNo, true);
    // The earlier wait is stopped first. Otherwise a second notice 0.4 s after the first would be
    // hidden 0.1 s later by the first one's wait.
    StopTask(notice_);
    notice_ = StartTask(waitLabel());
}

engine::Task RewardedVid::waitLabel() {
    co_await engine::WaitSeconds(kNoticeTime);
    SetActive(labelNo, false);
}

}  // namespace ads
