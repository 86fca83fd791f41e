#include "scenes/MissionHud.h"

#include <string>

#include "missions/FinalShotMarker.h"
#include "missions/GameController.h"
#include "missions/LoadingController.h"
#include "missions/SetMissionObjectives.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Ui.h"
#include "platform/shooter/Layers.h"
#include "platform/touch/Controls.h"
#include "platform/touch/InputMap.h"
#include "platform/touch/TouchPad.h"
#include "platform/touch/VirtualButton.h"
#include "platform/touch/VirtualStick.h"
#include "scenes/LoadingScreen.h"
#include "scenes/UiBuilder.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::HorizontalAlignment;
using engine::Icon;
using engine::Vec2;
using engine::Vec4;
using missions::GameController;

constexpr Vec2 kTopLeft{0.0f, 0.0f};
constexpr Vec2 kTop{0.5f, 0.0f};
constexpr Vec2 kTopRight{1.0f, 0.0f};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottomLeft{0.0f, 1.0f};
constexpr Vec2 kBottomRight{1.0f, 1.0f};

// Builds the canvas; one member function per part of the screen.
class HudBuilder {
public:
    HudBuilder(engine::World& world, const data::MissionSet& missions)
        : world_(world), missions_(missions), ui_(world) {}

    MissionHud Build() {
        canvas_ = ui_.Canvas("Canvas", 10);
        canvas_->SetTag("canvas1");
        gc_ = canvas_->AddComponent<GameController>();
        FillMissionData();
        LookPad();
        LeftControls();
        RightControls();
        FinalShotBanners();
        PausePanel();
        SettingsPanel();
        WinPanel();
        ComingSoonPanel();
        FailPanel();
        RatingPrompt();
        TapToStart();
        LoadingScreen();
        return hud_;
    }

private:
    void FillMissionData() {
        using data::Mission;
        gc_->Levels_TotalEnemies = missions_.PerMission<int>(
            [](const Mission& m) { return static_cast<int>(m.enemies.size()); });
        gc_->mission2_strs =
            missions_.PerMission<std::string>([](const Mission& m) { return m.objective2; });
        gc_->mission3_strs =
            missions_.PerMission<std::string>([](const Mission& m) { return m.objective3; });
        gc_->HeadShots_ForStar_Two =
            missions_.PerMission<int>([](const Mission& m) { return m.headShotsForStarTwo; });
        gc_->Health_Ps_ForStar_Three =
            missions_.PerMission<int>([](const Mission& m) { return m.healthPercentForStarThree; });
        gc_->PlayerPositions = missions_.PerMission<missions::PlayerPose>([](const Mission& m) {
            return missions::PlayerPose{m.start.position, m.start.yaw};
        });
        gc_->missionScenes =
            missions_.PerMission<data::MissionScene>([](const Mission& m) { return m.scene; });
        gc_->missionRewards =
            missions_.PerMission<data::MissionReward>([](const Mission& m) { return m.reward; });
        hud_.canvas = canvas_;
        hud_.controller = gc_;
    }

    // Drawn first, so every button on top of it takes its finger first.
    void LookPad() {
        GameObject* pad = ui_.Widget("LookPad", canvas_, Vec2{1.0f, 0.5f}, Vec2{0.0f},
                                     Vec2{820.0f, 720.0f}, Vec2{1.0f, 0.5f});
        ui_.AddImage(pad, Vec4{0.0f});
        pad->AddComponent<touch::TouchPad>()->control = touch::control::kLookPad;
        gc_->LookPad = pad;
    }

    // The stick and the health bar: InGameUI2, the half of the controls the fail sequence
    // knows as InGamePrev.
    void LeftControls() {
        GameObject* half = ui_.Fill("InGameUI2", canvas_);
        gc_->InGameUI2 = half;
        hud_.InGamePrev = half;

        GameObject* area =
            ui_.Widget("MoveStick", half, kBottomLeft, Vec2{190.0f, -190.0f}, Vec2{300.0f});
        ui_.AddImage(area, look::kControl);
        GameObject* knob = ui_.Widget("knob", area, kCentre, Vec2{0.0f}, Vec2{110.0f});
        ui_.AddImage(knob, Vec4{0.9f, 0.9f, 0.9f, 0.55f})->raycastTarget = false;
        auto* stick = area->AddComponent<touch::VirtualStick>();
        stick->control = touch::control::kMove;
        stick->radius = 110.0f;
        stick->knob = knob->GetComponent<engine::RectTransform>();

        // The player controller draws its hit points into the child "red" of the object
        // tagged "health".
        engine::Image* red = ui_.Bar("HealthBar", "red", half, kTopLeft, Vec2{226.0f, 34.0f},
                                     Vec2{320.0f, 24.0f}, look::kDanger);
        red->gameObject().transform().parent()->gameObject().SetTag("health");
        ui_.IconImage("HealthIcon", half, kTopLeft, Vec2{34.0f, 34.0f}, 30.0f, Icon::HealthKit,
                      look::kDanger);
    }

    GameObject* ControlButton(const char* name, GameObject* parent, Vec2 position, float size,
                              const char* caption, const char* control, Vec4 colour) {
        GameObject* button = ui_.Widget(name, parent, kBottomRight, position, Vec2{size});
        ui_.AddImage(button, colour);
        button->AddComponent<touch::VirtualButton>()->control = control;
        ui_.AddLabel(ui_.Fill("caption", button), caption, look::kSmall);
        return button;
    }

    // A small count in the top corner of a button (the grenades and kits left); a widget of
    // its own, so that the controls rule can show and hide it with the button.
    engine::Label* Badge(const char* name, GameObject* parent, Vec2 anchor, Vec2 buttonCentre) {
        const Vec2 corner = buttonCentre + Vec2{30.0f, -34.0f};
        GameObject* badge = ui_.Widget(name, parent, anchor, corner, Vec2{44.0f, 28.0f});
        ui_.AddImage(badge, look::kPanel)->raycastTarget = false;
        return ui_.AddLabel(badge, "0", look::kSmall);
    }

    // The right-hand buttons and the top bar: InGameUI.
    //
    // A sniper's scope draws a lens as tall as the reference screen in the middle of it; every
    // control sits outside that circle on a 16:9 screen and on a phone held sideways, so that
    // the player can still crouch, zoom out, throw or heal while looking through it: the fire
    // button in the corner, two columns up the right edge and the zoom button along the
    // bottom beside fire. On a 4:3 tablet the inner column reaches into the lens's rim.
    void RightControls() {
        GameObject* half = ui_.Fill("InGameUI", canvas_);
        gc_->InGameUI = half;
        hud_.InGameUI = half;

        const Vec4 fire{0.72f, 0.16f, 0.12f, 0.8f};
        const Vec2 fireAt{-140.0f, -140.0f};
        GameObject* simple =
            ControlButton("simpleFire", half, fireAt, 150.0f, "FIRE", touch::control::kFire, fire);
        auto* simpleButton = simple->GetComponent<touch::VirtualButton>();
        simpleButton->onPointerDown.Add(canvas_, "fireSimple");
        simpleButton->onPointerUp.Add(canvas_, "OnPointerUp");
        gc_->simpleFire = simple;
        GameObject* burst =
            ControlButton("burstFire", half, fireAt, 150.0f, "BURST", touch::control::kFire, fire);
        auto* burstButton = burst->GetComponent<touch::VirtualButton>();
        burstButton->onPointerDown.Add(canvas_, "OnFire");
        burstButton->onPointerUp.Add(canvas_, "OnPointerUp");
        burst->SetActive(false);
        gc_->burstFire = burst;

        constexpr float kSize = 96.0f;
        constexpr float kOuter = -90.0f;   // the column along the right edge
        constexpr float kInner = -215.0f;  // the column inside it
        gc_->zoom = ControlButton("zoom", half, Vec2{-300.0f, -70.0f}, kSize, "ZOOM",
                                  touch::control::kZoom, look::kControl);
        gc_->reloader = ControlButton("reloader", half, Vec2{kOuter, -285.0f}, kSize, "RELOAD",
                                      touch::control::kReload, look::kControl);
        GameObject* sit = ControlButton("sit", half, Vec2{kOuter, -395.0f}, kSize, "CROUCH",
                                        touch::control::kCrouch, look::kControl);
        sit->GetComponent<touch::VirtualButton>()->onPointerDown.Add(canvas_, "OnCrouch");
        gc_->sit = sit;
        gc_->gunChange = ControlButton("gunChange", half, Vec2{kOuter, -505.0f}, kSize, "SWITCH",
                                       touch::control::kWeaponSwitch, look::kControl);
        // Held like the keyboard's grenade key: the pin is pulled and the throw grows
        // stronger while the finger stays down, and the grenade goes when it lifts.
        const Vec2 grenadeAt{kInner, -285.0f};
        GameObject* grenade = ControlButton("gernader", half, grenadeAt, kSize, "",
                                            touch::control::kGrenade, look::kControl);
        grenade->GetComponent<touch::VirtualButton>()->onPointerDown.Add(canvas_, "OnGernade");
        ui_.IconImage("icon", grenade, kCentre, Vec2{0.0f}, 60.0f, Icon::Grenade);
        gc_->gernader = grenade;
        gc_->grenadeCount = Badge("gernadeCount", half, kBottomRight, grenadeAt);
        gc_->gernadeCount = &gc_->grenadeCount->gameObject();
        ControlButton("melee", half, Vec2{kInner, -395.0f}, kSize, "MELEE", touch::control::kMelee,
                      look::kControl);
        ControlButton("fireMode", half, Vec2{kInner, -505.0f}, kSize, "MODE",
                      touch::control::kFireMode, look::kControl);

        // The kit above the move stick, in the strip left of the lens.
        const Vec2 kitAt{100.0f, -420.0f};
        GameObject* kit = ui_.Button("healthButton", half, kBottomLeft, kitAt, Vec2{kSize}, "",
                                     canvas_, "OnHealth", look::kControl);
        ui_.IconImage("icon", kit, kCentre, Vec2{0.0f}, 60.0f, Icon::HealthKit, look::kDanger);
        gc_->healthCount = Badge("healthCount", half, kBottomLeft, kitAt);

        GameObject* counter = ui_.Widget("KillCounter", half, kTop, Vec2{0.0f, 16.0f},
                                         Vec2{240.0f, 64.0f}, Vec2{0.5f, 0.0f});
        ui_.AddImage(counter, look::kPanel)->raycastTarget = false;
        ui_.Text("caption", counter, kTop, Vec2{0.0f, 14.0f}, Vec2{220.0f, 22.0f}, "ENEMIES", 16.0f,
                 look::kDim);
        gc_->numberEnemies = ui_.Text("numberEnemies", counter, kTop, Vec2{0.0f, 42.0f},
                                      Vec2{220.0f, 32.0f}, "0 / 0", look::kBody);

        GameObject* objectives = ui_.Widget("Objectives", half, kTopLeft, Vec2{20.0f, 62.0f},
                                            Vec2{460.0f, 96.0f}, Vec2{0.0f});
        const char* names[] = {"mission1", "mission2", "mission3"};
        engine::Ref<engine::Label>* lines[] = {&gc_->mission1, &gc_->mission2, &gc_->mission3};
        for (int i = 0; i < 3; ++i) {
            engine::Label* line = ui_.Text(
                names[i], objectives, kTopLeft, Vec2{230.0f, 14.0f + 26.0f * static_cast<float>(i)},
                Vec2{460.0f, 26.0f}, "", 17.0f, i == 0 ? look::kAccent : look::kText,
                HorizontalAlignment::Left);
            // An objective is one line of at most 60 characters: it never wraps into the
            // next one.
            line->wrap = false;
            *lines[i] = line;
        }

        // The magazine and, beneath it, the spare rounds, in the top row beside the settings
        // button: clear of the lens too.
        GameObject* magazine =
            ui_.Widget("bulleteCount", half, kTopRight, Vec2{-300.0f, 52.0f}, Vec2{180.0f, 76.0f});
        ui_.AddImage(magazine, look::kPanel)->raycastTarget = false;
        gc_->reloadText = ui_.Text("reloadText", magazine, kTop, Vec2{0.0f, 24.0f},
                                   Vec2{180.0f, 40.0f}, "", look::kBody);
        gc_->reserveText = ui_.Text("reserveText", magazine, kTop, Vec2{0.0f, 58.0f},
                                    Vec2{180.0f, 26.0f}, "", look::kSmall, look::kDim);
        gc_->bulleteCount = magazine;

        ui_.Button("PauseButton", half, kTopRight, Vec2{-56.0f, 52.0f}, Vec2{76.0f}, "II", canvas_,
                   "OnPause");
        ui_.Button("SettingsButton", half, kTopRight, Vec2{-146.0f, 52.0f}, Vec2{76.0f}, "SENS",
                   canvas_, "OnSensClick");
    }

    void FinalShotBanners() {
        const auto finalShots = missions_.PerMission<data::FinalShotObject>(
            [](const data::Mission& m) { return m.finalShot; });
        for (int i = 0; i < data::kMissionCount; ++i) {
            const data::FinalShotObject& finalShot = finalShots[static_cast<std::size_t>(i)];
            GameObject* banner =
                ui_.Widget("FinalSniper" + std::to_string(i + 1), canvas_, kTop, Vec2{0.0f, 176.0f},
                           Vec2{760.0f, 52.0f}, Vec2{0.5f, 0.0f});
            Vec4 colour = finalShot.markerColour;
            colour.a = 0.85f;
            ui_.AddImage(banner, colour)->raycastTarget = false;
            ui_.AddLabel(ui_.Fill("text", banner), finalShot.banner, look::kBody,
                         Vec4{0.05f, 0.05f, 0.05f, 1.0f});
            auto* marker = banner->AddComponent<missions::FinalShotMarker>();
            marker->marker = Marker(i + 1, finalShot);
            marker->height = finalShot.markerHeight;
            banner->SetActive(false);
            gc_->FinalSniper_Triggers[i] = banner;
        }
    }

    // The marker over the last enemy: a bright, unlit ball that shots pass through.
    GameObject* Marker(int mission, const data::FinalShotObject& data) {
        GameObject* marker = world_.CreateObject("FinalShotMarker" + std::to_string(mission));
        marker->SetLayer(shooter::layers::kIgnoreRaycast);
        marker->transform().SetLocalScale(engine::Vec3{0.45f});
        auto* renderer = marker->AddComponent<engine::MeshRenderer>();
        renderer->SetShape(engine::PrimitiveShape::Sphere);
        auto material =
            std::make_shared<engine::Material>("final shot marker", engine::Shading::Unlit);
        material->SetColor(data.markerColour);
        renderer->SetSharedMaterial(std::move(material));
        marker->SetActive(false);
        return marker;
    }

    // A row of buttons along the bottom of a panel body.
    void ButtonRow(GameObject* body, float width,
                   std::initializer_list<std::pair<const char*, const char*>> buttons,
                   float y = -60.0f) {
        const float count = static_cast<float>(buttons.size());
        const float step = width / count;
        float x = -width * 0.5f + step * 0.5f;
        bool first = true;
        for (const auto& [caption, handler] : buttons) {
            ui_.Button(handler, body, Vec2{0.5f, 1.0f}, Vec2{x, y}, Vec2{step - 24.0f, 76.0f},
                       caption, canvas_, handler, first ? look::kAccent : look::kButton);
            x += step;
            first = false;
        }
    }

    GameObject* PanelBody(GameObject* panel) {
        return &panel->transform().Find("body")->gameObject();
    }

    engine::Slider* SensitivitySlider(GameObject* body, float y, const char* name,
                                      const char* handler) {
        ui_.Text("caption", body, kTop, Vec2{0.0f, y}, Vec2{560.0f, 30.0f}, "Look sensitivity",
                 look::kSmall, look::kDim);
        return ui_.Slider(name, body, kTop, Vec2{0.0f, y + 44.0f}, Vec2{480.0f, 22.0f},
                          MissionHud::kLeastLookSensitivity, MissionHud::kMostLookSensitivity,
                          canvas_, handler);
    }

    void PausePanel() {
        GameObject* panel = ui_.Panel("pausePanell", canvas_, Vec2{760.0f, 560.0f}, "PAUSED");
        GameObject* body = PanelBody(panel);
        auto* objectives = body->AddComponent<missions::SetMissionObjectives>();
        objectives->gameController = gc_;
        engine::Ref<engine::Label>* lines[] = {&objectives->Obj_1_txt, &objectives->Obj_2_txt,
                                               &objectives->Obj_3_txt};
        for (int i = 0; i < 3; ++i)
            *lines[i] =
                ui_.Text("Obj_" + std::to_string(i + 1) + "_txt", body, kTop,
                         Vec2{0.0f, 120.0f + 38.0f * static_cast<float>(i)}, Vec2{680.0f, 34.0f},
                         "", look::kBody, i == 0 ? look::kAccent : look::kText);
        gc_->mouseSens =
            SensitivitySlider(body, 260.0f, "mouseSens", "OnSensitivityValueChange_Pause");
        ButtonRow(
            body, 680.0f,
            {{"RESUME", "OnPauseResume"}, {"RESTART", "OnPauseRestart"}, {"MENU", "OnPauseQuit"}});
        // The cross closes the panel and gives the player the game back.
        GameObject* cross = ui_.Button("cross", body, kTopRight, Vec2{-36.0f, 36.0f}, Vec2{56.0f},
                                       "X", canvas_, "OnPauseCross", look::kDanger);
        cross->GetComponent<engine::Button>()->onClick.Add(canvas_, "OnPauseResume");
        panel->SetActive(false);
        gc_->pausePanell = panel;
    }

    void SettingsPanel() {
        GameObject* panel = ui_.Panel("sensPanel", canvas_, Vec2{640.0f, 360.0f}, "SETTINGS");
        GameObject* body = PanelBody(panel);
        gc_->mouseSens1 =
            SensitivitySlider(body, 110.0f, "mouseSens1", "OnSensitivityValueChange_GamePlay");
        ButtonRow(body, 320.0f, {{"CONTINUE", "OnContinue"}});
        panel->SetActive(false);
        gc_->sensPanel = panel;
    }

    void WinPanel() {
        GameObject* panel =
            ui_.Panel("winPanel", canvas_, Vec2{760.0f, 560.0f}, "MISSION COMPLETE");
        GameObject* body = PanelBody(panel);
        engine::Ref<GameObject>* stars[] = {&gc_->star1, &gc_->star2, &gc_->star3};
        for (int i = 0; i < 3; ++i) {
            const Vec2 at{-150.0f + 150.0f * static_cast<float>(i), i == 1 ? 150.0f : 170.0f};
            const float size = i == 1 ? 120.0f : 96.0f;
            ui_.IconImage("slot" + std::to_string(i + 1), body, kTop, at, size, Icon::Star,
                          Vec4{0.3f, 0.32f, 0.34f, 1.0f});
            engine::Image* star = ui_.IconImage("star" + std::to_string(i + 1), body, kTop, at,
                                                size, Icon::Star, look::kAccent);
            star->gameObject().SetActive(false);
            *stars[i] = &star->gameObject();
        }
        ui_.Text("rewardCaption", body, kTop, Vec2{0.0f, 262.0f}, Vec2{600.0f, 30.0f}, "REWARD",
                 look::kSmall, look::kDim);
        ui_.IconImage("cashIcon", body, kTop, Vec2{-150.0f, 312.0f}, 44.0f, Icon::Cash,
                      look::kGood);
        gc_->cash = ui_.Text("cash", body, kTop, Vec2{-60.0f, 312.0f}, Vec2{120.0f, 44.0f}, "0",
                             look::kTitle, look::kText, HorizontalAlignment::Left);
        ui_.IconImage("goldIcon", body, kTop, Vec2{60.0f, 312.0f}, 44.0f, Icon::Gold,
                      look::kAccent);
        gc_->gold = ui_.Text("gold", body, kTop, Vec2{150.0f, 312.0f}, Vec2{120.0f, 44.0f}, "0",
                             look::kTitle, look::kText, HorizontalAlignment::Left);
        ButtonRow(body, 680.0f,
                  {{"NEXT", "OnWinNext"}, {"RESTART", "OnWinRestart"}, {"MENU", "OnWinQuit"}});
        ui_.Button("OnMoreGames", body, kTop, Vec2{0.0f, 410.0f}, Vec2{200.0f, 40.0f}, "MORE GAMES",
                   canvas_, "OnMoreGames");
        panel->SetActive(false);
        gc_->winPanel = panel;
    }

    void ComingSoonPanel() {
        GameObject* panel =
            ui_.Panel("coming_soon_panel", canvas_, Vec2{700.0f, 360.0f}, "COMING SOON");
        GameObject* body = PanelBody(panel);
        ui_.Text("message", body, kTop, Vec2{0.0f, 140.0f}, Vec2{600.0f, 80.0f},
                 "You have finished every mission. New missions are on their way.", look::kBody);
        ButtonRow(body, 320.0f, {{"MENU", "OnWinQuit"}});
        panel->SetActive(false);
        gc_->coming_soon_panel = panel;
    }

    void FailPanel() {
        GameObject* panel = ui_.Panel("loosePan", canvas_, Vec2{760.0f, 420.0f}, "MISSION FAILED");
        GameObject* body = PanelBody(panel);
        ui_.Text("message", body, kTop, Vec2{0.0f, 140.0f}, Vec2{640.0f, 80.0f},
                 "You were taken down. Upgrade your weapons or try again.", look::kBody);
        ButtonRow(
            body, 680.0f,
            {{"RESTART", "OnLoseRestart"}, {"MENU", "OnLooseQuit"}, {"UPGRADE", "OnFailUpgrade"}});
        panel->SetActive(false);
        hud_.loosePan = panel;
    }

    void RatingPrompt() {
        GameObject* panel =
            ui_.Panel("rateU", canvas_, Vec2{640.0f, 360.0f}, "ENJOYING FINAL SHOT?");
        GameObject* body = PanelBody(panel);
        for (int i = 0; i < 5; ++i)
            ui_.IconImage("rateStar" + std::to_string(i + 1), body, kTop,
                          Vec2{-120.0f + 60.0f * static_cast<float>(i), 130.0f}, 48.0f, Icon::Star,
                          look::kAccent);
        ui_.Text("message", body, kTop, Vec2{0.0f, 196.0f}, Vec2{560.0f, 40.0f},
                 "A rating helps us make more missions.", look::kSmall);
        ButtonRow(body, 520.0f, {{"RATE", "OnRate"}, {"LATER", "Later"}});
        panel->SetActive(false);
        gc_->rateU = panel;
    }

    void TapToStart() {
        GameObject* hint = ui_.Fill("tapStart", canvas_);
        ui_.AddImage(hint, look::kShade);
        hint->AddComponent<engine::Button>()->onClick.Add(canvas_, "TapClick");
        ui_.Text("title", hint, kCentre, Vec2{0.0f, -20.0f}, Vec2{900.0f, 70.0f}, "TAP TO START",
                 60.0f, look::kAccent);
        ui_.Text("help", hint, kCentre, Vec2{0.0f, 50.0f}, Vec2{900.0f, 40.0f},
                 "Move with the left stick, aim by dragging on the right, fire with FIRE.",
                 look::kSmall);
        hint->SetActive(false);
        gc_->tapStart = hint;
    }

    void LoadingScreen() {
        GameObject* background = ui_.Fill("LoadingBG", canvas_);
        ui_.AddImage(background, Vec4{0.04f, 0.05f, 0.06f, 1.0f});
        background->SetActive(false);
        gc_->LoadingBG = background;

        missions::LoadingController* loading = BuildLoadingScreen(ui_, canvas_, "LoadingControl");
        loading->MissionScene = false;
        loading->_gameController = gc_;
        gc_->LoadingControl = &loading->gameObject();
    }

    engine::World& world_;
    const data::MissionSet& missions_;
    UiBuilder ui_;
    GameObject* canvas_ = nullptr;
    GameController* gc_ = nullptr;
    MissionHud hud_;
};

}  // namespace

MissionHud MissionHud::Build(engine::World& world, const data::MissionSet& missions) {
    return HudBuilder(world, missions).Build();
}

}  // namespace scenes
