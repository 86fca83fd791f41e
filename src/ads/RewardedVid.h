#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/services/AdTypes.h"

namespace engine {
class AudioClip;
class Label;
}  // namespace engine

namespace ads {

// The free offers of the menu's top-up panels: a free reward that costs the player an
// interstitial, a larger one for a video watched to the end, and a wheel spin for a video. It
// opens the offer panel of a currency, starts the ad, fixes the award from the ad's outcome,
// shows the award panel and pays when the player collects. Each kind of offer is rationed by
// its allowance (StaticAllow, VideoAllow), which StaticTime and VideoTime give back.
//
// When no ad can be shown the player is told so (labelNo) and keeps the allowance; an award is
// paid once, however often the collect button is pressed before its panel closes.
class RewardedVid : public engine::Component {
public:
    // The video placement of every rewarded offer.
    static constexpr const char* kPlacement = "rewardedVideo";

    // The menu hub: its currency counts are redrawn (its SetCashGoldEnergy_Texts) after a
    // payment. Held as a plain component because the hub sits above the ads in the layers.
    engine::Ref<engine::Component> Mainui;
    // The hub's click sound, played on the main camera when an award is collected.
    std::shared_ptr<const engine::AudioClip> clickSound;

    engine::Ref<engine::GameObject> rewardedPanel;
    engine::Ref<engine::GameObject> cash1, cash2, gold1, gold2, energy1, energy2;
    engine::Ref<engine::Label> genre;
    engine::Ref<engine::GameObject> collectionPanel;
    engine::Ref<engine::GameObject> particle;
    engine::Ref<engine::GameObject> cash, gold, energy, spin;
    engine::Ref<engine::Label> cashR, goldR, energyR;
    engine::Ref<engine::GameObject> labelNo;

    RewardedVid();

    void OnCash();
    void OnGold();
    void OnEnergy();
    void OnCross();
    void cashStatic();
    void goldStatic();
    void energyStatic();
    void cashRewarded();
    void goldRewarded();
    void energyRewarded();
    void spinRewarded();
    void OnCollection();

    void OnStaticReward();
    void ViewVideoAd();
    void ShowAD(const std::string& zone);
    void RewardedAd_Callbackhandler(services::ShowResult result);

    // An award is waiting in the award panel to be collected.
    bool awardWaiting() const { return awardWaiting_; }

private:
    void OpenOffer(const char* title, bool cashShown, bool goldShown, bool energyShown);
    void Static(int offer);
    void Video(int offer);
    // Fixes an award: the amount on its label, its icon alone shown, the store's note of it,
    // and the award panel a moment later.
    void Award(int rewardedScene, engine::Label* amountLabel, const char* amount,
               engine::GameObject* icon);
    void NoAdNotice();

    engine::Task ShowAwardPanel();
    engine::Task waitAd();
    engine::Task waitLabel();

    engine::TaskHandle notice_;
    bool awardWaiting_ = false;
};

}  // namespace ads
