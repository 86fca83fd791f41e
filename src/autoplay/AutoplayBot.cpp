#include "autoplay/AutoplayBot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/touch/Controls.h"
#include "platform/touch/InputMap.h"

namespace autoplay {

namespace {

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;
namespace control = touch::control;

constexpr float kFallbackFrame = 1.0f / 60.0f;
// A sight narrower than the widest seen by this much is zoomed in.
constexpr float kZoomedFovDrop = 3.0f;
// Sniper magazines hold one to five rounds, rifle magazines twenty or more.
constexpr int kLargestSniperMagazine = 5;
// Seconds a drawn weapon takes to come up, a zoom to settle, a reload to be worth re-asking.
constexpr double kDrawTime = 1.2;
constexpr double kZoomSettle = 0.45;
constexpr double kReloadRetry = 3.0;
// Reloads asked for in a row without the magazine filling: the weapon has no rounds left.
constexpr int kReloadsBeforeSpent = 3;
constexpr double kSwitchRetry = 2.5;
constexpr double kKitRetry = 2.5;
constexpr double kGrenadeRetry = 8.0;
// A sniper's shot cadence; a rifle's pause between bursts.
constexpr double kSniperCadence = 1.2;
constexpr double kBurstPause = 0.25;
// Seconds from an enemy's fall until the kill counter shows it, and a little more.
constexpr double kKillCountDelay = 2.0;
// Aiming points: the head's and the chest's radius, and the share of it aimed within.
constexpr float kHeadRadius = 0.12f;
constexpr float kChestRadius = 0.2f;
constexpr float kAimWithin = 0.75f;
// A grenade goes to three or more enemies within this many metres of one of them, thrown
// from this range, lobbed this many degrees above the group.
constexpr float kGroupRadius = 5.0f;
constexpr int kGroupSize = 3;
constexpr float kThrowNearest = 8.0f;
constexpr float kThrowFarthest = 25.0f;
constexpr float kThrowLob = 12.0f;
constexpr double kThrowAim = 1.5;
// Frames the grenade button is held: a throw of some 15 m rather than a drop at the feet.
constexpr int kGrenadeHoldFrames = 60;
// Search: the pitch of each turn round, and a walk after every second round.
constexpr std::array<float, 3> kSearchPitch{0.0f, 12.0f, -8.0f};
constexpr double kWalk = 4.0;
constexpr float kLookoutReached = 1.0f;
// Spots to look from, in metres right and forward of the start as it faced.
constexpr std::array<Vec2, 6> kLookouts{
    {{0.0f, 0.0f}, {4.0f, 0.0f}, {-4.0f, 0.0f}, {0.0f, 5.0f}, {4.0f, 5.0f}, {-4.0f, 5.0f}}};

}  // namespace

AutoplayBot::AutoplayBot(engine::World& world, BotTuning tuning)
    : world_(world), tuning_(tuning), view_(world, tuning.sight) {}

void AutoplayBot::SceneLoaded() {
    Reset();
}

void AutoplayBot::SceneUnloading() {
    Reset();
}

void AutoplayBot::Reset() {
    LetGo();
    view_.Forget();
    target_ = Target{};
    lastAngles_.reset();
    home_.reset();
    widestFov_ = 0.0f;
    zoomed_ = false;
    searchSwept_ = 0.0f;
    searchRound_ = 0;
    throwUntil_ = 0.0;
    spent_ = {};
    emptyReloads_ = 0;
    lastFall_ = -10.0;
}

void AutoplayBot::LetGo() {
    if (touch::Controls* controls = touch::Controls::Of(world_)) controls->ReleaseSource(kSource);
    taps_.clear();
    fireHeld_ = false;
    moving_ = false;
    if (pointerDown_) {
        if (auto* ui = world_.FindSystem<engine::UiSystem>()) ui->PointerCancel(kPointerId);
        pointerDown_ = false;
    }
}

void AutoplayBot::Press(const char* control, int frames) {
    touch::Controls* controls = touch::Controls::Of(world_);
    if (controls == nullptr) return;
    controls->SetButtonHeld(control, kSource, true);
    taps_.push_back({control, frames});
}

void AutoplayBot::Hold(const char* control, bool held) {
    if (touch::Controls* controls = touch::Controls::Of(world_))
        controls->SetButtonHeld(control, kSource, held);
    if (std::string_view(control) == control::kFire) fireHeld_ = held;
}

bool AutoplayBot::Click(std::string_view handler) {
    auto* ui = world_.FindSystem<engine::UiSystem>();
    if (ui == nullptr || pointerDown_) return false;
    engine::Button* button = ui->FindButton(handler);
    if (button == nullptr) return false;
    const auto* rect = button->GetComponent<engine::RectTransform>();
    if (rect == nullptr) return false;
    pointerAt_ = rect->screenRect().center();
    ui->PointerDown(kPointerId, pointerAt_);
    pointerDown_ = true;
    return true;
}

void AutoplayBot::ReleaseTaps() {
    if (pointerDown_) {
        // The finger comes up one frame after it went down: a tap.
        if (auto* ui = world_.FindSystem<engine::UiSystem>()) ui->PointerUp(kPointerId, pointerAt_);
        pointerDown_ = false;
    }
    touch::Controls* controls = touch::Controls::Of(world_);
    for (Tap& tap : taps_)
        if (--tap.frames <= 0 && controls != nullptr)
            controls->SetButtonHeld(tap.control, kSource, false);
    std::erase_if(taps_, [](const Tap& tap) { return tap.frames <= 0; });
}

void AutoplayBot::BeginFrame() {
    const engine::Time& time = world_.time();
    float dt = time.unscaledDeltaTime();
    if (!(dt > 0.0f)) dt = kFallbackFrame;
    now_ += dt;
    lastFrame_ = dt;
    ReleaseTaps();

    const HudReading hud = view_.ReadHud();
    if (hud.tapHint || hud.ratingPrompt) {
        LetGo();
        activity_ = Activity::Waiting;
        Click(hud.tapHint ? "TapClick" : "Later");
        return;
    }
    engine::Camera* camera = view_.camera();
    if (hud.won || hud.lost || hud.paused || !hud.controlsShown || time.timeScale() <= 0.0f ||
        camera == nullptr) {
        // A result, the final shot's bullet camera or a frozen game: hands off the screen.
        LetGo();
        activity_ = Activity::Waiting;
        lastAngles_.reset();
        return;
    }

    eye_ = camera->transform().position();
    forward_ = math::NormalizedOrZero(camera->transform().forward());
    if (!home_) {
        home_ = eye_;
        homeYaw_ = AnglesTo(eye_ + forward_).x;
    }
    widestFov_ = std::max(widestFov_, camera->fieldOfView);
    zoomed_ = camera->fieldOfView < widestFov_ - kZoomedFovDrop;
    LearnLook(AnglesTo(eye_ + forward_));
    lastDrag_ = Vec2{0.0f};

    if (hud.health < tuning_.lowHealth && hud.healthKits > 0 && now_ - lastKit_ > kKitRetry &&
        Click("OnHealth"))
        lastKit_ = now_;

    const std::vector<SeenEnemy> seen = view_.LookAround();
    if (ThrowAtGroup(hud, seen, dt)) {
        activity_ = Activity::Throwing;
        return;
    }
    ChooseTarget(seen);
    if (target_.body) {
        if (moving_) {
            if (touch::Controls* controls = touch::Controls::Of(world_))
                controls->SetStick(control::kMove, kSource, Vec2{0.0f});
            moving_ = false;
        }
        Engage(hud, dt);
    } else {
        Search(hud, dt);
    }
}

engine::Vec2 AutoplayBot::AnglesTo(const Vec3& point) const {
    const Vec3 d = point - eye_;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return Vec2{std::atan2(d.x, d.z) * math::kRad2Deg, std::atan2(d.y, flat) * math::kRad2Deg};
}

float AutoplayBot::AngleTo(const Vec3& point) const {
    const Vec2 want = AnglesTo(point);
    const Vec2 have = lastAngles_.value_or(want);
    return glm::length(Vec2{math::DeltaAngle(have.x, want.x), want.y - have.y});
}

void AutoplayBot::LearnLook(Vec2 angles) {
    // The drag sent last frame moved the view this far: a fresh measure of degrees per pixel,
    // blended into the estimate for the sight in use.
    if (lastAngles_ && lastZoomed_ == zoomed_ && std::abs(lastDrag_.x) >= 3.0f) {
        const float ratio = math::DeltaAngle(lastAngles_->x, angles.x) / lastDrag_.x;
        if (ratio > 0.005f && ratio < 2.0f) {
            float& estimate = zoomed_ ? zoomedDegreesPerPixel_ : degreesPerPixel_;
            estimate += (ratio - estimate) * 0.25f;
        }
    }
    lastAngles_ = angles;
}

float AutoplayBot::TurnTowards(float yaw, float pitch, float dt, float rate) {
    const Vec2 now = lastAngles_.value_or(Vec2{0.0f});
    const Vec2 error{math::DeltaAngle(now.x, yaw), pitch - now.y};
    const float left = glm::length(error);
    const float ease = math::Clamp01(static_cast<float>(now_ - turnStarted_) / tuning_.easeIn);
    const float cap = rate * (0.15f + 0.85f * ease) * dt;
    Vec2 step = error * std::min(1.0f, tuning_.followRate * dt);
    const float length = glm::length(step);
    if (length > cap && length > 0.0f) step *= cap / length;
    const Vec2 drag = step / (zoomed_ ? zoomedDegreesPerPixel_ : degreesPerPixel_);
    if (touch::Controls* controls = touch::Controls::Of(world_))
        controls->AddPadDelta(control::kLookPad, drag);
    lastDrag_ = drag;
    lastZoomed_ = zoomed_;
    return left;
}

void AutoplayBot::AimAt(const Vec3& point, float dt) {
    const Vec2 angles = AnglesTo(point);
    TurnTowards(angles.x, angles.y, dt, zoomed_ ? tuning_.zoomedTurnRate : tuning_.turnRate);
}

void AutoplayBot::NewAim() {
    engine::Random& random = world_.random();
    // The head is worth the try when it is big in the sight; far off, the chest is surer.
    const float nearness = target_.last.distance > 0.0f
                               ? math::Clamp01(tuning_.headRange / target_.last.distance)
                               : 1.0f;
    target_.aimAtHead =
        random.Value() < (zoomed_ ? tuning_.headChanceZoomed : tuning_.headChance) * nearness;
    target_.error =
        Vec3{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)} *
        tuning_.aimError;
}

void AutoplayBot::ChooseTarget(const std::vector<SeenEnemy>& seen) {
    const SeenEnemy* nearest = nullptr;
    const SeenEnemy* current = nullptr;
    for (const SeenEnemy& e : seen) {
        if (nearest == nullptr || e.distance < nearest->distance) nearest = &e;
        if (target_.body && e.body == target_.body.Get()) current = &e;
    }
    targetInSight_ = false;
    // Stay on the enemy being fought unless another stands much closer.
    if (current != nullptr && (nearest == current || nearest->distance > 0.7f * current->distance))
        nearest = current;
    // The enemy fought a frame ago is no longer standing in sight: most likely he fell.
    if (target_.body && current == nullptr && target_.lastSeen >= now_ - lastFrame_ - 1e-6)
        lastFall_ = now_;
    if (nearest == nullptr) {
        if (target_.body && now_ - target_.lastSeen < tuning_.memory) return;
        target_ = Target{};
        return;
    }
    if (nearest != current) {
        target_ = Target{};
        target_.body = nearest->body;
        target_.last = *nearest;
        turnStarted_ = now_;
        NewAim();
    }
    target_.last = *nearest;
    target_.lastSeen = now_;
    targetInSight_ = true;
}

bool AutoplayBot::DrawnSniper(const HudReading& hud) const {
    return hud.magazineSize >= 1 && hud.magazineSize <= kLargestSniperMagazine;
}

void AutoplayBot::Engage(const HudReading& hud, float dt) {
    activity_ = Activity::Engaging;
    const SeenEnemy& enemy = target_.last;
    const float distance = std::max(enemy.distance, 1.0f);
    const bool sniper = DrawnSniper(hud);
    // A weapon that stays empty through reloads is out of rounds: the other one takes over.
    if (hud.magazine != 0) emptyReloads_ = 0;
    if (emptyReloads_ >= kReloadsBeforeSpent) spent_[sniper ? 1 : 0] = true;
    bool wantSniper = distance > tuning_.sniperRange;
    if (spent_[wantSniper ? 1 : 0] && !spent_[wantSniper ? 0 : 1]) wantSniper = !wantSniper;
    if (hud.magazineSize > 0 && sniper != wantSniper && !fireHeld_ &&
        now_ - lastSwitch_ > kSwitchRetry) {
        Press(control::kWeaponSwitch);
        lastSwitch_ = now_;
    }
    const bool drawing = now_ - lastSwitch_ < kDrawTime;
    // A reload runs until the magazine shows rounds again; touching the sight would cut it.
    const bool reloading = hud.magazine == 0 && now_ - lastReload_ < kReloadRetry;
    const bool wantZoom = !drawing && (sniper || distance > tuning_.rifleSightRange);
    if (!reloading && wantZoom != zoomed_ && now_ - lastZoomTap_ > kZoomSettle) {
        Press(control::kZoom);
        lastZoomTap_ = now_;
    }

    const bool head =
        target_.aimAtHead ? enemy.headInSight || !enemy.chestInSight : !enemy.chestInSight;
    const Vec3 point = (head ? enemy.head : enemy.chest) + target_.error;
    AimAt(point, dt);
    const float off = AngleTo(point);
    const float radius = (head ? kHeadRadius : kChestRadius) * kAimWithin;
    const float tolerance = std::max(0.03f, std::atan(radius / distance) * math::kRad2Deg);

    if (hud.magazine == 0) {
        Hold(control::kFire, false);
        if (now_ - lastReload_ > kReloadRetry) {
            Press(control::kReload);
            lastReload_ = now_;
            ++emptyReloads_;
        }
        return;
    }
    // With two left, a fallen enemy's kill is counted a moment after he drops; a shot at the
    // other one before then would take the last kill past the final shot's bullet camera.
    const bool lastButOneFalling =
        hud.total - hud.killed == 2 && now_ - lastFall_ < kKillCountDelay;
    if (!targetInSight_ || drawing || lastButOneFalling) {
        Hold(control::kFire, false);
        return;
    }
    if (sniper) {
        if (zoomed_ && now_ - lastZoomTap_ > kZoomSettle && now_ >= nextShot_ && off < tolerance) {
            Press(control::kFire);
            nextShot_ = now_ + kSniperCadence;
            NewAim();
        }
        return;
    }
    if (fireHeld_) {
        if (now_ >= burstEnds_ || off > tolerance * 4.0f) {
            Hold(control::kFire, false);
            nextShot_ = now_ + kBurstPause;
            NewAim();
        }
    } else if (now_ >= nextShot_ && off < tolerance * 1.5f) {
        Hold(control::kFire, true);
        burstEnds_ = now_ + world_.random().Range(0.25f, 0.5f);
    }
}

void AutoplayBot::Search(const HudReading& hud, float dt) {
    activity_ = Activity::Searching;
    Hold(control::kFire, false);
    if (zoomed_ && now_ - lastZoomTap_ > kZoomSettle) {
        Press(control::kZoom);  // a wider view finds more
        lastZoomTap_ = now_;
    }
    const bool sniper = DrawnSniper(hud);
    const bool low = sniper ? hud.magazine < hud.magazineSize : hud.magazine < hud.magazineSize / 2;
    if (hud.magazine >= 0 && hud.magazineSize > 1 && low && now_ - lastReload_ > kReloadRetry) {
        Press(control::kReload);
        lastReload_ = now_;
    }

    const Vec2 now = lastAngles_.value_or(Vec2{0.0f});
    const float pitch = kSearchPitch[static_cast<std::size_t>(searchRound_) % kSearchPitch.size()];
    if (searchSwept_ == 0.0f) turnStarted_ = now_;
    TurnTowards(now.x + 90.0f, pitch, dt, tuning_.searchRate);
    searchSwept_ += std::abs(lastDrag_.x * degreesPerPixel_);
    if (searchSwept_ >= 360.0f) {
        searchSwept_ = 0.0f;
        ++searchRound_;
        if (searchRound_ % 2 == 0) walkUntil_ = now_ + kWalk;
    }
    // Each walk goes to another spot near where the mission started, as a player steps out
    // from cover to look past what hides the last enemies: the start itself, a few steps to
    // either side, then forward and to either side of that.
    touch::Controls* controls = touch::Controls::Of(world_);
    bool walk = now_ < walkUntil_;
    Vec2 push{0.0f};
    if (walk && home_) {
        const Vec2 offset =
            kLookouts[static_cast<std::size_t>(searchRound_ / 2) % kLookouts.size()];
        const float yaw = homeYaw_ * math::kDeg2Rad;
        const Vec3 spot = *home_ + Vec3{offset.x * std::cos(yaw) + offset.y * std::sin(yaw), 0.0f,
                                        -offset.x * std::sin(yaw) + offset.y * std::cos(yaw)};
        const Vec3 to = spot - eye_;
        const Vec3 flat = math::NormalizedOrZero(Vec3{to.x, 0.0f, to.z});
        if (glm::length(Vec2{to.x, to.z}) > kLookoutReached && view_.FloorAhead(eye_, flat)) {
            const float turn = math::DeltaAngle(now.x, AnglesTo(spot).x) * math::kDeg2Rad;
            push = Vec2{std::sin(turn), std::cos(turn)};
        } else {
            walk = false;
            walkUntil_ = now_;
        }
    }
    if (controls != nullptr && (walk || moving_)) controls->SetStick(control::kMove, kSource, push);
    moving_ = walk;
}

bool AutoplayBot::ThrowAtGroup(const HudReading& hud, const std::vector<SeenEnemy>& seen,
                               float dt) {
    if (throwUntil_ > now_) {
        Hold(control::kFire, false);
        const Vec2 angles = AnglesTo(throwAt_);
        const float left = TurnTowards(angles.x, angles.y + kThrowLob, dt, tuning_.turnRate);
        if (left < 2.5f) {
            // The grenade button is held to cook the throw and let go to throw it.
            Press(control::kGrenade, kGrenadeHoldFrames);
            lastGrenade_ = now_;
            throwUntil_ = 0.0;
        }
        return true;
    }
    if (hud.grenades <= 0 || now_ - lastGrenade_ < kGrenadeRetry) return false;
    for (const SeenEnemy& centre : seen) {
        if (centre.distance < kThrowNearest || centre.distance > kThrowFarthest) continue;
        Vec3 sum{0.0f};
        int count = 0;
        for (const SeenEnemy& other : seen)
            if (glm::length(other.chest - centre.chest) <= kGroupRadius) {
                sum += other.chest;
                ++count;
            }
        if (count < kGroupSize) continue;
        throwAt_ = sum / static_cast<float>(count);
        throwUntil_ = now_ + kThrowAim;
        turnStarted_ = now_;
        lastGrenade_ = now_;  // one attempt per sighting, thrown or not
        return true;
    }
    return false;
}

}  // namespace autoplay
