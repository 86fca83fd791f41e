/*
 * Draws its own banners, interstitials and videos on one canvas and serves them through both ad
 * interfaces. Loads are simulated: a load call starts a wait, which BeginFrame counts down until
 * there is an ad or no fill. BeginFrame also animates the full-screen ad, ends a video that has
 * run its length, and last of all delivers the queued video results, so a callback does not run
 * inside Show. The shared showing_ state permits one full-screen ad at a time. Shutdown takes the
 * object out of the world's AdServices again.
 */
#include "platform/services/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/World.h"
#include "platform/engine/ui/Ui.h"
#include "platform/services/AdServices.h"

namespace services {

namespace {

using engine::GameObject;
using engine::Icon;
using engine::Vec2;
using engine::Vec4;

// Opaque: a full-screen ad covers the game, and any see-through left the menu's text
// ghosting through the ad.
constexpr Vec4 kInk{0.03f, 0.04f, 0.05f, 1.0f};
constexpr Vec4 kStrip{0.08f, 0.1f, 0.12f, 0.95f};
constexpr Vec4 kAccent{0.93f, 0.6f, 0.12f, 1.0f};
constexpr Vec4 kText{0.95f, 0.95f, 0.92f, 1.0f};
constexpr Vec4 kDim{0.65f, 0.68f, 0.7f, 1.0f};
constexpr Vec4 kSky{0.42f, 0.56f, 0.72f, 1.0f};
constexpr Vec4 kHaze{0.7f, 0.74f, 0.76f, 1.0f};
constexpr Vec4 kGround{0.36f, 0.33f, 0.27f, 1.0f};
constexpr Vec4 kConcrete{0.3f, 0.31f, 0.33f, 1.0f};
constexpr Vec4 kTargetColour{0.16f, 0.18f, 0.14f, 1.0f};
constexpr Vec4 kRed{0.86f, 0.14f, 0.1f, 1.0f};
// The game's own close button: danger red, lit in its accent while held.
constexpr Vec4 kDanger{0.84f, 0.2f, 0.15f, 1.0f};
constexpr Vec4 kHeld{0.97f, 0.6f, 0.1f, 1.0f};

// The captions the video cycles through, a third of its length each.
constexpr const char* kCaptions[] = {
    "Thirty missions. One final shot.",
    "Upgrade your rifles in the workshop.",
    "Follow the last bullet all the way in.",
};

// A child of fixed size hung from one point of its parent. Anchors count y from the top, so 0 is
// the top edge and 1 the bottom; a positive y offset moves down, a negative one up.
GameObject* Widget(engine::World& world, std::string name, GameObject* parent, Vec2 anchor,
                   Vec2 position, Vec2 size, Vec2 pivot = Vec2{0.5f}) {
    GameObject* widget = world.CreateObject(std::move(name), &parent->transform());
    widget->AddComponent<engine::RectTransform>()->Place(anchor, position, size, pivot);
    return widget;
}

// A band across the whole width of its parent, however wide the screen is.
GameObject* Band(engine::World& world, std::string name, GameObject* parent, float anchorY, float y,
                 float height, float pivotY) {
    GameObject* widget = world.CreateObject(std::move(name), &parent->transform());
    auto* rect = widget->AddComponent<engine::RectTransform>();
    rect->anchorMin = Vec2{0.0f, anchorY};
    rect->anchorMax = Vec2{1.0f, anchorY};
    rect->pivot = Vec2{0.5f, pivotY};
    rect->anchoredPosition = Vec2{0.0f, y};
    rect->sizeDelta = Vec2{0.0f, height};
    return widget;
}

// A child stretched over its parent, so it follows the parent's size. Callers use it for full
// screens, captions and the layers of the close button.
GameObject* Cover(engine::World& world, std::string name, GameObject* parent) {
    GameObject* widget = world.CreateObject(std::move(name), &parent->transform());
    widget->AddComponent<engine::RectTransform>()->Stretch();
    return widget;
}

// Images of an ad take the pointer only where they are meant to: the full-screen ads' covers
// and the buttons.
engine::Image* Paint(GameObject* object, Vec4 colour, Icon icon = Icon::None, bool hits = false) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = colour;
    image->icon = icon;
    image->raycastTarget = hits;
    return image;
}

// Returns the label so that callers can keep it and change its text later, as the countdowns and
// the video caption do.
engine::Label* Write(GameObject* object, std::string text, float size, Vec4 colour = kText,
                     engine::HorizontalAlignment align = engine::HorizontalAlignment::Center) {
    auto* label = object->AddComponent<engine::Label>();
    label->text = std::move(text);
    label->fontSize = size;
    label->color = colour;
    label->horizontal = align;
    return label;
}

// The handler is a name, not a function: it must match one that the target has exposed, which for
// the ads means the names in Root. The background image takes the pointer, as the button needs
// something to be hit.
GameObject* AdButton(engine::World& world, std::string name, GameObject* parent, Vec2 anchor,
                     Vec2 position, Vec2 size, std::string caption, GameObject* target,
                     std::string handler) {
    GameObject* button = Widget(world, std::move(name), parent, anchor, position, size);
    Paint(button, Vec4{0.0f, 0.0f, 0.0f, 0.7f}, Icon::None, true);
    button->AddComponent<engine::Button>()->onClick.Add(target, std::move(handler));
    Write(Cover(world, "caption", button), std::move(caption), 24.0f);
    return button;
}

// A cross on a raised round disc, pressed only on the disc: the same close button as on every
// panel of the game, so the ad does not look like a screen of its own making.
GameObject* RoundClose(engine::World& world, GameObject* parent, Vec2 anchor, Vec2 position,
                       float side, GameObject* target, std::string handler) {
    // The anchor serves as the pivot too, so the button's own corner is what the position moves.
    // In the top right corner, an offset of -24, 24 leaves 24 units free on both sides.
    GameObject* button = Widget(world, "close", parent, anchor, position, Vec2{side}, anchor);
    GameObject* shadow = Cover(world, "shadow", button);
    shadow->GetComponent<engine::RectTransform>()->Stretch(Vec2{0.0f, 6.0f}, Vec2{0.0f, -6.0f});
    Paint(shadow, Vec4{0.0f, 0.0f, 0.0f, 0.45f}, Icon::Disc);
    // The face alone takes the pointer, and only within its circle; shadow, rim and cross are
    // painted without hits, so they do not widen the area that can be pressed.
    engine::Image* face = Paint(Cover(world, "face", button), kDanger, Icon::Disc, true);
    face->hitShape = engine::HitShape::Round;
    Paint(Cover(world, "rim", button), Vec4{1.0f, 1.0f, 1.0f, 0.3f}, Icon::Ring);
    // The cross keeps the proportion 34 to 60 at any size: a side of 64 gives about 36 units.
    Paint(Widget(world, "icon", button, Vec2{0.5f}, Vec2{0.0f}, Vec2{side * 34.0f / 60.0f}), kText,
          Icon::Close);
    auto* press = button->AddComponent<engine::Button>();
    press->targetGraphic = face;
    press->pressedColour = kHeld;
    press->onClick.Add(target, std::move(handler));
    return button;
}

// BuildBanner uses the result as anchor and pivot alike, which keeps the whole banner inside the
// screen at its corner or edge.
Vec2 AnchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::TopLeft:
            return Vec2{0.0f, 0.0f};
        case AdPosition::BottomLeft:
            return Vec2{0.0f, 1.0f};
        case AdPosition::BottomRight:
            return Vec2{1.0f, 1.0f};
        case AdPosition::Bottom:
            return Vec2{0.5f, 1.0f};
    }
    return Vec2{0.0f};
}

// The banner sizes in canvas units (the usual pixel sizes of a phone's banner slots).
Vec2 SizeOf(BannerSize size) {
    return size == BannerSize::Standard ? Vec2{320.0f, 50.0f} : Vec2{300.0f, 250.0f};
}

}  // namespace

HouseAds::HouseAds(engine::World& world, HouseAdSettings settings)
    : world_(&world), settings_(std::move(settings)) {
    // One object fills both places, replacing whatever was registered there before. Shutdown
    // undoes this.
    AdServices& services = AdServices::Of(world);
    services.banners = this;
    services.video = this;
}

HouseAds::~HouseAds() = default;

// --- loading ---

bool HouseAds::Fills() {
    const float rate = settings_.fillRate;
    // Written as a negation so that a rate that is not a number also counts as no fill.
    if (!(rate > 0.0f)) return false;
    if (rate >= 1.0f) return true;
    // Only a partial fill rate draws from the world's generator, so that the usual settings
    // leave the game's own random sequence as it is.
    return world_->random().Value() < rate;
}

// Moves a load on by one frame and leaves the other states alone. With a wait of 0.5 and frames of
// 0.2 the wait goes to 0.3, 0.1 and then below zero, so the third frame decides. Even a delay of
// zero is settled here and not in the load call. Fills is asked once for each load, which keeps
// the random draws to one at most.
void HouseAds::Advance(Load& load, float& wait, float dt) {
    if (load != Load::Loading) return;
    wait -= dt;
    if (wait <= 0.0f) load = Fills() ? Load::Loaded : Load::NoFill;
}

// Opens the way for banner and interstitial loads. Loads refused before this call stay at NoFill
// until the game asks for them again.
void HouseAds::Initialize(const std::string& appId) {
    appId_ = appId;
    bannersReady_ = true;
}

AdHandle HouseAds::CreateBanner(const std::string& unitId, BannerSize size, AdPosition position) {
    // Banners and interstitials draw from the same counter, so an id belongs to one of the two
    // maps at most; UnitOf relies on that when it searches both.
    const int id = nextId_++;
    Banner& banner = banners_[id];
    banner.unit = unitId;
    banner.size = size;
    banner.position = position;
    // A new banner shows itself as soon as it has an ad, as the phone services' banners do;
    // the game hides it when it wants it hidden.
    banner.wanted = true;
    return AdHandle{id};
}

// An unknown handle is ignored. Loading again a banner that is on screen hides it from the next
// frame until the new load is filled, because RefreshBanner shows loaded banners only.
void HouseAds::LoadBanner(AdHandle handle) {
    auto it = banners_.find(handle.id);
    if (it == banners_.end()) return;
    if (!bannersReady_) {
        world_->log().Warning("ads: a banner was loaded before the ad service was initialised");
        it->second.load = Load::NoFill;
        return;
    }
    it->second.load = Load::Loading;
    it->second.wait = settings_.loadDelay;
}

// Before the ad has arrived this only records the wish; BeginFrame brings up the view once the
// load is filled.
void HouseAds::ShowBanner(AdHandle handle) {
    auto it = banners_.find(handle.id);
    if (it == banners_.end()) return;
    it->second.wanted = true;
    RefreshBanner(it->second);
}

void HouseAds::HideBanner(AdHandle handle) {
    auto it = banners_.find(handle.id);
    if (it == banners_.end()) return;
    // The load goes on while the banner is hidden, so a later ShowBanner can show it at once if
    // the ad has arrived.
    it->second.wanted = false;
    RefreshBanner(it->second);
}

void HouseAds::DestroyBanner(AdHandle handle) {
    auto it = banners_.find(handle.id);
    if (it == banners_.end()) return;
    // The view goes first, while the entry that leads to it still exists. There is none if the
    // banner never had an ad to show.
    if (GameObject* view = it->second.view.Get()) world_->Destroy(view);
    banners_.erase(it);
}

// Answers from the wish and the load state, not from the view, so it is already true after a
// ShowBanner on a loaded banner and false for an unknown handle.
bool HouseAds::BannerShown(AdHandle handle) const {
    auto it = banners_.find(handle.id);
    return it != banners_.end() && it->second.wanted && it->second.load == Load::Loaded;
}

// Brings the view in line with the state. The view is built when first needed, and built again if
// the old object has gone; SetActive is called only on a change, since BeginFrame comes through
// here every frame.
void HouseAds::RefreshBanner(Banner& banner) {
    const bool shown = banner.wanted && banner.load == Load::Loaded;
    GameObject* view = banner.view.Get();
    if (shown && view == nullptr) {
        view = BuildBanner(banner);
        banner.view = view;
    }
    if (view != nullptr && view->activeSelf() != shown) view->SetActive(shown);
}

// Starts out without an ad: LoadInterstitial has to be called, and its wait has to pass, before a
// show does anything.
AdHandle HouseAds::CreateInterstitial(const std::string& unitId) {
    const int id = nextId_++;
    interstitials_[id].unit = unitId;
    return AdHandle{id};
}

void HouseAds::LoadInterstitial(AdHandle handle) {
    auto it = interstitials_.find(handle.id);
    if (it == interstitials_.end()) return;
    if (!bannersReady_) {
        world_->log().Warning(
            "ads: an interstitial was loaded before the ad service was initialised");
        it->second.load = Load::NoFill;
        return;
    }
    it->second.load = Load::Loading;
    // The wait starts afresh, so a repeated call puts off an interstitial that was still loading
    // and makes a loaded one unavailable meanwhile.
    it->second.wait = settings_.loadDelay;
}

bool HouseAds::IsInterstitialLoaded(AdHandle handle) const {
    auto it = interstitials_.find(handle.id);
    return it != interstitials_.end() && it->second.load == Load::Loaded;
}

void HouseAds::ShowInterstitial(AdHandle handle) {
    auto it = interstitials_.find(handle.id);
    if (it == interstitials_.end() || it->second.load != Load::Loaded) return;
    if (showing_ != Showing::None) return;  // one full-screen ad at a time
    // The next show of this handle therefore needs a new LoadInterstitial. The checks above come
    // first, so a refused show does not use up the ad.
    it->second.load = Load::Idle;           // an interstitial is seen once
    showing_ = Showing::Interstitial;
    elapsed_ = 0.0f;
    // One screen serves all interstitials and is kept between shows. That is why the test tag is
    // switched here for the unit being shown, and not decided when the screen is built.
    GameObject* screen = interstitialScreen_.Get();
    if (screen == nullptr) {
        screen = BuildInterstitial();
        interstitialScreen_ = screen;
    }
    if (GameObject* tag = interstitialTag_.Get())
        tag->SetActive(it->second.unit == kTestInterstitialUnit);
    screen->SetActive(true);
    // Sets the countdown and the close button for time zero, so the screen does not open with the
    // state in which the last ad ended.
    AnimateInterstitial();
}

void HouseAds::DestroyInterstitial(AdHandle handle) {
    // Forgets the entry only. A screen already showing is not tied to it and stays until it is
    // closed.
    interstitials_.erase(handle.id);
}

// Looks through both kinds of ad; an unknown or destroyed handle gives an empty string.
std::string HouseAds::UnitOf(AdHandle handle) const {
    if (auto it = banners_.find(handle.id); it != banners_.end()) return it->second.unit;
    if (auto it = interstitials_.find(handle.id); it != interstitials_.end())
        return it->second.unit;
    return {};
}

// --- video ---

void HouseAds::Initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    videoTestMode_ = testMode;
    videoReady_ = true;
    // Only an idle slot starts loading, so a repeated call neither restarts a wait nor throws away
    // a video that is ready.
    if (video_ == Load::Idle) StartVideoLoad();
}

void HouseAds::StartVideoLoad() {
    video_ = Load::Loading;
    videoWait_ = settings_.loadDelay;
}

// The placement plays no part: all placements share one video. It is not ready while any
// full-screen ad is up, an interstitial included.
bool HouseAds::IsReady(std::string_view) const {
    return videoReady_ && video_ == Load::Loaded && showing_ == Showing::None &&
           settings_.videoOutcome != HouseVideoOutcome::NotReady;
}

// Plays the video or settles the outcome at once, as the settings say. Each path hands the
// callback to Queue or keeps it for EndVideo, so the caller gets control back before it hears a
// result.
void HouseAds::Show(std::string_view placement, ResultCallback callback) {
    if (!IsReady(placement)) {
        Queue(std::move(callback), ShowResult::Failed);
        return;
    }
    switch (settings_.videoOutcome) {
        // Fail and Skip put nothing on screen. They still use up the loaded video, so the next one
        // has to wait out the load delay.
        case HouseVideoOutcome::Fail:
            StartVideoLoad();
            Queue(std::move(callback), ShowResult::Failed);
            return;
        case HouseVideoOutcome::Skip:
            StartVideoLoad();
            Queue(std::move(callback), ShowResult::Skipped);
            return;
        case HouseVideoOutcome::Watch:
        case HouseVideoOutcome::Finish:
        // IsReady has already turned NotReady away above; it is listed to keep the switch
        // complete.
        case HouseVideoOutcome::NotReady:
            break;
    }
    // Idle keeps BeginFrame from loading during playback; EndVideo starts the next load.
    video_ = Load::Idle;
    showing_ = Showing::Video;
    elapsed_ = 0.0f;
    videoCallback_ = std::move(callback);
    // Built at the first show and again if the screen has gone since; BuildFootage fills in
    // footage_.screen for the next line.
    if (!footage_.screen) BuildFootage();
    footage_.screen->SetActive(true);
    AnimateFootage();
}

// The one way out of a playing video, whether it finished, was skipped or lost its screen. Called
// from BeginFrame, the result is delivered at the end of that same frame; after a press on the
// skip button it waits for the next BeginFrame.
void HouseAds::EndVideo(ShowResult result) {
    showing_ = Showing::None;
    if (GameObject* screen = footage_.screen.Get()) screen->SetActive(false);
    Queue(std::move(videoCallback_), result);
    // A moved-from function is not sure to be empty, so it is cleared explicitly.
    videoCallback_ = {};
    StartVideoLoad();
}

// Binds the result to the callback for later delivery. A show without a callback queues nothing,
// so delivery can call each entry without testing it.
void HouseAds::Queue(ResultCallback callback, ShowResult result) {
    if (!callback) return;
    outcomes_.push_back([callback = std::move(callback), result] { callback(result); });
}

// Uses the same limit as AnimateInterstitial: elapsed time at or past the delay is the moment the
// time left reaches zero and the button appears.
bool HouseAds::closeOffered() const {
    return showing_ == Showing::Interstitial && elapsed_ >= settings_.interstitialCloseDelay;
}

// Only the Watch outcome gives the player a choice; with Finish the video runs to its end.
bool HouseAds::skipOffered() const {
    return showing_ == Showing::Video && settings_.videoOutcome == HouseVideoOutcome::Watch;
}

void HouseAds::CloseAd() {
    // The handler can be called by name whatever the button's state, so the delay is enforced here
    // and not only by hiding the button.
    if (!closeOffered()) return;
    showing_ = Showing::None;
    if (GameObject* screen = interstitialScreen_.Get()) screen->SetActive(false);
}

void HouseAds::SkipAd() {
    // Does nothing unless a skippable video is playing, so a second press after the end cannot
    // queue a second result.
    if (skipOffered()) EndVideo(ShowResult::Skipped);
}

// --- the frame ---

void HouseAds::BeginFrame() {
    // Waits and playback count in unscaled time, not in the game's scaled time.
    const float dt = world_->time().unscaledDeltaTime();
    for (auto& [id, banner] : banners_) {
        // Advancing before refreshing lets a banner filled in this frame appear in this frame.
        Advance(banner.load, banner.wait, dt);
        RefreshBanner(banner);
    }
    for (auto& [id, interstitial] : interstitials_)
        Advance(interstitial.load, interstitial.wait, dt);
    if (videoReady_) {
        Advance(video_, videoWait_, dt);
        // A video network keeps looking for its next ad.
        if (video_ == Load::NoFill) StartVideoLoad();
    }

    // Counted before the checks below, so they judge the ad by its time including this frame.
    if (showing_ != Showing::None) elapsed_ += dt;
    if (showing_ == Showing::Interstitial) {
        // A scene that took the screen away (destroyed the ad's canvas) ends the ad.
        if (!interstitialScreen_)
            showing_ = Showing::None;
        else
            AnimateInterstitial();
    } else if (showing_ == Showing::Video) {
        // Unlike an interstitial, a video owes the game an answer, so a lost screen is reported as
        // Failed instead of just clearing the state.
        if (!footage_.screen)
            EndVideo(ShowResult::Failed);
        else if (elapsed_ >= settings_.videoSeconds)
            EndVideo(ShowResult::Finished);
        else
            AnimateFootage();
    }

    // Outcomes queued since the last frame reach the game now; one that starts another show
    // queues its outcome for a later frame.
    std::vector<std::function<void()>> due;
    // Swapping into a local list keeps the loop valid: a callback may call Show, which appends to
    // outcomes_ while this list is being walked.
    due.swap(outcomes_);
    for (auto& deliver : due)
        deliver();
}

// The world's own state is gone by the time its systems are destroyed, so the services leave
// it here, when the world ends.
void HouseAds::Shutdown() {
    // Results not yet delivered are dropped, so no callback reaches the game after this point.
    outcomes_.clear();
    videoCallback_ = {};
    AdServices& services = AdServices::Of(*world_);
    // Each place is cleared only if it still points here; a service registered later keeps its
    // own.
    if (services.banners == this) services.banners = nullptr;
    if (services.video == this) services.video = nullptr;
}

// --- drawing ---

GameObject* HouseAds::Root() {
    // The canvas is made on first use and shared by all ads; if it has been destroyed, the next ad
    // makes a new one.
    if (GameObject* root = root_.Get()) return root;
    GameObject* root = world_->CreateObject("HouseAds");
    root->AddComponent<engine::Canvas>()->sortOrder = kCanvasOrder;
    root->AddComponent<engine::RectTransform>();
    auto* buttons = root->AddComponent<engine::Component>();
    // These names are what the close and skip buttons pass as their handlers, so a change here
    // must be made there too. The handlers hold a bare pointer to this object, which must outlive
    // any press.
    buttons->Expose("CloseAd", [this] { CloseAd(); });
    buttons->Expose("SkipAd", [this] { SkipAd(); });
    // Keeps banners and a running ad alive when the game loads another scene.
    world_->DontDestroyOnLoad(root);
    root_ = root;
    return root;
}

void HouseAds::TagTestAd(GameObject* parent, Vec2 corner) {
    // Pushes the tag 6 units inward from whichever corner it is given: the top right corner 1, 0
    // yields -6, 6.
    const Vec2 inset{corner.x > 0.5f ? -6.0f : 6.0f, corner.y > 0.5f ? -6.0f : 6.0f};
    GameObject* tag = Widget(*world_, "test", parent, corner, inset, Vec2{72.0f, 18.0f}, corner);
    Paint(tag, kRed);
    Write(Cover(*world_, "text", tag), "TEST AD", 13.0f);
}

GameObject* HouseAds::BuildBanner(const Banner& banner) {
    const Vec2 anchor = AnchorOf(banner.position);
    const Vec2 size = SizeOf(banner.size);
    GameObject* view = Widget(*world_, "banner", Root(), anchor, Vec2{0.0f}, size, anchor);
    Paint(view, kStrip);
    // A thin accent line along the banner's top edge, as wide as the banner.
    GameObject* edge = Widget(*world_, "edge", view, Vec2{0.5f, 0.0f}, Vec2{0.0f},
                              Vec2{size.x, 3.0f}, Vec2{0.5f, 0.0f});
    Paint(edge, kAccent);
    if (banner.size == BannerSize::Standard) {
        // The strip is 320 by 50: the icon covers 8 to 44 from the left and the text starts at 54.
        // The lower line is 320 - 60 = 260 wide and so ends 6 units short of the right edge.
        Paint(Widget(*world_, "icon", view, Vec2{0.0f, 0.5f}, Vec2{8.0f, 2.0f}, Vec2{36.0f},
                     Vec2{0.0f, 0.5f}),
              kAccent, Icon::Crosshair);
        Write(Widget(*world_, "title", view, Vec2{0.0f, 0.0f}, Vec2{54.0f, 5.0f},
                     Vec2{160.0f, 22.0f}, Vec2{0.0f, 0.0f}),
              "FINAL SHOT", 19.0f, kAccent, engine::HorizontalAlignment::Left);
        Write(Widget(*world_, "line", view, Vec2{0.0f, 0.0f}, Vec2{54.0f, 26.0f},
                     Vec2{size.x - 60.0f, 20.0f}, Vec2{0.0f, 0.0f}),
              "Play the next mission now", 14.0f, kDim, engine::HorizontalAlignment::Left);
    } else {
        // Stacked in 250 units of height: icon from 20 to 130, title from 140 to 180, line from
        // 185 to 235.
        Paint(Widget(*world_, "icon", view, Vec2{0.5f, 0.0f}, Vec2{0.0f, 20.0f}, Vec2{110.0f},
                     Vec2{0.5f, 0.0f}),
              kText, Icon::Scope);
        Write(Widget(*world_, "title", view, Vec2{0.5f, 0.0f}, Vec2{0.0f, 140.0f},
                     Vec2{size.x - 20.0f, 40.0f}, Vec2{0.5f, 0.0f}),
              "FINAL SHOT", 30.0f, kAccent);
        Write(Widget(*world_, "line", view, Vec2{0.5f, 0.0f}, Vec2{0.0f, 185.0f},
                     Vec2{size.x - 20.0f, 50.0f}, Vec2{0.5f, 0.0f}),
              "Thirty missions to play", 18.0f, kDim);
    }
    // Decided once, as a banner's unit does not change after creation and each banner has a view
    // of its own.
    if (banner.unit == kTestBannerUnit) TagTestAd(view, Vec2{1.0f, 0.0f});
    return view;
}

// Builds the shared screen once and keeps hold of the parts that change: countdown, close button
// and test tag. The cover takes the pointer, so presses beside the button land on the ad.
GameObject* HouseAds::BuildInterstitial() {
    engine::World& w = *world_;
    GameObject* screen = Cover(w, "interstitial", Root());
    Paint(screen, kInk, Icon::None, true);
    // A sentry on a rooftop, seen through the lens.
    GameObject* view = Widget(w, "view", screen, Vec2{0.3f, 0.5f}, Vec2{0.0f}, Vec2{420.0f});
    Paint(view, kSky);
    Paint(Widget(w, "roof", view, Vec2{0.5f, 1.0f}, Vec2{0.0f}, Vec2{420.0f, 160.0f},
                 Vec2{0.5f, 1.0f}),
          kConcrete);
    // Measured up from the bottom of the view: the roof is 160 high, the body stands on it and
    // reaches 256, and the head starts at 262, which leaves a gap of 6.
    Paint(Widget(w, "body", view, Vec2{0.5f, 1.0f}, Vec2{20.0f, -160.0f}, Vec2{44.0f, 96.0f},
                 Vec2{0.5f, 1.0f}),
          kTargetColour);
    Paint(Widget(w, "head", view, Vec2{0.5f, 1.0f}, Vec2{20.0f, -262.0f}, Vec2{28.0f, 28.0f},
                 Vec2{0.5f, 1.0f}),
          kTargetColour);
    Paint(Widget(w, "lens", view, Vec2{0.5f}, Vec2{0.0f}, Vec2{420.0f}), kText, Icon::Scope);
    Write(Widget(w, "title", screen, Vec2{0.68f, 0.5f}, Vec2{0.0f, -150.0f}, Vec2{560.0f, 90.0f}),
          "FINAL SHOT", 76.0f, kAccent);
    Write(Widget(w, "line1", screen, Vec2{0.68f, 0.5f}, Vec2{0.0f, -60.0f}, Vec2{560.0f, 44.0f}),
          "Thirty missions. One final shot.", 30.0f);
    Write(Widget(w, "line2", screen, Vec2{0.68f, 0.5f}, Vec2{0.0f, -10.0f}, Vec2{560.0f, 44.0f}),
          "New rifles wait in the store.", 26.0f, kDim);
    GameObject* stars =
        Widget(w, "stars", screen, Vec2{0.68f, 0.5f}, Vec2{0.0f, 60.0f}, Vec2{240.0f, 64.0f});
    // Centres at 40, 120 and 200 spread three stars of 64 evenly over the 240 units.
    for (int i = 0; i < 3; ++i)
        Paint(
            Widget(w, "star", stars, Vec2{0.0f, 0.5f}, Vec2{40.0f + 80.0f * i, 0.0f}, Vec2{64.0f}),
            kAccent, Icon::Star);
    GameObject* play =
        Widget(w, "play", screen, Vec2{0.68f, 0.5f}, Vec2{0.0f, 160.0f}, Vec2{320.0f, 84.0f});
    Paint(play, kAccent);
    Write(Cover(w, "caption", play), "PLAY NOW", 34.0f, kInk);
    // Sits in the same corner as the close button; AnimateInterstitial shows text or button, not
    // both.
    closeCountdown_ = Write(Widget(w, "closeIn", screen, Vec2{1.0f, 0.0f}, Vec2{-24.0f, 24.0f},
                                   Vec2{200.0f, 48.0f}, Vec2{1.0f, 0.0f}),
                            "", 22.0f, kDim, engine::HorizontalAlignment::Right);
    GameObject* close =
        RoundClose(w, screen, Vec2{1.0f, 0.0f}, Vec2{-24.0f, 24.0f}, 64.0f, Root(), "CloseAd");
    closeButton_ = close;
    TagTestAd(screen, Vec2{0.0f});  // the close button has the other corner
    // Finds the tag by the name TagTestAd gives it. The tag is therefore built for every unit, and
    // ShowInterstitial switches it on or off.
    interstitialTag_ = &screen->transform().Find("test")->gameObject();
    return screen;
}

void HouseAds::AnimateInterstitial() {
    const float left = settings_.interstitialCloseDelay - elapsed_;
    if (GameObject* close = closeButton_.Get()) close->SetActive(left <= 0.0f);
    if (engine::Label* label = closeCountdown_.Get())
        label->SetText(left > 0.0f ? "Close in " + std::to_string(static_cast<int>(std::ceil(left)))
                                   : "");
}

// Builds the video's scene once and stores in footage_ the parts that AnimateFootage moves or
// rewrites. Texts that change start empty, as Show animates the first frame right after building.
void HouseAds::BuildFootage() {
    engine::World& w = *world_;
    GameObject* screen = Cover(w, "video", Root());
    Paint(screen, kSky, Icon::None, true);
    // A rooftop view over the town, with a sentry walking a parapet.
    GameObject* haze = Band(w, "haze", screen, 0.55f, 0.0f, 80.0f, 1.0f);
    Paint(haze, kHaze);
    // Each pair is a block's offset from the middle and its height; all of them stand on the
    // skyline at 0.55 of the screen's height.
    const float blocks[][2] = {{-520.0f, 160.0f}, {-330.0f, 230.0f}, {-140.0f, 120.0f},
                               {80.0f, 260.0f},   {300.0f, 180.0f},  {500.0f, 210.0f}};
    for (const auto& block : blocks)
        Paint(Widget(w, "block", screen, Vec2{0.5f, 0.55f}, Vec2{block[0], 0.0f},
                     Vec2{170.0f, block[1]}, Vec2{0.5f, 1.0f}),
              kConcrete);
    // The ground runs from the skyline's feet to the bottom of the screen, however tall the
    // screen is: a band of fixed height left sky showing under the town on a 4:3 tablet.
    GameObject* ground = Cover(w, "ground", screen);
    auto* groundRect = ground->GetComponent<engine::RectTransform>();
    // Moves only the top edge of the stretched cover down to the skyline.
    groundRect->anchorMin = Vec2{0.0f, 0.55f};
    Paint(ground, kGround);
    // The pivot at the feet lets AnimateFootage change the height without lifting the figure off
    // its line. Of the 110 units the head takes the top 24 and the body the lower 84.
    GameObject* target = Widget(w, "target", screen, Vec2{0.5f, 0.55f}, Vec2{0.0f},
                                Vec2{40.0f, 110.0f}, Vec2{0.5f, 1.0f});
    Paint(Widget(w, "body", target, Vec2{0.5f, 1.0f}, Vec2{0.0f}, Vec2{40.0f, 84.0f},
                 Vec2{0.5f, 1.0f}),
          kTargetColour);
    Paint(Widget(w, "head", target, Vec2{0.5f, 0.0f}, Vec2{0.0f}, Vec2{24.0f, 24.0f},
                 Vec2{0.5f, 0.0f}),
          kTargetColour);
    GameObject* scope = Widget(w, "scope", screen, Vec2{0.5f}, Vec2{0.0f}, Vec2{1500.0f, 1500.0f});
    Paint(scope, Vec4{1.0f}, Icon::Scope);
    // The scope's black goes on past its picture, however far it has swung.
    const std::pair<Vec2, Vec2> masks[] = {{Vec2{0.0f, 0.5f}, Vec2{1.0f, 0.5f}},
                                           {Vec2{1.0f, 0.5f}, Vec2{0.0f, 0.5f}},
                                           {Vec2{0.5f, 0.0f}, Vec2{0.5f, 1.0f}},
                                           {Vec2{0.5f, 1.0f}, Vec2{0.5f, 0.0f}}};
    // Each mask hangs from one edge of the scope with its opposite edge as pivot, so it lies
    // wholly outside the picture; as children of the scope, the masks move with it.
    for (const auto& [anchor, pivot] : masks)
        Paint(Widget(w, "mask", scope, anchor, Vec2{0.0f}, Vec2{4000.0f}, pivot),
              Vec4{0.0f, 0.0f, 0.0f, 1.0f});
    // Stays hidden until the shot: AnimateFootage sets its state in every frame.
    GameObject* hit = Widget(w, "hit", screen, Vec2{0.5f}, Vec2{0.0f, -60.0f}, Vec2{600.0f, 90.0f});
    Write(hit, "HEADSHOT", 72.0f, kRed);

    GameObject* bar = Band(w, "bar", screen, 0.0f, 0.0f, 64.0f, 0.0f);
    Paint(bar, Vec4{0.0f, 0.0f, 0.0f, 0.6f});
    Write(Widget(w, "brand", bar, Vec2{0.0f, 0.5f}, Vec2{150.0f, 0.0f}, Vec2{300.0f, 50.0f},
                 Vec2{0.0f, 0.5f}),
          "FINAL SHOT", 30.0f, kAccent, engine::HorizontalAlignment::Left);
    footage_.countdown = Write(Widget(w, "countdown", bar, Vec2{1.0f, 0.5f}, Vec2{-24.0f, 0.0f},
                                      Vec2{300.0f, 50.0f}, Vec2{1.0f, 0.5f}),
                               "", 26.0f, kText, engine::HorizontalAlignment::Right);
    // Centred at 70 and 120 wide, it spans 10 to 130, clear of the brand text that starts at 150.
    footage_.skip = AdButton(w, "skip", bar, Vec2{0.0f, 0.5f}, Vec2{70.0f, 0.0f},
                             Vec2{120.0f, 48.0f}, "SKIP", Root(), "SkipAd");
    GameObject* foot = Widget(w, "foot", screen, Vec2{0.5f, 1.0f}, Vec2{0.0f}, Vec2{1280.0f, 70.0f},
                              Vec2{0.5f, 1.0f});
    Paint(foot, Vec4{0.0f, 0.0f, 0.0f, 0.6f});
    footage_.caption = Write(Cover(w, "caption", foot), "", 30.0f);
    // The bottom right corner, because the bar along the top holds the countdown on its right. The
    // mode is read only while building, so a finished screen keeps its tag or lack of one.
    if (videoTestMode_) TagTestAd(screen, Vec2{1.0f, 1.0f});
    footage_.screen = screen;
    footage_.target = target;
    footage_.scope = scope;
    footage_.hit = hit;
}

void HouseAds::AnimateFootage() {
    // The lower bound keeps the division below from dividing by zero when the settings give no
    // length.
    const float length = std::max(settings_.videoSeconds, 0.01f);
    const float t = std::clamp(elapsed_ / length, 0.0f, 1.0f);
    // The sentry paces; the scope closes in on him and the shot lands at two thirds.
    const bool down = t >= 0.66f;
    // Paces up to 260 units to either side, there and back in about 4.8 seconds. It depends on
    // elapsed time and not on the fraction, so a longer video has more turns and not slower ones.
    const float walk = 260.0f * std::sin(elapsed_ * 1.3f);
    if (auto* target = footage_.target.Get()) {
        auto* rect = target->GetComponent<engine::RectTransform>();
        // After the shot the figure sinks 60 units and its box shrinks from 110 to 40, which
        // brings down the head fixed to the box's top.
        rect->anchoredPosition = Vec2{walk, down ? 60.0f : 0.0f};
        rect->sizeDelta = Vec2{40.0f, down ? 40.0f : 110.0f};
    }
    if (auto* scope = footage_.scope.Get()) {
        // Grows from 0 to 1 by the time of the shot: at a fraction of 0.33 the scope follows half
        // of the sentry's offset, and from 0.66 on all of it, so it is level with him when he
        // falls.
        const float lag = std::min(t / 0.66f, 1.0f);
        auto* rect = scope->GetComponent<engine::RectTransform>();
        rect->anchoredPosition = Vec2{walk * lag, -70.0f * lag};
    }
    if (auto* hit = footage_.hit.Get()) hit->SetActive(down);
    // Asked anew in each frame, since the screen is kept between videos.
    if (auto* skip = footage_.skip.Get()) skip->SetActive(skipOffered());
    if (auto* label = footage_.countdown.Get()) {
        // Rounded up like the interstitial's count: 14.2 of 15 seconds leaves 0.8 and reads 1.
        const int left = static_cast<int>(std::ceil(std::max(length - elapsed_, 0.0f)));
        label->SetText("Reward in " + std::to_string(left));
    }
    if (auto* caption = footage_.caption.Get()) {
        // At a fraction of 0.5 the product is 1.5 and picks the second caption; at exactly 1 it
        // would be 3, one past the last, hence the limit of 2.
        const int line = std::min(static_cast<int>(t * 3.0f), 2);
        caption->SetText(kCaptions[line]);
    }
}

}  // namespace services
