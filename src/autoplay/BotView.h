#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/physics/Layers.h"

namespace engine {
class Camera;
class Image;
class Label;
class World;
}  // namespace engine

namespace autoplay {

// How the bot tells enemies and scenery apart on screen: the layer the enemies' bodies are on
// and the layers that hide what lies behind them. The runner fills them from the shooter kit's
// layer table; the bot itself knows nothing of the kit.
struct SightRules {
    int enemyLayer = 13;
    engine::LayerMask blockers = 0;
    std::string_view enemyTag = "Enemy";
};

// An enemy the camera shows: standing (a fallen body or one that has dropped its gun is not a
// threat), with the points a player aims at and whether each is in the open.
struct SeenEnemy {
    engine::GameObject* body = nullptr;
    engine::Vec3 head{0.0f};
    engine::Vec3 chest{0.0f};
    bool headInSight = false;
    bool chestInSight = false;
    float distance = 0.0f;  // from the camera to the chest
};

// What the heads-up display says this frame, as a player reads it off the screen. A figure the
// screen does not show reads -1.
struct HudReading {
    bool controlsShown = false;  // the fire and look controls (hidden during the final shot)
    bool tapHint = false;
    bool ratingPrompt = false;
    bool paused = false;
    bool won = false;
    bool lost = false;
    int magazine = -1;      // rounds left in the drawn weapon
    int magazineSize = -1;  // what a full magazine holds
    int healthKits = -1;
    int grenades = -1;
    int killed = -1;  // the kill counter: killed / total
    int total = -1;
    float health = 1.0f;  // the health bar's fill, 0..1
};

// The bot's eyes: the mission screen's labels, bars and panels, and the enemies in the main
// camera's view that no wall, roof or blocking object hides (a line of sight from the camera to
// each aiming point). It reads only what is drawn: objects, their names, places and whether
// they are shown, the camera, and the UI's text and fills.
class BotView {
public:
    BotView(engine::World& world, SightRules rules);

    // The scene changed: everything found on screen is looked up afresh.
    void Forget();

    HudReading ReadHud();
    std::vector<SeenEnemy> LookAround() const;
    // Whether the floor goes on a step ahead of the eye along a flat direction: a player sees
    // the edge of a roof before walking off it.
    bool FloorAhead(const engine::Vec3& eye, const engine::Vec3& direction) const;
    // The camera the player looks through, or nullptr while none draws the world (the final
    // shot's own camera has taken over).
    engine::Camera* camera() const;

private:
    struct Widgets {
        engine::Ref<engine::GameObject> controls, tapHint, ratingPrompt, pause, win, fail;
        engine::Ref<engine::Label> magazine, healthKits, grenades, kills;
        engine::Ref<engine::Image> healthBar;
        bool found = false;
    };

    void FindWidgets();
    bool InSight(const engine::Camera& camera, engine::Vec2 screen,
                 const engine::Vec3& point) const;

    engine::World& world_;
    SightRules rules_;
    Widgets widgets_;
};

}  // namespace autoplay
