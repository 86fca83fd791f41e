#pragma once

#include <string>

#include "platform/services/AdTypes.h"

namespace services {

// The banner-and-interstitial advertising service as the game sees it. Banners and the
// interstitial are objects of the service named by handles; each is created, loaded with an
// (empty) ad request, shown, hidden and destroyed by the game. Loading takes time and may find
// no ad; a show of an interstitial that has not loaded does nothing.
class BannerAdService {
public:
    virtual ~BannerAdService() = default;

    virtual void Initialize(const std::string& appId) = 0;
    // The unit identifiers the service publishes for test ads.
    virtual std::string TestBannerUnitId() const = 0;
    virtual std::string TestInterstitialUnitId() const = 0;

    virtual AdHandle CreateBanner(const std::string& unitId, BannerSize size,
                                  AdPosition position) = 0;
    virtual void LoadBanner(AdHandle banner) = 0;
    virtual void ShowBanner(AdHandle banner) = 0;
    virtual void HideBanner(AdHandle banner) = 0;
    virtual void DestroyBanner(AdHandle banner) = 0;

    virtual AdHandle CreateInterstitial(const std::string& unitId) = 0;
    virtual void LoadInterstitial(AdHandle interstitial) = 0;
    virtual bool IsInterstitialLoaded(AdHandle interstitial) const = 0;
    virtual void ShowInterstitial(AdHandle interstitial) = 0;
    virtual void DestroyInterstitial(AdHandle interstitial) = 0;
};

}  // namespace services
