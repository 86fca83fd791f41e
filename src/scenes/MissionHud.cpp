/*
 * Builds the in-mission canvas and connects the mission controller to it. A short-lived HudBuilder
 * adds the controller to a new canvas, fills its per-mission arrays, lays out the screen file and
 * stores the widgets, found by name, in the controller's fields. Final-shot banners, panels and
 * the loading screen follow, and the button handlers are bound at the end. Each step writes
 * through the controller and reads the built screen, so both have to exist first. Checking a file
 * runs the very same build in a throwaway world and keeps only the problems.
 */
#include "scenes/MissionHud.h"

#include <string>

#include "ads/CountDown.h"
#include "missions/FinalShotMarker.h"
#include "missions/GameController.h"
#include "missions/LoadingController.h"
#include "missions/SetMissionObjectives.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Ui.h"
#include "platform/shooter/Layers.h"
#include "scenes/LoadingScreen.h"
#include "scenes/ScreenBuilder.h"
#include "scenes/UiBuilder.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Label;
using missions::GameController;

// The name of the template every mission's final-shot banner is a copy of.
constexpr const char* kBannerTemplate = "FinalSniper{n}";

// Builds the canvas from the screen file and wires the controller to its widgets.
class HudBuilder {
public:
    // Missions and layouts are held by reference and have to outlive the builder. It is meant for
    // a single Build call: canvas, controller and result are members that the steps fill in turn.
    HudBuilder(engine::World& world, const data::MissionSet& missions,
               const data::ScreenLayout& layout, const data::ScreenLayout& loading)
        : world_(world),
          missions_(missions),
          layout_(layout),
          loadingLayout_(loading),
          ui_(world),
          screens_(world) {}

    MissionHud Build() {
        canvas_ = ui_.Canvas("Canvas", 10);
        canvas_->SetTag("canvas1");
        gc_ = canvas_->AddComponent<GameController>();
        // Needs only the controller, not the widgets, so it can come before the screen is built.
        FillMissionData();
        // All lookups through Object and Text read this result; before this line they would find
        // nothing.
        screen_ = screens_.Build(layout_, canvas_);
        Controls();
        TopBar();
        FinalShotBanners();
        Panels();
        LoadingScreen();
        // Both files' handlers are looked for on the canvas, since that is where the
        // GameController sits. The loading screen can be bound only after LoadingScreen has built
        // it.
        screens_.Bind(screen_, {canvas_, {}});
        screens_.Bind(loading_, {canvas_, {}});
        // Taken after both binds so that nothing the steps added is lost, the hud file's problems
        // first and the loading file's after them.
        hud_.problems = screen_.problems;
        hud_.problems.insert(hud_.problems.end(), loading_.problems.begin(),
                             loading_.problems.end());
        return hud_;
    }

private:
    // Turns the mission data into arrays with one entry a mission, each lambda picking out one
    // value. The controller gets these plain arrays and not the mission set itself.
    void FillMissionData() {
        using data::Mission;
        // The total is the length of the mission's enemy list, so a mission listing five enemies
        // gets 5; there is no separate count to keep in step.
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

    // May give null when the file has no such widget. Most results are stored as they come, and
    // those used on the spot are tested first.
    GameObject* Object(const char* name) { return screen_.Object(name); }
    Label* Text(const char* name) { return screen_.Get<Label>(name); }

    // The two halves of the controls: InGameUI2 (the stick and the health bar), which the
    // fail sequence knows as InGamePrev, and InGameUI (everything else).
    void Controls() {
        gc_->LookPad = Object("LookPad");
        GameObject* left = Object("InGameUI2");
        gc_->InGameUI2 = left;
        hud_.InGamePrev = left;
        GameObject* right = Object("InGameUI");
        gc_->InGameUI = right;
        hud_.InGameUI = right;

        // The player controller draws its hit points into the child "red" of the object
        // tagged "health".
        if (GameObject* bar = Object("HealthBar")) bar->SetTag("health");

        gc_->simpleFire = Object("simpleFire");
        gc_->burstFire = Object("burstFire");
        gc_->zoom = Object("zoom");
        gc_->reloader = Object("reloader");
        gc_->sit = Object("sit");
        gc_->gunChange = Object("gunChange");
        gc_->gernader = Object("gernader");
        // One widget kept under two spellings: grenadeCount holds the label, gernadeCount the
        // object it sits on. The object can be reached only through the label, hence the test.
        Label* grenades = Text("gernadeCount");
        gc_->grenadeCount = grenades;
        if (grenades != nullptr) gc_->gernadeCount = &grenades->gameObject();
        gc_->healthCount = Text("healthCount");
    }

    void TopBar() {
        gc_->numberEnemies = Text("numberEnemies");
        gc_->mission1 = Text("mission1");
        gc_->mission2 = Text("mission2");
        gc_->mission3 = Text("mission3");
        gc_->bulleteCount = Object("bulleteCount");
        gc_->reloadText = Text("reloadText");
        gc_->reserveText = Text("reserveText");
        // The mission's countdown writes the time left on its own object's label.
        if (Label* timer = Text("missionTimer")) timer->gameObject().AddComponent<ads::CountDown>();
    }

    // One banner a mission, copies of the file's template, drawn over the controls and under
    // the panels (from the pause panel on).
    void FinalShotBanners() {
        // Looked up by its literal name, placeholder included; the number is put in for each copy
        // below.
        const data::WidgetSpec* banner = layout_.Template(kBannerTemplate);
        if (banner == nullptr) {
            screen_.problems.push_back(
                layout_.file() + ": the scene needs a template named '" +
                std::string(kBannerTemplate) +
                "' for the final-shot banners, which the file does not have");
            // Without the template no banner is made and the controller's FinalSniper_Triggers are
            // not set here. The remaining steps still run, so the file's other problems are
            // reported too.
            return;
        }
        GameObject* above = Object("pausePanell");
        // The place of the pause panel among the canvas's children, or -1 when there is none, in
        // which case the banners stay where they were added.
        int at = above != nullptr ? above->transform().GetSiblingIndex() : -1;
        // Kept in a local because the loop refers into it; the references must not outlast this
        // function.
        const auto finalShots = missions_.PerMission<data::FinalShotObject>(
            [](const data::Mission& m) { return m.finalShot; });
        // Arrays count from 0 and missions from 1: at i = 0 the banner is numbered 1, its marker
        // is FinalShotMarker1 and it lands in slot 0 of the triggers.
        for (int i = 0; i < data::kMissionCount; ++i) {
            const data::FinalShotObject& finalShot = finalShots[static_cast<std::size_t>(i)];
            data::WidgetSpec spec = data::ScreenLayout::Numbered(*banner, i + 1);
            const bool shown = spec.active;
            // Built shown so that its marker is in place before the banner is first hidden.
            spec.active = true;
            GameObject* object = screens_.Add(spec, canvas_, screen_);
            // Each banner takes the pause panel's place and pushes it one further. With the panel
            // at 6, the first banner goes to 6 and the panel to 7, the second banner to 7 and the
            // panel to 8. Without the increment the banners would end up in reverse order.
            if (at >= 0) object->transform().SetSiblingIndex(at++);
            // The banner takes the colour of the mission's marker at the template's opacity.
            if (auto* image = object->GetComponent<engine::Image>()) {
                const float alpha = image->color.a;
                image->color = finalShot.markerColour;
                image->color.a = alpha;
            }
            // Both the child named text and its label are optional; without them the mission's
            // banner text is simply not shown.
            if (engine::Transform* text = object->transform().Find("text"))
                if (auto* label = text->gameObject().GetComponent<Label>())
                    label->text = finalShot.banner;
            auto* marker = object->AddComponent<missions::FinalShotMarker>();
            marker->marker = Marker(i + 1, finalShot);
            marker->height = finalShot.markerHeight;
            // Back to the template's own setting, now that the marker component has its
            // references.
            object->SetActive(shown);
            gc_->FinalSniper_Triggers[i] = object;
        }
    }

    // The marker over the last enemy: a bright, unlit ball that shots pass through.
    GameObject* Marker(int mission, const data::FinalShotObject& data) {
        // Made in the world and not under the canvas, because it marks a spot in the scene. The
        // banner's FinalShotMarker component holds the reference to it.
        GameObject* marker = world_.CreateObject("FinalShotMarker" + std::to_string(mission));
        marker->SetLayer(shooter::layers::kIgnoreRaycast);
        marker->transform().SetLocalScale(engine::Vec3{0.45f});
        auto* renderer = marker->AddComponent<engine::MeshRenderer>();
        renderer->SetShape(engine::PrimitiveShape::Sphere);
        // A material for each marker, since the colour differs by mission; one shared among them
        // would show the last colour set on all.
        auto material =
            std::make_shared<engine::Material>("final shot marker", engine::Shading::Unlit);
        material->SetColor(data.markerColour);
        renderer->SetSharedMaterial(std::move(material));
        // Hidden from the start; nothing in this builder shows it.
        marker->SetActive(false);
        return marker;
    }

    void Panels() {
        GameObject* pause = Object("pausePanell");
        gc_->pausePanell = pause;
        engine::Transform* body = pause != nullptr ? pause->transform().Find("body") : nullptr;
        // Reports a pause panel without a body, not a pause panel that is absent. Either way only
        // the objectives are skipped, and the other panels are still wired.
        if (pause != nullptr && body == nullptr)
            screen_.problems.push_back(layout_.file() +
                                       ": the widget 'pausePanell' is not of the kind the scene "
                                       "uses it as (a panel)");
        if (body != nullptr) {
            // The objectives on the pause panel fill themselves in when it first shows.
            auto* objectives = body->gameObject().AddComponent<missions::SetMissionObjectives>();
            objectives->gameController = gc_;
            // Labels of the pause panel's own, apart from mission1 to mission3, which TopBar gives
            // the controller.
            objectives->Obj_1_txt = Text("Obj_1_txt");
            objectives->Obj_2_txt = Text("Obj_2_txt");
            objectives->Obj_3_txt = Text("Obj_3_txt");
        }
        gc_->mouseSens = screen_.Get<engine::Slider>("mouseSens");
        gc_->mouseSens1 = screen_.Get<engine::Slider>("mouseSens1");
        gc_->sensPanel = Object("sensPanel");

        gc_->winPanel = Object("winPanel");
        gc_->star1 = Object("star1");
        gc_->star2 = Object("star2");
        gc_->star3 = Object("star3");
        gc_->cash = Text("cash");
        gc_->gold = Text("gold");
        gc_->coming_soon_panel = Object("coming_soon_panel");
        // Goes into the result and not to the controller, because it is the player's fail sequence
        // that uses it.
        hud_.loosePan = Object("loosePan");
        gc_->rateU = Object("rateU");
        gc_->tapStart = Object("tapStart");
    }

    // The menu's loading screen, over everything else; the mission's controller knows its
    // backdrop and its controller's object by names of its own.
    void LoadingScreen() {
        // Built last under the same canvas, which places it over the panels and banners.
        loading_ = screens_.Build(loadingLayout_, canvas_);
        missions::LoadingController* loading = AddLoadingController(loading_, canvas_);
        // The counterpart of the menu's setup, which sets this to true and hands over a briefing
        // controller; here the loading controller gets the GameController instead.
        loading->MissionScene = false;
        loading->_gameController = gc_;
        loading->gameObject().SetName("LoadingControl");
        gc_->LoadingControl = &loading->gameObject();
        if (GameObject* backdrop = loading_.Object("loadingPanel")) {
            backdrop->SetName("LoadingBG");
            gc_->LoadingBG = backdrop;
        }
    }

    engine::World& world_;
    const data::MissionSet& missions_;
    const data::ScreenLayout& layout_;
    const data::ScreenLayout& loadingLayout_;
    UiBuilder ui_;
    ScreenBuilder screens_;
    BuiltScreen screen_;
    BuiltScreen loading_;
    // Null until Build makes them in its first lines; the steps use both untested.
    GameObject* canvas_ = nullptr;
    GameController* gc_ = nullptr;
    MissionHud hud_;
};

}  // namespace

// The builder is gone when this returns. The result's pointers lead to objects of the world, so
// they are good only while those objects exist.
MissionHud MissionHud::Build(engine::World& world, const data::MissionSet& missions,
                             const data::ScreenLayout& layout, const data::ScreenLayout& loading) {
    return HudBuilder(world, missions, layout, loading).Build();
}

// Goes through the same Build as a real mission, so the check can't drift from what the game
// needs.
std::vector<std::string> MissionHud::Check(const data::MissionSet& missions,
                                           const data::ScreenLayout& layout,
                                           const data::ScreenLayout& loading) {
    engine::World world;
    // Swallows the log, so that a check reports through its return value alone.
    world.log().SetSink([](engine::LogLevel, std::string_view) {});
    // Declared after the world, so it ends before the world is destroyed.
    engine::World::BuildScope scope(world);
    MissionHud hud = Build(world, missions, layout, loading);
    // Asleep before the scope ends: nothing of the mission runs here.
    hud.canvas->SetActive(false);
    // Only the strings leave this function; the pointers in hud end with the local world.
    return hud.problems;
}

}  // namespace scenes
