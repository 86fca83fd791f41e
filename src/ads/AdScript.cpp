/*
 * Keeps one ad script per world and turns show, hide and request calls into calls on the banner
 * and video services. Awake claims the world's shared slot or removes a later copy, then Start
 * initialises the services and requests four hidden banners and an interstitial. Each ad is held
 * as a handle that a request replaces and a show or hide merely uses. The services are looked up
 * at each call and may be absent, in which case requests, shows and hides do nothing.
 */
#include "ads/AdScript.h"

#include "platform/engine/World.h"
#include "platform/services/AdServices.h"
#include "platform/services/Analytics.h"
#include "platform/services/BannerAdService.h"
#include "platform/services/Settings.h"
#include "platform/services/VideoAdService.h"

namespace ads {

namespace {

using services::AdPosition;
using services::BannerSize;

// The class-wide instance, kept by the world so that every world (and every test) has its own.
struct AdScriptInstance {
    engine::Ref<AdScript> instance;
};

}  // namespace

AdScript* AdScript::instance(engine::World& world) {
    return world.Shared<AdScriptInstance>().instance.Get();
}

// Methods are exposed under text names, which bindings such as a button's click use to find them.
// Renaming a method here means keeping its string or changing the bindings too.
AdScript::AdScript() {
    Expose("RequestBanner", &AdScript::RequestBanner);
    Expose("RequestBanner_MedRect_BottomLeft", &AdScript::RequestBanner_MedRect_BottomLeft);
    Expose("RequestBanner_MedRect_BottomRight", &AdScript::RequestBanner_MedRect_BottomRight);
    Expose("RequestBanner_MedRect_BottomCenter", &AdScript::RequestBanner_MedRect_BottomCenter);
    Expose("RequestInterstitial", &AdScript::RequestInterstitial);
    Expose("ShowBanner_TopLeft", &AdScript::ShowBanner_TopLeft);
    Expose("HideBanner_TopLeft", &AdScript::HideBanner_TopLeft);
    Expose("ShowBanner_MedRect_BottomLeft", &AdScript::ShowBanner_MedRect_BottomLeft);
    Expose("ShowBanner_MedRect_BottomRight", &AdScript::ShowBanner_MedRect_BottomRight);
    Expose("ShowBanner_MedRect_BottomCenter", &AdScript::ShowBanner_MedRect_BottomCenter);
    Expose("HideBanner_MedRect_BottomLeft", &AdScript::HideBanner_MedRect_BottomLeft);
    Expose("HideBanner_MedRect_BottomRight", &AdScript::HideBanner_MedRect_BottomRight);
    Expose("HideBanner_MedRect_BottomCenter", &AdScript::HideBanner_MedRect_BottomCenter);
    Expose("ShowInterstitial", &AdScript::ShowInterstitial);
    Expose("ShowInterstitialElseVideo", &AdScript::ShowInterstitialElseVideo);
    Expose("ShowVideoElseInterstitial", &AdScript::ShowVideoElseInterstitial);
}

// This only stores values, so it has to run before Start, which copies the test switch and hands
// over the video and app identifiers. A unit id changed later is picked up by the next request
// outside test mode, but a changed test switch is not.
void AdScript::UseSettings(const services::AdSettings& settings) {
    Ads_Test_Mode = settings.testMode;
    VideoAdsGameId = settings.videoGameId;
    appId = settings.appId;
    Banner_Id = settings.bannerId;
    Rect_Banner_Id = settings.rectBannerId;
    Interstitial_Id = settings.interstitialId;
}

// The first script to wake takes the slot. A later one destroys its whole game object, not just
// this component, and sets a flag because its Start may still run.
void AdScript::Awake() {
    engine::Ref<AdScript>& slot = world().Shared<AdScriptInstance>().instance;
    if (slot && slot.Get() != this) {
        duplicate_ = true;
        world().Destroy(&gameObject());
        return;
    }
    slot = this;
    world().DontDestroyOnLoad(&gameObject());
}

void AdScript::Start() {
    // A copy made between frames may reach its first frame before its removal does.
    if (duplicate_) return;
    // Set before the requests below, which read the banner flag to choose between test and real
    // unit ids.
    VideoAdsTestState = Ads_Test_Mode;
    BannerAdsTestState = Ads_Test_Mode;
    if (Banners() == nullptr || Video() == nullptr)
        world().log().Warning("ads: this build has no ad service; no ads are shown");
    // Each service is checked separately, so one can start without the other. Both are initialised
    // before the first ad is requested.
    if (auto* video = Video()) video->Initialize(VideoAdsGameId, VideoAdsTestState);
    if (auto* banners = Banners()) banners->Initialize(appId);
    RequestBanner();
    RequestBanner_MedRect_BottomLeft();
    RequestBanner_MedRect_BottomRight();
    RequestBanner_MedRect_BottomCenter();
    RequestInterstitial();
}

// May return nullptr, so callers check the result or rely on an earlier check.
services::BannerAdService* AdScript::Banners() const {
    return services::AdServices::Of(world()).banners;
}

services::VideoAdService* AdScript::Video() const {
    return services::AdServices::Of(world()).video;
}

// --- banners ---

void AdScript::Request(services::AdHandle& slot, const std::string& unit, BannerSize size,
                       AdPosition position) {
    // The slot is taken by reference because the new handle must replace the old one, which is
    // destroyed first so that it is not lost. The new banner is hidden right after loading starts,
    // so requesting again while a banner is visible leaves the slot hidden until the next show.
    services::BannerAdService* banners = Banners();
    if (banners == nullptr) return;
    if (slot) banners->DestroyBanner(slot);
    slot = banners->CreateBanner(unit, size, position);
    banners->LoadBanner(slot);
    banners->HideBanner(slot);
}

void AdScript::RequestBanner() {
    // Without a service this falls back to the configured id, which goes unused because Request
    // returns early.
    const std::string unit =
        BannerAdsTestState && Banners() ? Banners()->TestBannerUnitId() : Banner_Id;
    Request(bannerView, unit, BannerSize::Standard, AdPosition::TopLeft);
}

// The three rectangles share one unit id but have separate slots, so each can be shown, hidden or
// replaced alone.
void AdScript::RequestBanner_MedRect_BottomLeft() {
    const std::string unit =
        BannerAdsTestState && Banners() ? Banners()->TestBannerUnitId() : Rect_Banner_Id;
    Request(bannerView_MedRect_BottomLeft, unit, BannerSize::MediumRectangle,
            AdPosition::BottomLeft);
}

void AdScript::RequestBanner_MedRect_BottomRight() {
    const std::string unit =
        BannerAdsTestState && Banners() ? Banners()->TestBannerUnitId() : Rect_Banner_Id;
    Request(bannerView_MedRect_BottomRight, unit, BannerSize::MediumRectangle,
            AdPosition::BottomRight);
}

void AdScript::RequestBanner_MedRect_BottomCenter() {
    const std::string unit =
        BannerAdsTestState && Banners() ? Banners()->TestBannerUnitId() : Rect_Banner_Id;
    Request(bannerView_MedRect_BottomCenter, unit, BannerSize::MediumRectangle, AdPosition::Bottom);
}

void AdScript::ShowBanner_TopLeft() {
    // Unlike the rectangles, an empty slot is not requested here; the call does nothing.
    if (auto* banners = Banners(); banners && bannerView) banners->ShowBanner(bannerView);
}

void AdScript::HideBanner_TopLeft() {
    Hide(bannerView);
}

// The slot and the request method must belong to the same position. With a mismatched pair the
// slot would stay empty, and each show would request again instead of showing.
void AdScript::ShowRect(services::AdHandle& slot, void (AdScript::*request)()) {
    services::BannerAdService* banners = Banners();
    if (banners == nullptr) return;
    // A slot never requested gets its rectangle now; it stays hidden until the next show.
    if (!slot) {
        (this->*request)();
        return;
    }
    banners->ShowBanner(slot);
}

void AdScript::ShowBanner_MedRect_BottomLeft() {
    ShowRect(bannerView_MedRect_BottomLeft, &AdScript::RequestBanner_MedRect_BottomLeft);
}

void AdScript::ShowBanner_MedRect_BottomRight() {
    ShowRect(bannerView_MedRect_BottomRight, &AdScript::RequestBanner_MedRect_BottomRight);
}

void AdScript::ShowBanner_MedRect_BottomCenter() {
    ShowRect(bannerView_MedRect_BottomCenter, &AdScript::RequestBanner_MedRect_BottomCenter);
}

// Hiding keeps the handle, so a later show reuses the same banner without a new request.
void AdScript::Hide(services::AdHandle slot) {
    if (auto* banners = Banners(); banners && slot) banners->HideBanner(slot);
}

void AdScript::HideBanner_MedRect_BottomLeft() {
    Hide(bannerView_MedRect_BottomLeft);
}

void AdScript::HideBanner_MedRect_BottomRight() {
    Hide(bannerView_MedRect_BottomRight);
}

void AdScript::HideBanner_MedRect_BottomCenter() {
    Hide(bannerView_MedRect_BottomCenter);
}

// --- interstitial and video ---

void AdScript::RequestInterstitial() {
    // The interstitial follows the banner test flag, not the video one. Any earlier interstitial
    // is destroyed first, so at most one is held.
    services::BannerAdService* banners = Banners();
    if (banners == nullptr) return;
    const std::string unit =
        BannerAdsTestState ? banners->TestInterstitialUnitId() : Interstitial_Id;
    if (interstitial) banners->DestroyInterstitial(interstitial);
    interstitial = banners->CreateInterstitial(unit);
    banners->LoadInterstitial(interstitial);
}

bool AdScript::InterstitialLoaded() const {
    services::BannerAdService* banners = Banners();
    // The checks run left to right, so the service is asked only when it exists and the handle is
    // set.
    return banners != nullptr && interstitial && banners->IsInterstitialLoaded(interstitial);
}

// Call only after InterstitialLoaded has returned true, since the service is used here without a
// null check. Analytics is optional, and the event carries the active scene's name.
void AdScript::ShowLoadedInterstitial() {
    Banners()->ShowInterstitial(interstitial);
    if (auto* analytics = world().FindSystem<services::Analytics>())
        analytics->Ad(services::AdEventKind::Shown, world().scenes().activeName(), "interstitial");
}

// The caller must already have found the video service present and ready.
void AdScript::ShowDefaultVideo() {
    Video()->Show();
    if (auto* analytics = world().FindSystem<services::Analytics>())
        analytics->Ad(services::AdEventKind::Shown, world().scenes().activeName(), "video");
}

void AdScript::ShowInterstitial() {
    if (Banners() == nullptr) return;
    if (InterstitialLoaded()) ShowLoadedInterstitial();
    // Requested whether or not one was shown, so an interstitial that is still loading is replaced
    // and loading starts afresh.
    RequestInterstitial();
}

// Prefers the interstitial and tries the video only when none has loaded. A new interstitial is
// requested only after one is shown, so one still loading is left to finish.
void AdScript::ShowInterstitialElseVideo() {
    if (InterstitialLoaded()) {
        ShowLoadedInterstitial();
        RequestInterstitial();
    } else if (Video() != nullptr && Video()->IsReady()) {
        ShowDefaultVideo();
    }
}

// The same choice with the video first. A ready video leaves a loaded interstitial untouched for a
// later call, and when neither is ready nothing is shown or requested.
void AdScript::ShowVideoElseInterstitial() {
    if (Video() != nullptr && Video()->IsReady()) {
        ShowDefaultVideo();
    } else if (InterstitialLoaded()) {
        ShowLoadedInterstitial();
        RequestInterstitial();
    }
}

}  // namespace ads
