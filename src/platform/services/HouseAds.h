#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/System.h"
#include "platform/services/BannerAdService.h"
#include "platform/services/Settings.h"
#include "platform/services/VideoAdService.h"

namespace engine {
class Label;
class World;
}  // namespace engine

namespace services {

// The desktop's advertising: both ad services at once, serving the studio's own ads and drawing
// them in the game's own UI, on a canvas above every scene. Banners are strips at their anchor;
// the interstitial covers the screen and can be closed after a few seconds; a video plays a few
// seconds of game-made footage with a countdown and a skip button. The settings decide how
// often a request finds an ad, how long a load takes and how videos end, so that every path of
// the game's ad code can be brought about on purpose.
//
// Everything runs on the game thread. Loads and playback advance in real time at the start of
// each frame, and video outcomes are queued and delivered from there, never inside Show.
class HouseAds : public engine::System, public BannerAdService, public VideoAdService {
public:
    static constexpr const char* kTestBannerUnit = "test-banner";
    static constexpr const char* kTestInterstitialUnit = "test-interstitial";
    // Above every scene's canvases.
    static constexpr int kCanvasOrder = 1000;

    // Installs itself as the world's two ad services (AdServices::Of) until the world ends.
    HouseAds(engine::World& world, HouseAdSettings settings);
    ~HouseAds() override;

    HouseAdSettings& settings() { return settings_; }

    // --- BannerAdService ---
    void Initialize(const std::string& appId) override;
    std::string TestBannerUnitId() const override { return kTestBannerUnit; }
    std::string TestInterstitialUnitId() const override { return kTestInterstitialUnit; }
    AdHandle CreateBanner(const std::string& unitId, BannerSize size, AdPosition position) override;
    void LoadBanner(AdHandle banner) override;
    void ShowBanner(AdHandle banner) override;
    void HideBanner(AdHandle banner) override;
    void DestroyBanner(AdHandle banner) override;
    AdHandle CreateInterstitial(const std::string& unitId) override;
    void LoadInterstitial(AdHandle interstitial) override;
    bool IsInterstitialLoaded(AdHandle interstitial) const override;
    void ShowInterstitial(AdHandle interstitial) override;
    void DestroyInterstitial(AdHandle interstitial) override;

    // --- VideoAdService ---
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(std::string_view placement = {}) const override;
    void Show(std::string_view placement = {}, ResultCallback callback = {}) override;

    // The buttons of the full-screen ads (also exposed as the handlers "CloseAd" and "SkipAd").
    // Each does nothing while its button is not offered.
    void CloseAd();
    void SkipAd();

    // What the player sees.
    bool interstitialShowing() const { return showing_ == Showing::Interstitial; }
    bool videoShowing() const { return showing_ == Showing::Video; }
    bool closeOffered() const;
    bool skipOffered() const;
    bool BannerShown(AdHandle banner) const;  // on screen: asked to show and loaded
    int bannerCount() const { return static_cast<int>(banners_.size()); }
    int interstitialCount() const { return static_cast<int>(interstitials_.size()); }
    const std::string& appId() const { return appId_; }
    const std::string& gameId() const { return gameId_; }
    bool videoTestMode() const { return videoTestMode_; }
    // The unit a live banner or interstitial was created for; empty for an unknown handle.
    std::string UnitOf(AdHandle handle) const;

    void BeginFrame() override;
    void Shutdown() override;

private:
    enum class Load { Idle, Loading, Loaded, NoFill };
    enum class Showing { None, Interstitial, Video };

    struct Banner {
        std::string unit;
        BannerSize size = BannerSize::Standard;
        AdPosition position = AdPosition::TopLeft;
        Load load = Load::Idle;
        float wait = 0.0f;
        bool wanted = false;  // asked to show
        engine::Ref<engine::GameObject> view;
    };
    struct Interstitial {
        std::string unit;
        Load load = Load::Idle;
        float wait = 0.0f;
    };
    // The moving parts of the video's footage.
    struct Footage {
        engine::Ref<engine::GameObject> screen, target, scope, hit, skip;
        engine::Ref<engine::Label> countdown, caption;
    };

    bool Fills();
    void Advance(Load& load, float& wait, float dt);
    void StartVideoLoad();
    void EndVideo(ShowResult result);
    void Queue(ResultCallback callback, ShowResult result);
    void RefreshBanner(Banner& banner);

    engine::GameObject* Root();
    engine::GameObject* BuildBanner(const Banner& banner);
    engine::GameObject* BuildInterstitial();
    void BuildFootage();
    void AnimateFootage();
    void AnimateInterstitial();
    void TagTestAd(engine::GameObject* parent, engine::Vec2 corner);

    engine::World* world_;
    HouseAdSettings settings_;
    std::string appId_;
    std::string gameId_;
    bool bannersReady_ = false;
    bool videoReady_ = false;  // initialised
    bool videoTestMode_ = false;
    int nextId_ = 1;
    std::map<int, Banner> banners_;
    std::map<int, Interstitial> interstitials_;
    Load video_ = Load::Idle;
    float videoWait_ = 0.0f;

    Showing showing_ = Showing::None;
    float elapsed_ = 0.0f;
    ResultCallback videoCallback_;
    std::vector<std::function<void()>> outcomes_;

    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::GameObject> interstitialScreen_, closeButton_, interstitialTag_;
    engine::Ref<engine::Label> closeCountdown_;
    Footage footage_;
};

}  // namespace services
