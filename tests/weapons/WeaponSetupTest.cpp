#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "WeaponScene.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/shooter/DamageFeedback.h"
#include "platform/shooter/DamageInfo.h"

namespace {

using weapons::WeaponBehavior;
using weapons_test::ShippedWeapons;
using weapons_test::WeaponWorld;
namespace key = progress::key;

// Builds one more weapon from the shipped data, under the player's weapon holder, once the
// store holds the given levels.
WeaponBehavior* BuildWith(WeaponWorld& w, const data::WeaponSpec& spec, int number, int d, int r,
                          int bu) {
    if (number > 0) {
        w.store().SetInt(key::DamageLevel(number), d);
        w.store().SetInt(key::RangeLevel(number), r);
        w.store().SetInt(key::MagazineLevel(number), bu);
    }
    engine::GameObject* go = weapons::BuildWeapon(w, w.pc->weaponManager->transform(), spec, 0, 0);
    return go->GetComponent<WeaponBehavior>();
}

TEST(WeaponSetup, UpgradeLevelsSetDamageRangeAndMagazineEachOnItsOwn) {
    struct Case {
        const char* name;
        int number, d, r, bu;
        int damage;
        float range;
        int magazine;
    };
    // Level 0 (never written) and 7 (out of range) keep the data's own value for that stat.
    const Case cases[] = {
        {"M4", 3, 5, 1, 3, 220, 65.0f, 30},    {"MP5", 1, 0, 0, 0, 30, 50.0f, 30},
        {"MP5", 1, 1, 5, 5, 30, 80.0f, 40},    {"AK47", 2, 7, 2, 7, 50, 70.0f, 30},
        {"AS50", 6, 3, 5, 1, 120, 350.0f, 1},  {"Dragunov", 9, 4, 0, 5, 400, 350.0f, 5},
        {"MSR", 10, 4, 4, 2, 500, 750.0f, 2},  {"KSR-29", 8, 7, 7, 0, 130, 200.0f, 30},
        {"MK16", 5, 5, 3, 4, 300, 130.0f, 35},
    };
    WeaponWorld w(1, 6, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " levels " + std::to_string(c.d) + "/" +
                     std::to_string(c.r) + "/" + std::to_string(c.bu));
        const data::WeaponSpec* spec = ShippedWeapons().Find(c.name);
        ASSERT_NE(spec, nullptr);
        WeaponBehavior* weapon = BuildWith(w, *spec, c.number, c.d, c.r, c.bu);
        EXPECT_EQ(weapon->tuning.damage, c.damage);
        EXPECT_FLOAT_EQ(weapon->tuning.range, c.range);
        EXPECT_EQ(weapon->tuning.bulletsPerClip, c.magazine);
        EXPECT_EQ(weapon->bulletsLeft, c.magazine);  // every mission starts with a full magazine
        EXPECT_EQ(weapon->tuning.bulletsToReload, c.magazine);
        EXPECT_EQ(weapon->R1Damage, c.d);
    }
}

// The grenade, like any weapon the data gives no weapon number and upgrades, keeps its own
// figures whatever the store says.
TEST(WeaponSetup, AWeaponWithoutUpgradesIgnoresTheStore) {
    WeaponWorld w(1, 6, false);
    data::WeaponSpec spec = *ShippedWeapons().Find("MP5");
    spec.name = "Grenade";
    spec.tuning.upgrades = data::WeaponStats{};
    spec.tuning.damage = 17;
    spec.tuning.bulletsPerClip = 12;
    for (int n = 1; n <= 10; ++n)
        w.store().SetInt(key::DamageLevel(n), 5);
    WeaponBehavior* weapon = BuildWith(w, spec, 0, 0, 0, 0);
    EXPECT_EQ(weapon->tuning.damage, 17);
    EXPECT_EQ(weapon->bulletsLeft, 12);
    EXPECT_EQ(weapon->R1Damage, 0);
}

TEST(WeaponSetup, ShippedWeaponsEachFeelTheirPart) {
    const data::WeaponTable& table = ShippedWeapons();
    ASSERT_TRUE(table.ok()) << (table.problems().empty() ? "" : table.problems().front());
    int selectable = 0;
    for (int n = 1; n <= 10; ++n) {
        const data::WeaponSpec* spec = table.ForNumber(n);
        ASSERT_NE(spec, nullptr) << n;
        const data::WeaponTuning& t = spec->tuning;
        if (n <= 5) {
            EXPECT_FALSE(t.semiAuto) << spec->name << " is automatic or burst";
            selectable += t.fireModeSelectable;
        } else {
            EXPECT_TRUE(t.semiAuto) << spec->name << " fires single shots";
            EXPECT_GE(t.kickUp, 5.0f) << spec->name << " kicks hard";
            EXPECT_LT(t.zoomFOV, 25.0f) << spec->name << " has a scope";
            EXPECT_GE(t.fireRate, 0.8f);
        }
        EXPECT_NE(t.bulletMask & engine::LayerBit(shooter::layers::kEnemy), 0u);
        EXPECT_EQ(t.bulletMask & engine::LayerBit(shooter::layers::kPlayer), 0u);
    }
    EXPECT_GE(selectable, 1);
    bool grenade = false;
    for (const data::WeaponSpec& s : table.weapons())
        if (s.kind == data::WeaponKind::Grenade)
            grenade = s.tuning.fireOnRelease && s.tuning.projectilePoolIndex != 0;
    EXPECT_TRUE(grenade);
}

// What stands on top of a gun is in proportion to it, as a hand's length from the eye shows
// every millimetre: a scope's body is a real scope's 25 to 36 mm across and its front bell at
// most 58 mm, and the turrets and iron sights (a drum, a hood) at most 25 mm.
TEST(WeaponSetup, SightsAndScopesStandInProportionOnEveryGun) {
    const data::WeaponTable& table = ShippedWeapons();
    for (int n = 1; n <= 10; ++n) {
        const data::WeaponSpec* spec = table.ForNumber(n);
        ASSERT_NE(spec, nullptr) << n;
        SCOPED_TRACE(spec->name);
        int scopes = 0;
        for (std::size_t i = 0; i < spec->model.size(); ++i) {
            const data::WeaponModelPart& part = spec->model[i];
            if (part.position.y < 0.03f) continue;  // the body, the barrel and what hangs below
            const float across = std::max(part.size.x, part.size.z);
            SCOPED_TRACE("part " + std::to_string(i));
            switch (part.shape) {
                case engine::PartShape::Tube:
                    if (part.size.z >= 0.1f) {
                        EXPECT_LE(part.size.x, 0.036f) << "a scope's body (or a rod on top)";
                        scopes += part.position.y > 0.06f;
                    } else {
                        EXPECT_LE(part.size.x, 0.058f) << "a scope's bell or a sight's ring";
                    }
                    break;
                case engine::PartShape::Cylinder:
                    EXPECT_LE(across, 0.025f) << "a turret, a drum or a hood";
                    break;
                default:  // blocks: covers, rails and rings, shaped by the body they sit on
                    break;
            }
        }
        if (n > 5) {
            EXPECT_EQ(scopes, 1) << "a sniper rifle carries one scope";
        }
    }
}

TEST(WeaponSetup, BrokenValuesAreReportedWithFileAndPlace) {
    data::WeaponTable table = data::WeaponTable::Parse(
        R"({"weapons": [{"name": "MP5", "fireRate": -1, "kickUp": "strong", "fireRat": 0.1,
                         "fireSnd": "trumpet", "kind": "pistol"},
                        {"fireRate": 0.2},
                        {"name": "MP5"}]})",
        "weapons.json");
    std::string all;
    for (const std::string& p : table.problems())
        all += p + "\n";
    for (const char* place :
         {"weapons[0].fireRate", "weapons[0].kickUp", "weapons[0].fireRat", "weapons[0].fireSnd",
          "weapons[0].kind", "weapons[1].name", "weapons[2].name"})
        EXPECT_NE(all.find(place), std::string::npos) << place << " missing from\n" << all;
    EXPECT_NE(all.find("weapons.json"), std::string::npos);
    ASSERT_EQ(table.weapons().size(), 1u);
    // Wrong values fall back to the defaults; the entry stays usable.
    EXPECT_FLOAT_EQ(table.weapons()[0].tuning.fireRate, 0.097f);
    EXPECT_FLOAT_EQ(table.weapons()[0].tuning.kickUp, 7.0f);
    EXPECT_TRUE(table.weapons()[0].fireSnd.empty());
}

TEST(WeaponSetup, SceneStartClearsTheFinalShotAndDrawsWithinTwoSecondsStaySilent) {
    WeaponWorld w(1, 6, false);
    w.store().SetInt(key::kFinalBulletFired, 1);
    w.StepFrames(2);
    EXPECT_EQ(w.store().GetInt(key::kFinalBulletFired), 0);
    // The secondary drawn at 1 s: no ready motion, the draw time is not taken.
    WeaponBehavior* sniper = w.Draw(w.arsenal.secondaryIndex);
    ASSERT_NE(sniper, nullptr);
    EXPECT_EQ(sniper->gameObject().name(), "AS50");
    EXPECT_FLOAT_EQ(sniper->startTime, 0.0f);
    w.StepSeconds(1.0);
    WeaponBehavior* rifle = w.Draw(w.arsenal.primaryIndex);
    EXPECT_GT(rifle->startTime, 2.0f);
    EXPECT_FLOAT_EQ(rifle->readyTimeAmt, rifle->tuning.readyTime);
    EXPECT_TRUE(rifle->weaponAnimation->IsPlaying("Ready"));
}

// Exactly the drawn weapon is in view: with both slots equipped only the primary, and with a
// slot that names no gun of its class its starting gun in its place.
TEST(WeaponSetup, OnlyTheDrawnWeaponIsInView) {
    struct Case {
        int primary, secondary;
        const char* drawn;  // nullptr: none
    };
    for (const Case& c : {Case{1, 6, "MP5"}, Case{3, 9, "M4"}, Case{0, 6, "MP5"}}) {
        WeaponWorld w(c.primary, c.secondary);
        std::vector<std::string> shown;
        for (const auto& slot : w.pc->weaponManager->weaponOrder)
            if (slot.object && slot.object->activeInHierarchy())
                shown.push_back(slot.object->name());
        std::vector<std::string> expected;
        if (c.drawn != nullptr) expected.push_back(c.drawn);
        EXPECT_EQ(shown, expected) << "primary " << c.primary << ", secondary " << c.secondary;
    }
}

// A damaged store can hold any number in a weapon slot. A slot that names no gun of its class
// would be carried empty, leaving the player one gun or none: it carries the class's starting
// gun instead, and says so once.
TEST(WeaponSetup, AStoredSlotOfNoGunOfItsClassCarriesTheStartingGun) {
    struct Case {
        int primary, secondary;
        const char* rifle;
        const char* sniper;
        int messages;
    };
    const Case cases[] = {
        {99, -3, "MP5", "AS50", 2}, {0, 0, "MP5", "AS50", 2},  {6, 2, "MP5", "AS50", 2},
        {4, 11, "C46", "AS50", 1},  {-1, 10, "MP5", "MSR", 1}, {5, 7, "MK16", "Sniper32A", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.primary) + "/" + std::to_string(c.secondary));
        WeaponWorld w(c.primary, c.secondary);
        ASSERT_GE(w.arsenal.primaryIndex, 0);
        ASSERT_GE(w.arsenal.secondaryIndex, 0);
        EXPECT_EQ(w.Draw(w.arsenal.primaryIndex)->gameObject().name(), c.rifle);
        EXPECT_EQ(w.Draw(w.arsenal.secondaryIndex)->gameObject().name(), c.sniper);
        int carried = 0;
        for (const auto& slot : w.pc->weaponManager->weaponOrder)
            carried += slot.carried ? 1 : 0;
        EXPECT_EQ(carried, 3) << "a rifle, a sniper rifle and the grenade";
        EXPECT_EQ(w.Logged("PrimaryWeapon holds") + w.Logged("SecondaryWeapon holds"), c.messages);
    }
}

// The crosshair is up while the player aims a drawn weapon, and gone whenever it would
// mislead: zoomed down the sights, under the bullet camera, paused, with no weapon, or dead.
// A sniper rifle's zoom looks through its scope instead, with the weapon out of sight.
TEST(WeaponSetup, TheCrosshairAndTheScopeShowOnlyWhileTheyHelp) {
    struct Case {
        const char* name;
        void (*apply)(WeaponWorld&);
        bool crosshair, scope;
    };
    const Case cases[] = {
        {"aiming", [](WeaponWorld&) {}, true, false},
        {"rifle zoomed", [](WeaponWorld& w) { w.pc->zoomed = true; }, true, false},
        {"sniper zoomed",
         [](WeaponWorld& w) {
             w.Draw(w.arsenal.secondaryIndex);
             w.StepSeconds(1.0);
             w.pc->zoomed = true;
         },
         false, true},
        {"bullet camera", [](WeaponWorld& w) { engine::Camera::main(w)->farClipPlane = 0.01f; },
         false, false},
        {"paused", [](WeaponWorld& w) { w.time().SetTimeScale(0.0f); }, false, false},
        {"dead", [](WeaponWorld& w) { w.pc->ApplyDamage(2.0e6f); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponWorld w;
        c.apply(w);
        w.StepFrames(1);
        ASSERT_TRUE(w.pc->crosshair);
        ASSERT_TRUE(w.pc->scope);
        EXPECT_EQ(w.pc->crosshair->activeSelf(), c.crosshair);
        EXPECT_EQ(w.pc->scope->activeSelf(), c.scope);
        // Through the scope the weapon in hand is out of sight, and back once it is lowered.
        const std::uint32_t weaponLayers = engine::LayerBit(shooter::layers::kWeaponView);
        EXPECT_EQ(w.pc->weaponView->cullingMask, c.scope ? 0u : weaponLayers);
        w.pc->zoomed = false;
        w.StepFrames(1);
        EXPECT_EQ(w.pc->weaponView->cullingMask, weaponLayers);
    }
    // No weapon drawn (every slot of the manager empty-handed).
    WeaponWorld unarmed;
    unarmed.pc->weaponManager->currentWeapon = -1;
    unarmed.pc->zoomed = true;
    unarmed.StepFrames(1);
    EXPECT_FALSE(unarmed.pc->crosshair->activeSelf());
    EXPECT_FALSE(unarmed.pc->scope->activeSelf());
}

}  // namespace

namespace {

// A wrong value anywhere in the shipped weapon file is reported, and every weapon read still
// has a name and values inside their ranges, whatever was broken.
TEST(WeaponSetup, AnyBrokenValueIsReportedAndLeavesUsableWeapons) {
    std::ifstream in(std::string(FS_DATA_DIR) + "/weapons.json");
    const nlohmann::json shipped = nlohmann::json::parse(in);
    const nlohmann::json replacements[] = {nullptr, nlohmann::json::array(), "x", -1, 1e300, true,
                                           {1, 2}};
    engine::Random random(7);
    for (int round = 0; round < 300; ++round) {
        nlohmann::json doc = shipped;
        nlohmann::json& weapon =
            doc["weapons"]
               [static_cast<std::size_t>(random.Range(0, static_cast<int>(doc["weapons"].size())))];
        auto it = weapon.begin();
        std::advance(it, random.Range(0, static_cast<int>(weapon.size())));
        const std::string field = it.key();
        const nlohmann::json& bad =
            replacements[random.Range(0, static_cast<int>(std::size(replacements)))];
        if (*it == bad) continue;
        const bool wasSwitch = it->is_boolean();
        *it = bad;
        data::WeaponTable table = data::WeaponTable::Parse(doc.dump(), "weapons.json");
        // A switch may be set either way, a list of layers may be any layers, a weapon may have
        // any name, a sound may be left out and the sideways climb may lean either way; anything
        // else of the wrong kind or range is a fault.
        bool allowed = (bad.is_boolean() && wasSwitch) || field == "bulletLayers" ||
                       field == "model" || (field == "name" && bad.is_string()) ||
                       (bad.is_null() && field.size() > 3 && field.ends_with("Snd")) ||
                       (field == "viewClimbRight" && bad == -1);
        if (!allowed) {
            EXPECT_FALSE(table.ok()) << "round " << round << ": " << field << " = " << bad;
        }
        for (const data::WeaponSpec& w : table.weapons()) {
            EXPECT_FALSE(w.name.empty());
            EXPECT_GE(w.tuning.fireRate, 0.01f);
            EXPECT_GE(w.tuning.projectileCount, 1);
            EXPECT_LE(w.tuning.shotSpread, 1.0f);
        }
    }
}

}  // namespace

namespace {

// Where a hit-direction mark is drawn on screen, and the scope's lens.
engine::Rect MarkRect(WeaponWorld& w) {
    const engine::Image* mark = w.pc->damageFeedback->marks[0].Get();
    return mark->rectTransform()->screenRect();
}

}  // namespace

// The marks of where a shot came from ring the crosshair, and in the scope the lens's rim:
// there they point the way without lying on the target the player is aiming at, at every
// screen's shape.
TEST(WeaponSetup, HitMarksRingTheCrosshairAndInTheScopeTheLensRim) {
    const engine::Vec2 screens[] = {{1280, 720}, {2340, 1080}, {2048, 1536}};
    for (engine::Vec2 screen : screens) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        WeaponWorld w;
        auto* ui = w.FindSystem<engine::UiSystem>();
        if (ui == nullptr) ui = &w.AddSystem<engine::UiSystem>(w);
        ui->SetScreenSize(screen);
        w.Draw(w.arsenal.secondaryIndex);
        shooter::DamageInfo shot;
        shot.amount = 1.0f;
        shot.attacker = &w.pc->transform();
        shot.attackerPosition = w.pc->transform().position() + engine::Vec3{0.0f, 1.0f, 30.0f};
        w.pc->damageFeedback->Hurt(shot);
        w.StepFrames(1);
        const float hud = std::sqrt(screen.x / 1280.0f * screen.y / 720.0f);
        engine::Rect unzoomed = MarkRect(w);
        EXPECT_NEAR(unzoomed.size.x, 300.0f * hud, 1.0f);
        EXPECT_NEAR(unzoomed.center().x, screen.x * 0.5f, 1.0f);

        w.pc->zoomed = true;
        w.StepSeconds(0.5);
        ASSERT_TRUE(w.pc->scopeShown());
        w.pc->damageFeedback->Hurt(shot);
        w.StepFrames(1);
        const engine::GameObject* lens = w.Find("FPS Scope/Lens");
        ASSERT_NE(lens, nullptr);
        const engine::Rect glass = lens->GetComponent<engine::RectTransform>()->screenRect();
        const engine::Rect zoomed = MarkRect(w);
        EXPECT_NEAR(zoomed.size.x / glass.size.y, 0.92f, 0.01f) << "not at the lens's rim";
        EXPECT_NEAR(zoomed.center().x, glass.center().x, 1.0f);
        EXPECT_NEAR(zoomed.center().y, glass.center().y, 1.0f);

        w.pc->zoomed = false;
        w.StepSeconds(0.2);
        w.pc->damageFeedback->Hurt(shot);
        w.StepFrames(1);
        EXPECT_NEAR(MarkRect(w).size.x, unzoomed.size.x, 1.0f) << "the ring stays wide";
    }
}
