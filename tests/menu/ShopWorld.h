#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "TestWorld.h"
#include "data/ShopTable.h"
#include "menu/WeaponController.h"
#include "menu/WeaponUpgradation.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "progress/Seeding.h"
#include "weapons/WeaponSelection.h"

namespace menu_test {

namespace key = progress::key;
using engine::GameObject;

// Stands in for the hub on the object the store and the workshop call back: it counts the
// calls and, like the hub, refreshes a currency label.
class HubProbe : public engine::Component {
public:
    // The counts only grow; a test that cares about one press compares the value before and after
    // it.
    int countsRefreshed = 0;
    int weaponsShown = 0;
    HubProbe() {
        // The calls arrive by handler name, so these strings have to match the names used by the
        // callers exactly.
        Expose("SetCashGoldEnergy_Texts", [this] { ++countsRefreshed; });
        Expose("SetCurrentWeapons", [this] { ++weaponsShown; });
    }
};

// Counts how often its object is switched off: a button switched off drops the press on it.
class SwitchOffCounter : public engine::Component {
public:
    int switchedOff = 0;
    void OnDisable() override { ++switchedOff; }
};

// The store and the workshop wired as the menu wires them, on the shipped catalogue and a store
// seeded as the hub seeds a new player. Every referenced object is named after its field
// ("rifleBuy3" for element 3 of rifleBuy) and found again through Object / Shown.
class ShopWorld : public testing_support::TestWorld {
public:
    // Null until Build has run inside the constructor. The objects behind these pointers are
    // created through the world, and nothing here deletes them.
    menu::WeaponController* shop = nullptr;
    menu::WeaponUpgradation* workshop = nullptr;
    weapons::WeaponSelection* models = nullptr;
    HubProbe* hub = nullptr;
    // The store and the workshop are given plain pointers into this table, so it must not be
    // replaced while they are in use.
    std::shared_ptr<const data::ShopTable> catalogue;

    explicit ShopWorld(bool storeOpen = true) {
        catalogue = std::make_shared<const data::ShopTable>(
            data::ShopTable::Load(std::string(FS_DATA_DIR) + "/weapons.json"));
        // EXPECT and not ASSERT, because a fatal GoogleTest check returns from its function and
        // cannot be used in a constructor. A bad catalogue is recorded as a failure and the
        // building goes on.
        EXPECT_TRUE(catalogue->ok());
        // Seeding comes before the components exist, so whatever they read when they start is
        // already a new player's progress.
        progress::ProgressStore store(*this);
        progress::SeedPrimaryWeapons(store);
        progress::SeedSecondaryWeapons(store);
        {
            // The inner braces end the scope as soon as Build has filled in the references. The
            // panel switch and the first frame below come after it.
            engine::World::BuildScope scope(*this);
            Build();
        }
        // Build makes the store panel active, so a test that passes false has it switched off
        // here, before the first frame is stepped.
        Object("weaponBuyPanel")->SetActive(storeOpen);
        StepFrames(1);
    }

    progress::ProgressStore Store() { return progress::ProgressStore(*this); }
    // An unknown name is recorded as a test failure and gives nullptr. Shown copes with that,
    // while Show, Text and Fill use the result directly, so they need a name that Build has
    // registered.
    GameObject* Object(const std::string& name) const {
        auto it = objects_.find(name);
        EXPECT_NE(it, objects_.end()) << name;
        return it == objects_.end() ? nullptr : it->second;
    }
    // For an unknown name this is false on top of the failure recorded by Object, so a misspelt
    // name cannot pass quietly as a hidden object.
    bool Shown(const std::string& name) const {
        GameObject* o = Object(name);
        return o != nullptr && o->activeSelf();
    }
    void Show(const std::string& name, bool shown = true) { Object(name)->SetActive(shown); }
    // A handler pressed as a button would press it, then one frame for the per-frame refresh.
    void Press(engine::Component& target, std::string_view handler) {
        // A false result marks the test as failed but does not end it; the frame is still stepped.
        EXPECT_TRUE(target.CallHandler(handler)) << handler;
        StepFrames(1);
    }
    // The weapon is stored before the workshop panel is shown, so the workshop finds the new
    // choice when it opens. The store panel is closed first, as only one of the two should be up,
    // and the frame lets the labels and bars catch up.
    void OpenWorkshopOn(int weapon) {
        Store().SetInt(key::kRifle, weapon);
        Show("weaponBuyPanel", false);
        Show("weaponUpPanel");
        StepFrames(1);
    }
    // Works for names made by MakeLabel; other objects here have no label to read.
    std::string Text(const std::string& name) const {
        return Object(name)->GetComponent<engine::Label>()->text;
    }
    // Meant for the four bars made by MakeBar, such as "damageBar".
    float Fill(const std::string& name) const {
        return Object(name)->GetComponent<engine::Image>()->fillAmount();
    }
    // Which stat page is selected: exactly the one given.
    void SelectOnly(const std::string& page) {
        // The comparison is by text, since page is a std::string. "rangeP" shows that page and
        // hides the other three; a name outside the list hides all four.
        for (const char* p : {"damageP", "burstP", "bulletsP", "rangeP"})
            Show(p, page == p);
    }

private:
    // A null parent makes a root object. Names must be unique across the whole world: a second
    // object of the same name takes over the entry, and the first can no longer be found through
    // Object.
    GameObject* Make(const std::string& name, GameObject* parent, bool active = true) {
        GameObject* o = CreateObject(name, parent ? &parent->transform() : nullptr);
        o->SetActive(active);
        objects_[name] = o;
        return o;
    }
    engine::Ref<engine::Label> MakeLabel(const std::string& name, GameObject* parent) {
        return Make(name, parent)->AddComponent<engine::Label>();
    }
    engine::Ref<engine::Image> MakeBar(const std::string& name, GameObject* parent) {
        auto* image = Make(name, parent)->AddComponent<engine::Image>();
        image->fillMethod = engine::FillMethod::Horizontal;
        return image;
    }

    // Both panels are made before either component, because the store and the workshop each hold a
    // reference to the other's panel. The fields are filled by hand here, so a new reference in
    // either component needs its own line.
    void Build() {
        GameObject* camera = Make("Main Camera", nullptr);
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::AudioSource>();
        GameObject* mainS = Make("MainS", nullptr);
        hub = mainS->AddComponent<HubProbe>();
        GameObject* main1 = Make("Main1", nullptr, false);
        GameObject* main2 = Make("Main2", nullptr, false);
        GameObject* briefing = Make("MissionPanel", nullptr, false);
        // These three purchase panels serve both components under different field names: cashPanel
        // in the store is cashBuy in the workshop. A test finds the object as "buyCash" either
        // way.
        GameObject* cashPanel = Make("buyCash", nullptr, false);
        GameObject* goldPanel = Make("buyGold", nullptr, false);
        GameObject* energyPanel = Make("energyPanel", nullptr, false);

        GameObject* storePanel = Make("weaponBuyPanel", nullptr);
        GameObject* upPanel = Make("weaponUpPanel", nullptr, false);

        shop = storePanel->AddComponent<menu::WeaponController>();
        shop->shop = catalogue.get();
        shop->MainUi = hub;
        shop->mainS = mainS;
        shop->main1 = main1;
        shop->main2 = main2;
        shop->weaponBuyPanel = storePanel;
        // Two fields of the store point at the same workshop panel.
        shop->weaponUpgrade = upPanel;
        shop->RupgradePanel = upPanel;
        shop->cashPanel = cashPanel;
        shop->goldPanel = goldPanel;
        shop->energyPanel = energyPanel;
        // The rifle page starts open, with both of its objects active, and the sniper and package
        // pages start hidden.
        shop->rifles = Make("rifles", storePanel);
        shop->snipers = Make("snipers", storePanel, false);
        shop->packages = Make("packages", storePanel, false);
        shop->rifles2 = Make("rifles2", storePanel);
        shop->sniper2 = Make("sniper2", storePanel, false);
        shop->packages2 = Make("packages2", storePanel, false);
        // k is the weapon's number as used in the object names, and i its index from 0.
        for (int k = 1; k <= 5; ++k) {
            const auto i = static_cast<std::size_t>(k - 1);
            const std::string n = std::to_string(k);
            // The first weapon has no buy or upgrade button, so those arrays start with weapon 2
            // and are one shorter. For k = 3, "rifleBuy3" goes to rifleBuy[1], while "rifleEquip3"
            // goes to rifleEquip[2].
            if (k >= 2) {
                // As the screen is built: buy buttons shown, upgrade and equip hidden.
                shop->rifleBuy[i - 1] = Make("rifleBuy" + n, shop->rifles.Get());
                shop->sniperBuy[i - 1] = Make("sniperBuy" + n, shop->snipers.Get());
                shop->rifleUpgrade[i - 1] = Make("rifleUpgrade" + n, shop->rifles.Get(), false);
                shop->sniperUpgrade[i - 1] = Make("sniperUpgrade" + n, shop->snipers.Get(), false);
            }
            // Only the first weapon of each kind starts with its equip button shown.
            shop->rifleEquip[i] = Make("rifleEquip" + n, shop->rifles.Get(), k == 1);
            shop->sniperEquip[i] = Make("sniperEquip" + n, shop->snipers.Get(), k == 1);
            shop->rifleEquiped[i] = Make("rifleEquiped" + n, shop->rifles.Get(), false);
            shop->sniperEquiped[i] = Make("sniperEquiped" + n, shop->snipers.Get(), false);
        }
        shop->clickSound = engine::GeneratedSounds::ButtonClick();
        shop->bonusSound = engine::GeneratedSounds::RewardChime();
        shop->rewardedPanel = Make("rewardedPanel", storePanel, false);
        // Both children are active themselves and are kept off the screen by their hidden parent.
        shop->fresher = Make("fresher", shop->rewardedPanel.Get());
        shop->vantora = Make("vantora", shop->rewardedPanel.Get());
        shop->particles = Make("particles", storePanel, false);
        shop->buyEffect = Make("buyEffect", storePanel, false);
        // The prefix keeps these labels apart from the workshop's own counts, since all names
        // share one map.
        shop->cash = MakeLabel("storeCash", storePanel);
        shop->gold = MakeLabel("storeGold", storePanel);
        shop->energy = MakeLabel("storeEnergy", storePanel);

        GameObject* display = Make("WeaponDisplay", upPanel);
        models = display->AddComponent<weapons::WeaponSelection>();
        // Ten models, all hidden at first, with "model1" at index 0; whichever is shown later was
        // switched on by the code under test.
        for (int i = 1; i <= 10; ++i)
            models->weapons.emplace_back(Make("model" + std::to_string(i), display, false));

        workshop = upPanel->AddComponent<menu::WeaponUpgradation>();
        workshop->shop = catalogue.get();
        workshop->_WeaponSelection = models;
        workshop->weaponUpPanel = upPanel;
        workshop->weaponBuyPanel = storePanel;
        workshop->mission = briefing;
        workshop->mainS = mainS;
        workshop->cam = camera;
        workshop->clickSound = engine::GeneratedSounds::ButtonClick();
        workshop->bonusSound = engine::GeneratedSounds::RewardChime();
        workshop->cashBuy = cashPanel;
        workshop->goldBuy = goldPanel;
        workshop->energyBuy = energyPanel;
        // The names listed here have to cover all the lookups below: operator[] on a missing key
        // would add an empty reference and leave that label unset.
        for (const char* name :
             {"cashCount", "goldCount", "energyCount", "goldRate", "cashRate", "GunName", "gunType",
              "damageRate", "burstRate", "bulletsRate", "rangeRate"})
            labels_[name] = MakeLabel(name, upPanel);
        workshop->cashCount = labels_["cashCount"];
        workshop->goldCount = labels_["goldCount"];
        workshop->energyCount = labels_["energyCount"];
        workshop->goldRate = labels_["goldRate"];
        workshop->cashRate = labels_["cashRate"];
        workshop->GunName = labels_["GunName"];
        workshop->gunType = labels_["gunType"];
        workshop->damageRate = labels_["damageRate"];
        workshop->burstRate = labels_["burstRate"];
        workshop->bulletsRate = labels_["bulletsRate"];
        workshop->rangeRate = labels_["rangeRate"];
        // The damage page starts selected.
        workshop->damageP = Make("damageP", upPanel);
        workshop->burstP = Make("burstP", upPanel, false);
        workshop->bulletsP = Make("bulletsP", upPanel, false);
        workshop->rangeP = Make("rangeP", upPanel, false);
        workshop->left = Make("left", upPanel);
        workshop->right = Make("right", upPanel);
        // Named "goldIcon" and not after its field, because gold is also a field of the store,
        // where it is a label.
        workshop->gold = Make("goldIcon", upPanel);
        workshop->cash = Make("cashIcon", upPanel);
        // Both start active, unlike their counterparts in the store, so finding one hidden means
        // the code under test hid it.
        workshop->equip = Make("equip", upPanel);
        workshop->equiped = Make("equiped", upPanel);
        workshop->canDamage = Make("canDamage", upPanel);
        workshop->canBurst = Make("canBurst", upPanel);
        workshop->canBullets = Make("canBullets", upPanel);
        workshop->canRange = Make("canRange", upPanel);
        workshop->damageBar = MakeBar("damageBar", upPanel);
        workshop->burstBar = MakeBar("burstBar", upPanel);
        workshop->bulletsBar = MakeBar("bulletsBar", upPanel);
        workshop->rangeBar = MakeBar("rangeBar", upPanel);
        workshop->fullyUpgraded = Make("fullyUpgraded", upPanel, false);
        workshop->buyUpgrade = Make("buyUpgrade", upPanel);
        // The counter goes on the very object the workshop switches, so a test can tell a button
        // that stayed on from one switched off and on again within a frame, which activeSelf alone
        // would not show.
        workshop->buyUpgrade->AddComponent<SwitchOffCounter>();
        workshop->particleEffect = Make("particleEffect", upPanel, false);
    }

    // Plain pointers for lookup by name, filled by Make.
    std::map<std::string, GameObject*> objects_;
    // Used only while wiring the workshop; Text goes through objects_ instead.
    std::map<std::string, engine::Ref<engine::Label>> labels_;
};

}  // namespace menu_test
