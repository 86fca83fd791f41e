#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "autoplay/BotView.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/System.h"

namespace engine {
class World;
}

namespace autoplay {

// How the bot plays: the pace and precision of a steady, practised player on a phone.
struct BotTuning {
    float turnRate = 240.0f;        // most degrees a second the view turns, unzoomed
    float zoomedTurnRate = 70.0f;   // the same through a zoomed sight
    float easeIn = 0.3f;            // seconds from a new target to full turning speed
    float followRate = 18.0f;       // share of the remaining aim error closed per second
    float searchRate = 80.0f;       // degrees a second while looking for enemies
    float sniperRange = 40.0f;      // metres beyond which the sniper rifle is drawn
    float rifleSightRange = 20.0f;  // metres beyond which a rifle is aimed down its sight
    float headChanceZoomed = 0.7f;  // how often the head is the aiming point, zoomed in
    float headChance = 0.35f;       // and with a rifle from the hip
    float headRange = 30.0f;        // metres beyond which the head is tried less and less
    float aimError = 0.07f;         // metres: the radius of the aim's seeded error
    float lowHealth = 0.45f;        // health bar fill below which a kit is used
    float memory = 1.5f;            // seconds an enemy that ducked away is still aimed at
    SightRules sight;
};

// A player-like bot for the mission scene. It plays only through what a person's fingers
// reach: the touch controls (the look pad's drags, the move stick, the fire, zoom, reload and
// weapon-switch buttons, under a source of its own) and taps on the screen's buttons through
// the UI's pointer path (health kit, grenade, the tap-to-start hint, the rating prompt). What
// it knows is what the screen shows (BotView): the enemies in the camera's view and the HUD.
//
// Each frame, before the controls latch their input, it reads the screen and acts: it looks
// for enemies (turning, and walking a little when a few turns find none), picks the nearest in
// sight, turns towards it at a capped, easing-in rate, draws the sniper rifle for far targets
// and zooms, aims at the head or the chest with a small seeded error, fires single shots or
// short bursts, reloads when the magazine is empty (or low, between targets), uses a health
// kit when the bar is low, throws a grenade at a tight group, and lets go of everything while
// the controls are hidden (the final shot's bullet camera) or a result panel is up.
//
// Its turning is closed-loop: it sends drags, watches how far the view moved, and keeps an
// estimate of degrees per pixel (zoomed and not), so it needs no knowledge of the look
// sensitivity. All its chance comes from the world's Random, so a seed replays a run exactly.
class AutoplayBot : public engine::System {
public:
    // The bot's finger on the UI and its hand on the controls.
    static constexpr int kPointerId = 2000;
    static constexpr std::uint64_t kSource = 0xB07B07B07ull;

    enum class Activity { Waiting, Searching, Engaging, Throwing };

    explicit AutoplayBot(engine::World& world, BotTuning tuning = {});

    Activity activity() const { return activity_; }

    void BeginFrame() override;
    void SceneLoaded() override;
    void SceneUnloading() override;

private:
    struct Tap {
        const char* control;
        int frames;  // frames left to hold it
    };
    struct Target {
        engine::Ref<engine::GameObject> body;
        SeenEnemy last;
        double lastSeen = -1.0;
        bool aimAtHead = false;
        engine::Vec3 error{0.0f};
    };

    void Reset();
    void LetGo();
    void Press(const char* control, int frames = 2);
    void Hold(const char* control, bool held);
    bool Click(std::string_view handler);
    void ReleaseTaps();
    void LearnLook(engine::Vec2 viewAngles);
    // Turns towards yaw and pitch (degrees) at most at rate degrees a second, easing in from
    // turnStarted_; returns the angle left.
    float TurnTowards(float yaw, float pitch, float dt, float rate);
    // The yaw and pitch (degrees) of the direction from the eye to a point.
    engine::Vec2 AnglesTo(const engine::Vec3& point) const;
    void AimAt(const engine::Vec3& point, float dt);
    float AngleTo(const engine::Vec3& point) const;

    void Search(const HudReading& hud, float dt);
    void Engage(const HudReading& hud, float dt);
    bool ThrowAtGroup(const HudReading& hud, const std::vector<SeenEnemy>& seen, float dt);
    void ChooseTarget(const std::vector<SeenEnemy>& seen);
    void NewAim();
    bool DrawnSniper(const HudReading& hud) const;

    engine::World& world_;
    BotTuning tuning_;
    BotView view_;
    Activity activity_ = Activity::Waiting;

    double now_ = 0.0;  // real seconds this bot has played, as a player feels time pass
    float lastFrame_ = 0.0f;
    double lastFall_ = -10.0;  // when the enemy being fought last dropped out of sight
    std::vector<Tap> taps_;
    bool pointerDown_ = false;
    engine::Vec2 pointerAt_{0.0f};
    bool fireHeld_ = false;
    bool moving_ = false;

    // The view as last seen, and the drag sent since.
    engine::Vec3 eye_{0.0f};
    std::optional<engine::Vec3> home_;  // where the view stood when the mission began
    float homeYaw_ = 0.0f;              // and the way it faced
    engine::Vec3 forward_{0.0f, 0.0f, 1.0f};
    std::optional<engine::Vec2> lastAngles_;
    engine::Vec2 lastDrag_{0.0f};
    bool lastZoomed_ = false;
    float degreesPerPixel_ = 0.2f;
    float zoomedDegreesPerPixel_ = 0.05f;
    float widestFov_ = 0.0f;
    bool zoomed_ = false;
    double turnStarted_ = 0.0;

    std::array<bool, 2> spent_{};  // out of rounds: [0] rifle, [1] sniper rifle
    int emptyReloads_ = 0;         // reloads asked for since the magazine last showed rounds

    Target target_;
    double nextShot_ = 0.0;
    double burstEnds_ = 0.0;
    double lastSwitch_ = -10.0;
    double lastZoomTap_ = -10.0;
    double lastReload_ = -10.0;
    double lastKit_ = -10.0;
    double lastGrenade_ = -10.0;
    double walkUntil_ = 0.0;
    double throwUntil_ = 0.0;
    engine::Vec3 throwAt_{0.0f};
    bool targetInSight_ = false;
    float searchSwept_ = 0.0f;
    int searchRound_ = 0;
};

}  // namespace autoplay
