/*
 * Builds the menu scene in one pass: camera, light and music, then the objects that carry the
 * menu's components, then the screens from their data files. Widgets are looked up by name in the
 * built screens and stored in the components' fields, after which the buttons are bound to their
 * handlers. Panel installers run midway, between the briefing and the pop-ups, and may queue work
 * for the very end. The order matters throughout: a screen has to be built before it is wired, and
 * the references read by a bind have to be set before it. Problems gather in a list kept with the
 * world.
 */
#include "scenes/MenuScene.h"

#include <string>

#include "data/ScreenSet.h"
#include "menu/LevelController.h"
#include "menu/MainMenuUI.h"
#include "menu/MainUIController.h"
#include "menu/MissionController.h"
#include "menu/MoreAppsPromotionControl.h"
#include "menu/PlayButtonTap.h"
#include "menu/RateScene.h"
#include "menu/TextArray.h"
#include "menu/WeaponShowcase.h"
#include "missions/LoadingController.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/ui/Ui.h"
#include "scenes/GameScenes.h"
#include "scenes/LoadingScreen.h"
#include "scenes/MenuPanels.h"
#include "scenes/ScreenBuilder.h"
#include "scenes/WeaponStands.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

// The weapons' object names by weapon number, as the weapon file names them.
constexpr const char* kWeaponNames[10] = {"MP5",  "AK47",      "M4",     "C46",      "MK16",
                                          "AS50", "Sniper32A", "KSR-29", "Dragunov", "MSR"};

// Where the menu keeps the problems its build found, for the checker and the tests.
struct MenuProblems {
    // Belongs to the world rather than to MenuScene, which has no state of its own: Build clears
    // and fills it, Problems reads it later.
    std::vector<std::string> list;
};

std::shared_ptr<engine::Material> DuskSky() {
    return engine::Material::Sky("menu dusk", Vec4{0.05f, 0.08f, 0.16f, 1.0f},
                                 Vec4{0.55f, 0.32f, 0.2f, 1.0f}, Vec4{0.06f, 0.06f, 0.07f, 1.0f},
                                 Vec4{1.0f, 0.7f, 0.45f, 1.0f}, 0.5f);
}

// The camera the menu is seen through: it plays every click and reward sound.
GameObject* BuildCamera(engine::World& world) {
    GameObject* camera = world.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    auto* view = camera->AddComponent<engine::Camera>();
    view->clearFlags = engine::CameraClearFlags::Skybox;
    view->backgroundColor = Vec4{0.05f, 0.07f, 0.1f, 1.0f};
    // Build fetches this source with GetComponent and gives it to each PlayButtonTap it adds, so
    // it has to be on the camera before those are made.
    camera->AddComponent<engine::AudioSource>();
    camera->AddComponent<engine::AudioListener>();
    // Sky and ambient light are settings of the world's render system, not of the camera; the
    // camera's Skybox clear flag is what brings the sky into view.
    engine::RenderSystem::Of(world).settings().skybox = DuskSky();
    engine::RenderSystem::Of(world).settings().ambientLight = Vec4{0.45f, 0.45f, 0.5f, 1.0f};

    GameObject* sun = world.CreateObject("Menu Light");
    sun->transform().SetRotation(engine::math::Euler(35.0f, -20.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = 1.4f;
    return camera;
}

GameObject* BuildMusic(engine::World& world) {
    GameObject* music = world.CreateObject("backGroundMusic");
    auto* source = music->AddComponent<engine::AudioSource>();
    source->SetClip(engine::GeneratedSounds::MenuMusic());
    source->SetLoop(true);
    source->SetVolume(0.45f);
    // Nothing in Build starts the music; it relies on this flag. The hub gets the returned object
    // as backGroundMusic.
    source->SetPlayOnAwake(true);
    return music;
}

// Gives null when there is no such label to be had, so whoever uses a stored label has to allow
// for that.
engine::Label* LabelOf(BuiltScreen& screen, std::string_view name) {
    return screen.Get<engine::Label>(name);
}

engine::RectTransform* RectOf(BuiltScreen& screen, std::string_view name) {
    return screen.Get<engine::RectTransform>(name);
}

// Filled in two steps by Build: hub, levels and briefing before the panel installers run, popups
// and loading after them. The Wire functions read across several screens, so they need all five
// built.
struct Screens {
    BuiltScreen hub, levels, briefing, popups, loading;
};

// Stores the hub component's references, taken from three screens: its own, the pop-ups and the
// level selection. The quoted names are the link to the screen files, so renaming a widget there
// means changing it here too. The rifles, snipers and weapon models are not set here but in
// BuildShowcase.
void WireHub(menu::MainMenuUI& hub, Screens& s, GameObject* music, GameObject* stage) {
    hub.MainPanel1 = s.hub.Object("MainPanel1");
    hub.MainPanel2 = s.hub.Object("MainPanel2");
    hub.cashCount = LabelOf(s.hub, "cashCount");
    hub.goldCount = LabelOf(s.hub, "goldCount");
    hub.energyCount = LabelOf(s.hub, "energyCount");
    hub.settingPanel = s.popups.Object("settingPanel");
    hub.creditPanel = s.popups.Object("creditPanel");
    hub.quitPanel = s.popups.Object("quitPanel");
    hub.buyCash = s.popups.Object("buyCash");
    hub.buyGold = s.popups.Object("buyGold");
    hub.energyPanel = s.popups.Object("energyPanel");
    hub.permissionPanel = s.popups.Object("permissionPanel");
    hub.collectEnergy = s.popups.Object("collectEnergy");
    hub.particleGold = s.popups.Object("particleGold");
    hub.startReward = s.popups.Object("startReward");
    hub.particless = s.popups.Object("particless");
    hub.soundOnImage = s.popups.Object("soundOnImage");
    hub.soundOffImage = s.popups.Object("soundOffImage");
    hub.musicOnImage = s.popups.Object("musicOnImage");
    hub.musicOffImage = s.popups.Object("musicOffImage");
    hub.notifyOnImage = s.popups.Object("notifyOnImage");
    hub.notifyOffImage = s.popups.Object("notifyOffImage");
    hub.mouseSens = s.popups.Get<engine::Slider>("mouseSens");
    // The same object that WireLevels stores as levelMain and WireBriefing as levelPanel, so three
    // components share one level screen.
    hub.LevelPanel = s.levels.Object("levelMain");
    hub.backGroundMusic = music;
    // The bare object that BuildShowcase hangs the hub's weapon stands under.
    hub.MainScript = stage;
}

// Stores the level selection's references and sets the first look of the mission buttons: numbers
// 2 to 30 hidden behind their locks, mission 1 open.
void WireLevels(menu::LevelController& levels, Screens& s, GameObject* stage) {
    levels.backMain = s.hub.Object("MainPanel1");
    levels.frontMain = s.hub.Object("MainPanel2");
    levels.levelMain = s.levels.Object("levelMain");
    levels.chapter1 = s.levels.Object("chapter1");
    levels.chapter2 = s.levels.Object("chapter2");
    levels.chapter3 = s.levels.Object("chapter3");
    levels.chapter2L = s.levels.Object("chapter2L");
    levels.chapter3L = s.levels.Object("chapter3L");
    levels.leftButton = s.levels.Object("leftButton");
    levels.rightButton = s.levels.Object("rightButton");
    levels.missionPanel = s.briefing.Object("missionPanel");
    // Starts at 2 because mission 1 is open from the beginning and has no entry in these arrays.
    // LockIndex gives the slot, which keeps the layout of locks and text in the controller's
    // hands; the same slot serves both, so lock2 and num2 stay a pair.
    for (int n = 2; n <= 30; ++n) {
        const auto i = static_cast<std::size_t>(menu::LevelController::LockIndex(n));
        levels.locks[i] = s.levels.Object("lock" + std::to_string(n));
        levels.text[i] = s.levels.Object("num" + std::to_string(n));
        // A mission's number shows once the mission before it is won; until then its lock.
        if (levels.text[i]) levels.text[i]->SetActive(false);
    }
    // The loop above skips mission 1, so its lock is hidden here, and its number is left as the
    // file has it. A file without a lock1 is accepted.
    if (GameObject* firstLock = s.levels.Object("lock1")) firstLock->SetActive(false);
    // Three stars a mission in one flat array, mission by mission: star1_1 goes to 0, star1_3 to
    // 2, star2_1 to 3 and star30_3 to 89. Code that reads the array has to use the same formula.
    for (int n = 1; n <= 30; ++n)
        for (int k = 1; k <= 3; ++k)
            levels.stars[static_cast<std::size_t>(3 * (n - 1) + (k - 1))] =
                s.levels.Object("star" + std::to_string(n) + "_" + std::to_string(k));
    levels.starsCount = LabelOf(s.levels, "starsCount");
    levels.starsCount2 = LabelOf(s.levels, "starsCount2");
    levels.cashCount = LabelOf(s.levels, "cashCount");
    levels.goldCount = LabelOf(s.levels, "goldCount");
    levels.energyCount = LabelOf(s.levels, "energyCount");
    levels.mainScript = stage;
    // The top-up windows exist once, among the pop-ups; hub, level selection and briefing all
    // refer to the same three objects.
    levels.cashBuy = s.popups.Object("buyCash");
    levels.goldBuy = s.popups.Object("buyGold");
    levels.energyBuy = s.popups.Object("energyPanel");
}

// Stores the briefing's references and copies the mission texts it shows. It reads the loading and
// pop-up screens as well as its own, so it can't move ahead of their building.
void WireBriefing(menu::MissionController& briefing, menu::MainMenuUI& hub, Screens& s,
                  const SceneData& data) {
    briefing._MainMenuUI = &hub;
    // One string a mission, picked out by the lambda. Texts are copied for the second and third
    // objectives only; the first gets just its label below.
    briefing.mission2_strs = data.content.missions().PerMission<std::string>(
        [](const data::Mission& m) { return m.objective2; });
    briefing.mission3_strs = data.content.missions().PerMission<std::string>(
        [](const data::Mission& m) { return m.objective3; });
    briefing.missionPanel = s.briefing.Object("missionPanel");
    briefing.levelPanel = s.levels.Object("levelMain");
    // The briefing has a permission window of its own, under another name than the hub's
    // permissionPanel among the pop-ups.
    briefing.permissionPanel = s.briefing.Object("briefPermission");
    briefing.collectPanel = s.briefing.Object("collectPanel");
    briefing.gernadeCollect = s.briefing.Object("gernadeCollect");
    briefing.healthCollect = s.briefing.Object("healthCollect");
    briefing.particle = s.briefing.Object("particle");
    briefing.missionStar = s.briefing.Object("missionStar");
    briefing.gernadeCount = LabelOf(s.briefing, "gernadeCount");
    briefing.healthCount = LabelOf(s.briefing, "healthCount");
    briefing.cash = LabelOf(s.briefing, "cash");
    briefing.gold = LabelOf(s.briefing, "gold");
    briefing.energy = LabelOf(s.briefing, "energy");
    briefing.mission1 = LabelOf(s.briefing, "mission1");
    briefing.mission2 = LabelOf(s.briefing, "mission2");
    briefing.mission3 = LabelOf(s.briefing, "mission3");
    briefing.missionNumber = LabelOf(s.briefing, "missionNumber");
    briefing.cashBuy = s.popups.Object("buyCash");
    briefing.goldBuy = s.popups.Object("buyGold");
    briefing.energyBuy = s.popups.Object("energyPanel");
    briefing.loadingPanel = s.loading.Object("loadingPanel");
}

// The four weapon windows, each with its stand of models.
void BuildShowcase(engine::World& world, const SceneData& data, Screens& s, menu::MainMenuUI& hub,
                   menu::MissionController& briefing, menu::WeaponShowcase* showcase,
                   GameObject* stage) {
    // One row for each weapon window: where its widgets are, which kind of weapon it shows and
    // where the references to its models go.
    struct Window {
        BuiltScreen* screen;
        const char* window;
        const char* label;
        bool primary;
        std::array<engine::Ref<GameObject>, 10>* models;
        // Null in the briefing's rows, since only the hub keeps a reference to the object holding
        // the models.
        engine::Ref<GameObject>* holderRef;
    };
    // The rows are added to the showcase in this order. Both screens use the same widget names, so
    // the screen pointer is what tells the two primaryWindow entries apart.
    Window windows[] = {
        {&s.hub, "primaryWindow", "primaryName", true, &hub.primaryWeapon, &hub.rifles},
        {&s.hub, "secondaryWindow", "secondaryName", false, &hub.secondaryWeapon, &hub.snipers},
        {&s.briefing, "primaryWindow", "primaryName", true, &briefing.primaryWeapon, nullptr},
        {&s.briefing, "secondaryWindow", "secondaryName", false, &briefing.secondaryWeapon,
         nullptr},
    };
    GameObject* briefingStage = world.CreateObject("BriefingStage");
    for (const Window& w : windows) {
        // The stands' names repeat, primaryStand and secondaryStand once for each screen, and the
        // parent keeps them distinct.
        GameObject* parent = w.screen == &s.hub ? stage : briefingStage;
        GameObject* stand =
            BuildWeaponStand(world, data.content.weapons(), parent,
                             std::string(w.primary ? "primary" : "secondary") + "Stand", *w.models);
        // BuildWeaponStand has to give the stand a child named models, because the holder is found
        // by that name.
        if (w.holderRef != nullptr) *w.holderRef = &stand->transform().Find("models")->gameObject();
        // Starts hidden; the showcase is given the window and its stand together, so it can match
        // one to the other.
        stand->SetActive(false);
        showcase->stands.push_back(
            {RectOf(*w.screen, w.window), stand, LabelOf(*w.screen, w.label), w.primary});
    }
}

}  // namespace

// The list is a function static, so the returned reference stays good for the whole run. Build
// uses it only to check that the files are there; a name added here also needs its own build, bind
// and problem copying below.
const std::vector<std::string>& MenuScene::ScreenNames() {
    static const std::vector<std::string> names = {"hub", "levels", "briefing", "popups",
                                                   "loading"};
    return names;
}

// Returns a copy, which a later Build in the same world does not change.
std::vector<std::string> MenuScene::Problems(engine::World& world) {
    return world.Shared<MenuProblems>().list;
}

void MenuScene::Build(engine::World& world, const SceneData& data) {
    std::vector<std::string>& problems = world.Shared<MenuProblems>().list;
    // Without this, building the menu again in the same world would report the earlier build's
    // problems too.
    problems.clear();
    for (const std::string& name : ScreenNames())
        if (!data.screens.Has(name)) {
            // Recorded and logged, but the build goes on, so one run reports all the absent files.
            // For levels the text reads: the menu's screen file levels.json is missing.
            problems.push_back("the menu's screen file " + name + ".json is missing");
            world.log().Error(problems.back());
        }

    GameObject* camera = BuildCamera(world);
    GameObject* music = BuildMusic(world);
    GameObject* stage = world.CreateObject("MainScript");

    // Parent of all five screens. They are added in drawing order, so a screen built later lies
    // over the earlier ones.
    GameObject* canvas = world.CreateObject("Menu");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();

    // The objects the screens' buttons call that are not screens themselves.
    GameObject* entry = world.CreateObject("MainUIController");
    auto* controller = entry->AddComponent<menu::MainUIController>();
    GameObject* mainS = world.CreateObject("MainS");
    auto* hub = mainS->AddComponent<menu::MainMenuUI>();
    // Switched off while its references are still empty, and still off when Build ends. The
    // MainUIController receives the object as MainS below.
    mainS->SetActive(false);
    GameObject* rating = world.CreateObject("RateScene");
    auto* rate = rating->AddComponent<menu::RateScene>();
    GameObject* promotion = world.CreateObject("MoreAppsPromotionControl");
    promotion->AddComponent<menu::MoreAppsPromotionControl>();
    for (GameObject* tapper : {rating, promotion})
        tapper->AddComponent<menu::PlayButtonTap>()->Audio_Source =
            camera->GetComponent<engine::AudioSource>();

    ScreenBuilder builder(world);
    Screens s;
    // These three come first because the level and briefing controllers sit on their roots, and
    // the installers' context needs both controllers.
    s.hub = builder.Build(data.screens.Get("hub"), canvas);
    s.levels = builder.Build(data.screens.Get("levels"), canvas);
    s.briefing = builder.Build(data.screens.Get("briefing"), canvas);

    // The screens' controllers sit on the screens' own roots, so that they run while their
    // screen shows.
    auto* levels = (s.levels.roots.empty() ? world.CreateObject("levelMain") : s.levels.roots[0])
                       ->AddComponent<menu::LevelController>();
    // A screen that came out without a root gets a plain stand-alone object of the same name, as
    // above for the levels. The controller pointers are therefore never null when the context and
    // the wiring dereference them.
    GameObject* missionRoot =
        s.briefing.roots.empty() ? world.CreateObject("missionPanel") : s.briefing.roots[0];
    auto* briefing = missionRoot->AddComponent<menu::MissionController>();
    missionRoot->AddComponent<menu::PlayButtonTap>()->Audio_Source =
        camera->GetComponent<engine::AudioSource>();

    // Created empty so that the context can refer to it; BuildShowcase adds the stands once all
    // screens are built.
    auto* showcase = world.CreateObject("WeaponShowcase")->AddComponent<menu::WeaponShowcase>();
    showcase->view = camera->GetComponent<engine::Camera>();
    // Installers can queue calls here that need the finished menu; they run after the last bind.
    std::vector<std::function<void()>> afterWiring;
    // Refers to locals of this function, so an installer must not keep the context beyond Build.
    // Pop-ups and loading screen are not in it, as they don't exist yet.
    MenuContext context{world, data,    builder,   canvas,    s.hub,       s.levels, s.briefing,
                        *hub,  *levels, *briefing, *showcase, afterWiring, problems};
    // Run at this point so that panels added to the menu's canvas lie over the briefing but under
    // the pop-ups and the loading screen.
    for (MenuPanelInstaller install : MenuPanelInstallers())
        install(context);

    s.popups = builder.Build(data.screens.Get("popups"), canvas);
    s.loading = builder.Build(data.screens.Get("loading"), canvas);
    missions::LoadingController* loading = AddLoadingController(s.loading, canvas);

    WireHub(*hub, s, music, stage);
    WireLevels(*levels, s, stage);
    WireBriefing(*briefing, *hub, s, data);
    // The menu's loading screen takes the objectives from the briefing and loads the mission
    // in the background.
    loading->MissionScene = true;
    loading->_missionController = briefing;
    // The link goes both ways: the loading controller holds the briefing controller, and the
    // briefing holds the loading controller's object.
    briefing->LoadingCont = &loading->gameObject();
    BuildShowcase(world, data, s, *hub, *briefing, showcase, stage);

    controller->MissionPanel = s.briefing.Object("missionPanel");
    controller->Main1 = s.hub.Object("MainPanel1");
    controller->Main2 = s.hub.Object("MainPanel2");
    controller->MainS = mainS;
    // Not the loadingPanel of the loading screen, which the briefing uses: this one is spelled
    // with a capital and comes from the pop-ups.
    controller->LoadingPanel = s.popups.Object("LoadingPanel");

    rate->rateUS = s.popups.Object("rateUS");
    rate->later = s.popups.Object("later");
    rate->thanks = s.popups.Object("thanks");
    // The file counts from 1 and the array from 0: litStar1 goes to stars[0], litStar5 to
    // stars[4].
    for (int n = 1; n <= 5; ++n)
        rate->stars[static_cast<std::size_t>(n - 1)] =
            s.popups.Object("litStar" + std::to_string(n));

    if (GameObject* tips = s.hub.Object("tips")) tips->AddComponent<menu::TextArray>();

    // The offers' rewarded-video object, when the offer panels put one in.
    const ScreenTargets hubTargets{mainS,
                                   {{"rate", rating},
                                    {"promo", promotion},
                                    {"entry", entry},
                                    {"rewardedScene", hub->rewardedScene.Get()}}};
    // Hub and pop-ups share one set of targets: mainS, plus four objects under the keys rate,
    // promo, entry and rewardedScene. The last is read from the hub component, so the set has to
    // be made after the installers have run.
    builder.Bind(s.hub, hubTargets);
    builder.Bind(s.popups, hubTargets);
    // Level selection and briefing bind to the objects carrying their own controllers, and the
    // loading screen below binds with no target.
    builder.Bind(s.levels, {&levels->gameObject(), {}});
    builder.Bind(s.briefing, {missionRoot, {}});
    builder.Bind(s.loading, {});
    for (const auto& after : afterWiring)
        after();
    // Copied last, so that whatever the screens gathered up to and including the binds is in.
    // Installers add the problems of their own screens to the list themselves.
    for (BuiltScreen* screen : {&s.hub, &s.levels, &s.briefing, &s.popups, &s.loading})
        for (const std::string& problem : screen->problems)
            problems.push_back(problem);
}

}  // namespace scenes
