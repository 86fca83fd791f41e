#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/services/AdTypes.h"

namespace engine {
class World;
}

namespace services {
struct AdSettings;
class BannerAdService;
class VideoAdService;
}  // namespace services

namespace ads {

// The game's one contact with its two ad services. It lives from the first scene to the end of
// the run: the first one made becomes the world's instance and is kept across scene loads, and
// any later copy (every scene may carry one) removes itself at once. At start it initialises
// both services and prepares the four banners, hidden, and the interstitial.
class AdScript : public engine::Component {
public:
    // The live ad script of this world, or nullptr before the first one woke.
    static AdScript* instance(engine::World& world);

    bool Ads_Test_Mode = false;
    std::string VideoAdsGameId;
    bool VideoAdsTestState = false;
    bool BannerAdsTestState = false;
    std::string appId;
    std::string Banner_Id;
    std::string Rect_Banner_Id;
    std::string Interstitial_Id;

    services::AdHandle bannerView;
    services::AdHandle bannerView_MedRect_BottomLeft;
    services::AdHandle bannerView_MedRect_BottomRight;
    services::AdHandle bannerView_MedRect_BottomCenter;
    services::AdHandle interstitial;

    AdScript();

    // The identifiers and the test switch, from the settings file.
    void UseSettings(const services::AdSettings& settings);

    void RequestBanner();
    void RequestBanner_MedRect_BottomLeft();
    void RequestBanner_MedRect_BottomRight();
    void RequestBanner_MedRect_BottomCenter();
    void RequestInterstitial();

    void ShowBanner_TopLeft();
    void HideBanner_TopLeft();
    void ShowBanner_MedRect_BottomLeft();
    void ShowBanner_MedRect_BottomRight();
    void ShowBanner_MedRect_BottomCenter();
    void HideBanner_MedRect_BottomLeft();
    void HideBanner_MedRect_BottomRight();
    void HideBanner_MedRect_BottomCenter();

    void ShowInterstitial();
    void ShowInterstitialElseVideo();
    void ShowVideoElseInterstitial();

    // Whether the current interstitial has loaded and a show would show it.
    bool InterstitialLoaded() const;

    void Awake() override;
    void Start() override;

private:
    services::BannerAdService* Banners() const;
    services::VideoAdService* Video() const;
    void Request(services::AdHandle& slot, const std::string& unit, services::BannerSize size,
                 services::AdPosition position);
    void ShowRect(services::AdHandle& slot, void (AdScript::*request)());
    void Hide(services::AdHandle slot);
    void ShowLoadedInterstitial();
    void ShowDefaultVideo();

    bool duplicate_ = false;
};

}  // namespace ads
