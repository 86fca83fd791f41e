#include "scenes/GameScenes.h"

#include <string>

#include "enemies/Bullet.h"
#include "enemies/MissionEnemy.h"
#include "missions/EnemiesSpawn.h"
#include "missions/GameController.h"
#include "missions/GameSound.h"
#include "missions/LoadingController.h"
#include "missions/MissionPlayer.h"
#include "missions/MissionRefused.h"
#include "missions/SkyLighting.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/ui/Ui.h"
#include "platform/shooter/EnemySpawner.h"
#include "platform/shooter/ExplosiveBarrel.h"
#include "platform/shooter/PlayerBuilder.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "scenes/MenuScene.h"
#include "scenes/MissionHud.h"
#include "scenes/SceneryBuilder.h"
#include "scenes/ShapeBuilder.h"
#include "scenes/UiBuilder.h"
#include "weapons/WeaponBehavior.h"
#include "weapons/WeaponBuilder.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// The mission a scene load is for: the stored number, or mission 1 for a number that is no
// mission (the controller reports that one when it starts).
int StoredMission(engine::World& world) {
    const int n = progress::ProgressStore(world).GetInt(progress::key::kLevelCount);
    return n >= 1 && n <= data::kMissionCount ? n : 1;
}

void BuildRefusal(engine::World& world, int mission, const std::string& why) {
    world.log().Error("mission " + std::to_string(mission) + " cannot be started: " + why);

    UiBuilder ui(world);
    GameObject* canvas = ui.Canvas("Canvas", 10);
    canvas->AddComponent<missions::MissionRefused>();
    GameObject* panel = ui.Panel("refused", canvas, Vec2{820.0f, 420.0f}, "MISSION UNAVAILABLE");
    GameObject* body = &panel->transform().Find("body")->gameObject();
    ui.Text("message", body, Vec2{0.5f, 0.0f}, Vec2{0.0f, 170.0f}, Vec2{720.0f, 120.0f},
            "Mission " + std::to_string(mission) +
                " cannot be played: its data is damaged. Reinstalling the game puts it right.",
            look::kBody);
    ui.Button("BackMenu", body, Vec2{0.5f, 1.0f}, Vec2{0.0f, -60.0f}, Vec2{300.0f, 76.0f}, "MENU",
              canvas, "BackMenu", look::kAccent);
}

std::shared_ptr<engine::Material> DaySky() {
    return engine::Material::Sky("day", Vec4{0.25f, 0.47f, 0.78f, 1.0f},
                                 Vec4{0.78f, 0.84f, 0.9f, 1.0f}, Vec4{0.36f, 0.34f, 0.3f, 1.0f},
                                 Vec4{1.0f, 0.95f, 0.82f, 1.0f});
}

std::shared_ptr<engine::Material> NightSky() {
    return engine::Material::Sky("night", Vec4{0.02f, 0.035f, 0.09f, 1.0f},
                                 Vec4{0.12f, 0.15f, 0.25f, 1.0f}, Vec4{0.04f, 0.04f, 0.05f, 1.0f},
                                 Vec4{0.75f, 0.8f, 0.95f, 1.0f}, 0.6f);
}

// The three map areas with their blocking objects and barrel groups, all switched off; the
// controller and the spawner switch on the mission's.
void BuildAreas(engine::World& world, const data::MapSet& maps, missions::GameController& gc,
                missions::EnemiesSpawn& spawn) {
    ShapeBuilder shapes(world);
    engine::Ref<GameObject>* areaRefs[] = {&gc.chapter1, &gc.chapter2, &gc.chapter3};
    const std::pair<std::string_view, engine::Ref<GameObject>*> barrels[] = {
        {"barrelsC1", &spawn.barrelsC1},     {"barrelsC2_1", &spawn.barrelsC2_1},
        {"barrelsC2_2", &spawn.barrelsC2_2}, {"barrelsC2_3", &spawn.barrelsC2_3},
        {"barrel3_1", &spawn.barrel3_1},     {"barrel3_2", &spawn.barrel3_2},
        {"barrel3_3", &spawn.barrel3_3},     {"barrel3_4", &spawn.barrel3_4},
        {"barrel3_5", &spawn.barrel3_5},
    };
    for (data::MapArea area : data::kMapAreas) {
        const data::AreaMap& map = maps.Area(area);
        GameObject* root = world.CreateObject(std::string(data::AreaName(area)));
        for (const data::Shape& shape : map.shapes)
            shapes.Build(shape, &root->transform());
        for (const data::ShapeGroup& group : map.blocks) {
            gc.blocks[group.name] = shapes.BuildGroup(group, &root->transform());
        }
        for (const data::ShapeGroup& group : map.barrelGroups) {
            GameObject* object = shapes.BuildGroup(group, &root->transform());
            for (engine::Transform* barrel : object->transform().children()) {
                auto* kit = barrel->gameObject().AddComponent<shooter::ExplosiveBarrel>();
                kit->debrisTemplate = std::string(SceneryBuilder::kDebrisTemplate);
                kit->debrisPieces = SceneryBuilder::kDebrisPieces;
            }
            for (const auto& [name, ref] : barrels)
                if (name == group.name) *ref = object;
        }
        root->SetActive(false);
        *areaRefs[static_cast<int>(area)] = root;
    }
}

void BuildLightAndSound(engine::World& world, missions::GameController& gc) {
    GameObject* sun = world.CreateObject("Sun");
    sun->transform().SetRotation(engine::math::Euler(50.0f, -30.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    auto* lighting = sun->AddComponent<missions::SkyLighting>();
    lighting->sun = light;
    lighting->night = gc.night;
    // A night as games show one: a bright blue moon and a blue sky glow, so that the street,
    // its lamps and the enemies read, rather than navy on black.
    lighting->nightIntensity = 0.48f;
    lighting->nightColour = Vec4{0.72f, 0.82f, 1.0f, 1.0f};
    lighting->nightAmbient = Vec4{0.23f, 0.27f, 0.39f, 1.0f};

    GameObject* music = world.CreateObject("BGMusic");
    auto* source = music->AddComponent<engine::AudioSource>();
    source->SetClip(engine::GeneratedSounds::MissionMusic());
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->SetPlayOnAwake(true);
    gc.BGMusic = source;
    world.CreateObject("GameSound")->AddComponent<missions::GameSound>()->music = music;
    // A source of its own, not the music's: the stars chime whatever becomes of the music.
    gc.starSound = world.CreateObject("StarChime")->AddComponent<engine::AudioSource>();
}

// Looks over the mission area until the player's own camera takes over at set-up.
void BuildDummyCamera(engine::World& world, missions::GameController& gc) {
    GameObject* camera = world.CreateObject("Dummy_Cam");
    camera->transform().SetPositionAndRotation(Vec3{0.0f, 40.0f, -60.0f},
                                               engine::math::Euler(25.0f, 0.0f, 0.0f));
    camera->AddComponent<engine::Camera>();
    gc.Dummy_Cam = camera;
}

// The enemies of mission n at their posts, of their types, with the mission's hit points.
std::vector<shooter::EnemySpec> EnemiesOf(const SceneData& data, int n) {
    const data::Mission& mission = *data.content.missions().Find(n);
    const data::AreaMap& area = data.content.maps().Area(mission.scene.area);
    std::vector<shooter::EnemySpec> specs;
    for (const data::EnemySpawn& enemy : mission.enemies) {
        const data::EnemyPost* post = area.FindPost(enemy.post);
        if (post == nullptr) continue;  // the checker refuses such a mission
        shooter::EnemySpec spec;
        spec.type = data.content.enemyTypes().Find(enemy.type);
        spec.position = post->position;
        spec.yaw = post->yaw;
        spec.hitPoints = mission.enemyHitPoints;
        spec.name = std::string(enemy.type) + " at " + post->name;
        specs.push_back(std::move(spec));
    }
    return specs;
}

// One enemy group a mission, each switched off; the kit's spawner on a group builds its
// enemies when the mission switches the group on.
void BuildSpawner(engine::World& world, const SceneData& data, missions::GameController& gc,
                  missions::EnemiesSpawn*& spawn) {
    GameObject* spawner = world.CreateObject("spawner");
    spawn = spawner->AddComponent<missions::EnemiesSpawn>();
    spawn->gameController = &gc;
    auto outfit = std::make_shared<enemies::EnemyOutfit>();
    outfit->zones = data.content.hitZones();
    // Enemy health by the mission number itself, as the enemies index it; element 0 repeats
    // mission 1's so that a stray 0 still gives a sound enemy.
    const data::MissionSet& missions = data.content.missions();
    const auto health =
        missions.PerMission<float>([](const data::Mission& m) { return m.enemyHitPoints; });
    outfit->level_hitPoints.assign(1, missions.count() > 0 ? health[0] : 100.0f);
    outfit->level_hitPoints.insert(outfit->level_hitPoints.end(), health.begin(), health.end());
    spawn->levelBarrels =
        missions.PerMission<std::string>([](const data::Mission& m) { return m.scene.barrels; });
    for (int n = 1; n <= data::kMissionCount; ++n) {
        GameObject* group =
            world.CreateObject("Level" + std::to_string(n) + "Enemies", &spawner->transform());
        if (data.content.report().CanStart(n)) {
            auto* kitSpawner = group->AddComponent<shooter::EnemySpawner>();
            kitSpawner->enemies = EnemiesOf(data, n);
            kitSpawner->outfit = [outfit](GameObject& enemy) {
                enemies::OutfitEnemy(enemy.world(), enemy, *outfit);
            };
        }
        group->SetActive(false);
        spawn->spawnLevels[n - 1] = group;
    }
    spawner->SetActive(false);
    gc.spawner = spawner;
}

// The player, switched off until the controller has placed it. It starts where the stored
// mission starts, so the scene's first drawn frame already looks from there.
void BuildPlayer(engine::World& world, const SceneData& data, const MissionHud& hud, int mission) {
    const data::PlayerPlacement& start = data.content.missions().Find(mission)->start;
    shooter::PlayerSpec spec;
    spec.position = start.position;
    spec.yaw = start.yaw;
    GameObject* player = shooter::BuildPlayer(world, spec);
    auto* additions = player->AddComponent<missions::MissionPlayer>();
    additions->loosePan = hud.loosePan;
    additions->InGameUI = hud.InGameUI;
    additions->InGamePrev = hud.InGamePrev;
    additions->gameController = hud.controller;
    // The equipped rifle and sniper rifle are carried, the rifle drawn first.
    if (!data.content.weapons().weapons().empty()) {
        progress::ProgressStore store(world);
        weapons::Arsenal arsenal = weapons::ArmPlayer(
            world, *player, data.content.weapons(), store.GetInt(progress::key::kPrimaryWeapon),
            store.GetInt(progress::key::kSecondaryWeapon));
        // The grenade weapon throws the player's own grenades.
        if (arsenal.grenade != nullptr) {
            arsenal.grenade->tuning.ammo = arsenal.grenade->tuning.maxAmmo =
                store.GetInt(progress::key::kGernade);
            arsenal.grenade->ammoIsGrenadeStock = true;
        }
    }
    player->SetActive(false);
    hud.controller->FPS_Player = player;
}

}  // namespace

std::shared_ptr<const SceneData> SceneData::Load(const std::string& dataDir) {
    return std::make_shared<const SceneData>(
        SceneData{data::ContentSet::Load(dataDir), data::ScreenSet::Load(dataDir + "/screens")});
}

std::string SceneData::Problems() const {
    std::string text;
    for (const std::string& problem : content.report().problems)
        text += problem + "\n";
    for (const std::string& problem : screens.problems())
        text += problem + "\n";
    return text;
}

void GameScenes::Register(engine::World& world, std::shared_ptr<const SceneData> data) {
    enemies::Bullet::RegisterTemplate(world);
    SceneryBuilder::RegisterTemplates(world);
    world.scenes().Register(kMenu, "menu", [data](engine::World& w) { BuildMenu(w, *data); });
    world.scenes().Register(kMission, "mission",
                            [data](engine::World& w) { BuildMission(w, *data); });
}

void GameScenes::BuildMission(engine::World& world, const SceneData& data) {
    const data::ContentSet& content = data.content;
    const int mission = StoredMission(world);
    if (!content.report().CanStart(mission)) {
        std::string why = "its data did not pass the content check";
        if (!content.report().problems.empty())
            why += " (first problem: " + content.report().problems.front() + ")";
        BuildRefusal(world, mission, why);
        return;
    }
    // Without its screen the mission could be neither played on a touch screen nor ended.
    if (!data.screens.Has(MissionHud::kScreen)) {
        BuildRefusal(
            world, mission,
            "the mission screen's file " + std::string(MissionHud::kScreen) + ".json is missing");
        return;
    }
    MissionHud hud =
        MissionHud::Build(world, content.missions(), data.screens.Get(MissionHud::kScreen),
                          data.screens.Get(MissionHud::kLoadingScreen));
    missions::GameController& gc = *hud.controller;
    gc.day = DaySky();
    gc.night = NightSky();
    missions::EnemiesSpawn* spawn = nullptr;
    BuildSpawner(world, data, gc, spawn);
    BuildAreas(world, content.maps(), gc, *spawn);
    BuildLightAndSound(world, gc);
    BuildDummyCamera(world, gc);
    BuildPlayer(world, data, hud, mission);
    SceneryBuilder::BuildMission(world, data, mission);
    world.CreateObject("LastBulletFire")->AddComponent<enemies::LastBulletFire>();
}

void GameScenes::BuildMenu(engine::World& world, const SceneData& data) {
    MenuScene::Build(world, data);
}

}  // namespace scenes
