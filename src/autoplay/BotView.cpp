/*
 * Reads the mission screen for the bot: figures and panels from the UI, enemies and floor edges
 * from the camera and physics rays. Widgets are looked up by object name once and kept until the
 * scene is forgotten or the controls reference turns empty, after which the next HUD reading
 * searches again. Looking around finds candidates by tag, drops those that are no threat, then
 * tests head and chest against the view and the blocking layers. Sight and floor checks use the
 * same blocker mask.
 */
#include "autoplay/BotView.h"

#include <charconv>
#include <string>

#include "platform/engine/World.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/UiSystem.h"

namespace autoplay {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// An empty reference counts as not shown, so a widget the search did not find simply reads as
// hidden.
bool Shown(const engine::Ref<GameObject>& object) {
    return object && object->activeInHierarchy();
}

// A whole number written on a label, or -1.
int Number(std::string_view text) {
    int n = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc{} ? n : -1;
}

// Two whole numbers written "a / b" on a label; left as they are when the text is not so.
void Fraction(std::string_view text, int& a, int& b) {
    // For "7 / 30" the slash is at index 2, the first part ends at the space at 1 and gives 7, and
    // the second starts at 4 and gives 30. "7/30" works as well. With nothing after the slash, b
    // keeps its value.
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return;
    a = Number(text.substr(0, text.find_first_of(" /")));
    const std::size_t from = text.find_first_not_of(' ', slash + 1);
    if (from != std::string_view::npos) b = Number(text.substr(from));
}

// A standing body keeps its head well above its hips; a falling or fallen one does not.
constexpr float kUprightHeadAboveHips = 0.4f;

}  // namespace

// The world is held by reference and the enemy tag inside the rules is a string view, so both the
// world and the tag's text must outlive this view.
BotView::BotView(engine::World& world, SightRules rules) : world_(world), rules_(rules) {}

void BotView::Forget() {
    widgets_ = Widgets{};
}

// One pass over the world's objects. The names must match the scene's spelling exactly, odd as
// some are, and a later object of the same name replaces an earlier one. "red" alone is not
// specific enough, so its parent must also carry the health tag.
void BotView::FindWidgets() {
    Widgets w;
    for (GameObject* go : world_.AllObjects()) {
        const std::string& name = go->name();
        if (name == "InGameUI")
            w.controls = go;
        else if (name == "tapStart")
            w.tapHint = go;
        else if (name == "rateU")
            w.ratingPrompt = go;
        else if (name == "pausePanell")
            w.pause = go;
        else if (name == "winPanel")
            w.win = go;
        else if (name == "loosePan")
            w.fail = go;
        else if (name == "reloadText")
            w.magazine = go->GetComponent<engine::Label>();
        else if (name == "healthCount")
            w.healthKits = go->GetComponent<engine::Label>();
        else if (name == "numberEnemies")
            w.kills = go->GetComponent<engine::Label>();
        else if (name == "gernadeCount")
            w.grenades = go->GetComponent<engine::Label>();
        else if (name == "red" && go->transform().parent() != nullptr &&
                 go->transform().parent()->gameObject().CompareTag("health"))
            w.healthBar = go->GetComponent<engine::Image>();
    }
    // Only the controls decide whether the search succeeded. Until they exist, each HUD reading
    // searches anew; afterwards a widget missed in that pass stays empty until the next search.
    w.found = static_cast<bool>(w.controls);
    widgets_ = w;
}

HudReading BotView::ReadHud() {
    if (!widgets_.found || !widgets_.controls) FindWidgets();
    const Widgets& w = widgets_;
    HudReading hud;
    hud.controlsShown = Shown(w.controls);
    hud.tapHint = Shown(w.tapHint);
    hud.ratingPrompt = Shown(w.ratingPrompt);
    hud.paused = Shown(w.pause);
    hud.won = Shown(w.win);
    hud.lost = Shown(w.fail);
    // Rounds are read only while their label is active; otherwise both magazine figures stay at
    // -1.
    if (const engine::Label* label = w.magazine.Get();
        label != nullptr && label->gameObject().activeInHierarchy())
        Fraction(label->text, hud.magazine, hud.magazineSize);
    if (const engine::Label* label = w.kills.Get()) Fraction(label->text, hud.killed, hud.total);
    if (const engine::Label* label = w.healthKits.Get()) hud.healthKits = Number(label->text);
    if (const engine::Label* label = w.grenades.Get()) hud.grenades = Number(label->text);
    if (const engine::Image* bar = w.healthBar.Get()) hud.health = bar->fillAmount();
    return hud;
}

engine::Camera* BotView::camera() const {
    engine::Camera* camera = engine::Camera::main(world_);
    return camera != nullptr && camera->drawsObjects() ? camera : nullptr;
}

// The projected z is the depth and must lie strictly between the clip planes; x and y must fall on
// the screen, edges included. The ray is cast last, so points outside the view cost no physics
// query. A hit on a blocking layer between eye and point means hidden.
bool BotView::InSight(const engine::Camera& camera, Vec2 screen, const Vec3& point) const {
    const Vec3 onScreen = camera.WorldToScreenPoint(point, screen);
    if (onScreen.z <= camera.nearClipPlane || onScreen.z >= camera.farClipPlane) return false;
    if (onScreen.x < 0.0f || onScreen.y < 0.0f || onScreen.x > screen.x || onScreen.y > screen.y)
        return false;
    const Vec3 eye = camera.transform().position();
    return !engine::PhysicsWorld::Of(world_).Linecast(eye, point, rules_.blockers);
}

// Compares the drop to the floor under the eye with the drop 1.2 m ahead. With the eye 1.7 m up,
// floor ahead is accepted down to 2.5 m below it; a 3 m fall measures 4.7 m and is refused. Rising
// ground shortens the ray and passes. The direction must have unit length for the step to be in
// metres, and no floor within 50 m on either ray means false.
bool BotView::FloorAhead(const Vec3& eye, const Vec3& direction) const {
    constexpr float kStep = 1.2f;         // metres ahead
    constexpr float kDropAllowed = 0.8f;  // a kerb or a step down, not a fall
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world_);
    const float reach = 50.0f;
    const engine::RaycastHit below =
        physics.Raycast(eye, engine::math::kDown, reach, rules_.blockers);
    if (!below) return false;
    const engine::RaycastHit ahead =
        physics.Raycast(eye + direction * kStep, engine::math::kDown, reach, rules_.blockers);
    return ahead && ahead.distance <= below.distance + kDropAllowed;
}

std::vector<SeenEnemy> BotView::LookAround() const {
    std::vector<SeenEnemy> seen;
    const engine::Camera* cam = camera();
    if (cam == nullptr) return seen;
    const auto* ui = world_.FindSystem<engine::UiSystem>();
    // Without a UI system a 1280 by 720 screen is assumed, so the view test still has bounds.
    const Vec2 screen = ui != nullptr ? ui->screenSize() : Vec2{1280.0f, 720.0f};
    const Vec3 eye = cam->transform().position();
    for (GameObject* body : world_.FindGameObjectsWithTag(rules_.enemyTag)) {
        if (body->layer() != rules_.enemyLayer || !body->activeInHierarchy()) continue;
        const engine::Transform& t = body->transform();
        const engine::Transform* gun = t.Find("Gun");
        const engine::Transform* head = t.Find("NeckHead");
        const engine::Transform* chest = t.Find("Chest");
        const engine::Transform* hips = t.Find("Hips");
        // Head and chest are required as aiming points. Gun and hips are optional: a body without
        // one of them skips that check instead of being dropped.
        if (head == nullptr || chest == nullptr) continue;
        if (gun != nullptr && !gun->gameObject().activeInHierarchy()) continue;
        if (hips != nullptr && head->position().y - hips->position().y < kUprightHeadAboveHips)
            continue;
        SeenEnemy enemy;
        enemy.body = body;
        enemy.head = head->position();
        enemy.chest = chest->position();
        enemy.headInSight = InSight(*cam, screen, enemy.head);
        enemy.chestInSight = InSight(*cam, screen, enemy.chest);
        // One visible point is enough, so an enemy showing only the head over cover is kept. The
        // distance is still taken to the chest, and the list is not sorted by it.
        if (!enemy.headInSight && !enemy.chestInSight) continue;
        enemy.distance = glm::length(enemy.chest - eye);
        seen.push_back(enemy);
    }
    return seen;
}

}  // namespace autoplay
