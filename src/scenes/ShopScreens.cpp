/*
 * Builds the weapon store and the upgrade workshop from their screen files and connects both to
 * the menu's hub and briefing. Control enters at InstallShop, which builds the two widget trees,
 * puts a controller on each root, hands the controllers their widgets by name, writes names and
 * prices from the catalogue, stands up the 3D models and last binds the buttons' handlers. The two
 * BuiltScreen values are shared by all these steps: a widget that is not found becomes an entry in
 * their problem lists, which go to the menu context at the end. Weapons are numbered 1 to 10
 * throughout, rifles 1 to 5 and sniper rifles 6 to 10.
 */
#include "scenes/ShopScreens.h"

#include <array>
#include <cmath>
#include <string>

#include "data/ShopTable.h"
#include "data/WeaponTable.h"
#include "menu/MainMenuUI.h"
#include "menu/MissionController.h"
#include "menu/PrizeBurst.h"
#include "menu/WeaponController.h"
#include "menu/WeaponShowcase.h"
#include "menu/WeaponUpgradation.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/RectTransform.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuPanels.h"
#include "scenes/WeaponStands.h"
#include "weapons/WeaponSelection.h"

namespace scenes {

namespace {

using engine::GameObject;

// Raises ASCII letters only; every other byte passes through unchanged, so multi-byte UTF-8
// characters in a name stay intact.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Works from the right end, so an inserted space never shifts a position still to be visited:
// 1234567 has seven digits, gets a space at 4 and then at 1, and reads 1 234 567. Amounts below
// 1000 never enter the loop.
std::string Amount(int amount) {
    std::string digits = std::to_string(amount);
    // Thousands apart, as prices read on a phone: 1 500.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), " ");
    return digits;
}

engine::Icon IconOf(data::Currency currency) {
    return currency == data::Currency::Gold ? engine::Icon::Gold : engine::Icon::Cash;
}

// A buy button shows what it costs: the currency's icon and the amount, or that it is not
// for sale when the catalogue had no valid price.
void ShowPrice(BuiltScreen& screen, std::string_view button, data::Price price) {
    // A button the file lacks is already noted as a problem by the lookup, so the rest of the
    // catalogue can still be written.
    GameObject* object = screen.Object(button);
    if (object == nullptr) return;
    engine::Label* caption = object->GetComponentInChildren<engine::Label>(true);
    if (caption != nullptr) caption->SetText(price.forSale() ? Amount(price.amount) : "N/A");
    // Only images already showing a currency are switched, so any other picture on the button
    // keeps its icon.
    for (engine::Image* image : object->GetComponentsInChildren<engine::Image>(true))
        if (image->icon == engine::Icon::Cash || image->icon == engine::Icon::Gold)
            image->icon = IconOf(price.currency);
}

// Get records a widget that is absent or has no label, so a bad name costs one text and a problem
// entry, not a crash.
void SetText(BuiltScreen& screen, std::string_view name, std::string text) {
    if (engine::Label* label = screen.Get<engine::Label>(name)) label->SetText(std::move(text));
}

// Level-one figures of a weapon, the way a card sums it up.
std::string CardStats(const data::WeaponTable& weapons, int weapon) {
    // An unknown weapon, or one without a level-one damage figure, gives an empty string, which
    // leaves its card's figures blank.
    const data::WeaponSpec* spec = weapons.ForNumber(weapon);
    if (spec == nullptr || !spec->tuning.upgrades.DamageAt(1)) return {};
    const data::WeaponStats& stats = spec->tuning.upgrades;
    return "DAMAGE " + std::to_string(*stats.DamageAt(1)) + "\nRANGE " +
           std::to_string(static_cast<int>(std::lround(*stats.RangeAt(1)))) + " m\nMAGAZINE " +
           std::to_string(*stats.MagazineAt(1));
}

// Joins the names with a plus sign between them and none at the ends; a package without weapons
// gives an empty string.
std::string PackageText(const data::ShopTable& shop, const data::ShopPackage& package) {
    std::string weapons;
    for (int weapon : package.weapons)
        weapons += (weapons.empty() ? "" : "  +  ") + Upper(shop.Name(weapon));
    return weapons;
}

void WriteCatalogue(BuiltScreen& store, const data::ShopTable& shop,
                    const data::WeaponTable& weapons) {
    // One pass fills a rifle card and the sniper card beside it: k = 3 writes weapon 3 to
    // rifleName3 and weapon 8 to sniperName3.
    for (int k = 1; k <= 5; ++k) {
        const std::string n = std::to_string(k);
        SetText(store, "rifleName" + n, Upper(shop.Name(k)));
        SetText(store, "sniperName" + n, Upper(shop.Name(5 + k)));
        SetText(store, "rifleStats" + n, CardStats(weapons, k));
        SetText(store, "sniperStats" + n, CardStats(weapons, 5 + k));
        // The first weapon of each row gets no price, in step with WireStore, which looks for buy
        // buttons from number 2 on.
        if (k == 1) continue;
        ShowPrice(store, "rifleBuy" + n, shop.WeaponPrice(k));
        ShowPrice(store, "sniperBuy" + n, shop.WeaponPrice(5 + k));
    }
    // Pairs the name prefix of a card's widgets with the key its package is looked up by in the
    // catalogue.
    const std::pair<const char*, std::string_view> cards[] = {
        {"fresherCard", data::ShopTable::kPackages[0]},
        {"luxuryCard", data::ShopTable::kPackages[1]}};
    for (const auto& [card, handler] : cards) {
        const data::ShopPackage* package = shop.Package(handler);
        // Without a package in the catalogue the card and its reward text keep what the screen
        // file gave them.
        if (package == nullptr) continue;
        const std::string name = card;
        SetText(store, name + "Grenades", "+" + std::to_string(package->gernade));
        SetText(store, name + "Health", "+" + std::to_string(package->health));
        SetText(store, name + "Weapons", PackageText(shop, *package));
        ShowPrice(store, name + "Buy", package->price);
        // The same contents once more as a single text, for the label shown as the reward rather
        // than on the card.
        const std::string reward = "+" + std::to_string(package->gernade) + " GRENADES   +" +
                                   std::to_string(package->health) + " HEALTH KITS\n" +
                                   PackageText(shop, *package);
        SetText(store, handler == data::ShopTable::kPackages[0] ? "fresher" : "vantora", reward);
    }
}

// The array's length decides how many widgets are looked up, and slot i gets number first + i.
// With first = 2, slot 0 holds rifleBuy2; with first = 1, slot 0 holds rifleEquip1, so the same
// weapon sits one slot apart in the two kinds of array.
template <std::size_t N>
void Fill(std::array<engine::Ref<GameObject>, N>& refs, BuiltScreen& screen,
          std::string_view prefix, int first) {
    for (std::size_t i = 0; i < N; ++i)
        refs[i] = screen.Object(std::string(prefix) + std::to_string(first + static_cast<int>(i)));
}

void WireStore(menu::WeaponController& store, BuiltScreen& screen, MenuContext& ctx,
               GameObject* workshopRoot) {
    store.MainUi = &ctx.hub;
    store.mainS = &ctx.hub.gameObject();
    // These two belong to the hub's screen, so a failed lookup is recorded there and not among the
    // store's problems.
    store.main1 = ctx.hubScreen.Object("MainPanel1");
    store.main2 = ctx.hubScreen.Object("MainPanel2");
    store.weaponUpgrade = workshopRoot;
    // Both fields point at the one workshop root.
    store.RupgradePanel = workshopRoot;
    store.weaponBuyPanel = &store.gameObject();
    store.rifles = screen.Object("rifles");
    store.snipers = screen.Object("snipers");
    store.packages = screen.Object("packages");
    store.rifles2 = screen.Object("rifles2");
    store.sniper2 = screen.Object("sniper2");
    store.packages2 = screen.Object("packages2");
    Fill(store.rifleBuy, screen, "rifleBuy", 2);
    Fill(store.sniperBuy, screen, "sniperBuy", 2);
    Fill(store.rifleUpgrade, screen, "rifleUpgrade", 2);
    Fill(store.sniperUpgrade, screen, "sniperUpgrade", 2);
    Fill(store.rifleEquip, screen, "rifleEquip", 1);
    Fill(store.sniperEquip, screen, "sniperEquip", 1);
    Fill(store.rifleEquiped, screen, "rifleEquiped", 1);
    Fill(store.sniperEquiped, screen, "sniperEquiped", 1);
    store.clickSound = engine::GeneratedSounds::ButtonClick();
    store.bonusSound = engine::GeneratedSounds::RewardChime();
    store.rewardedPanel = screen.Object("rewardedPanel");
    store.fresher = screen.Object("fresher");
    store.vantora = screen.Object("vantora");
    store.particles = screen.Object("particles");
    store.buyEffect = screen.Object("buyEffect");
    store.cash = screen.Get<engine::Label>("cash");
    store.gold = screen.Get<engine::Label>("gold");
    store.energy = screen.Get<engine::Label>("energy");
}

void WireWorkshop(menu::WeaponUpgradation& workshop, BuiltScreen& screen, MenuContext& ctx,
                  GameObject* storeRoot) {
    workshop.weaponUpPanel = &workshop.gameObject();
    workshop.weaponBuyPanel = storeRoot;
    workshop.mainS = &ctx.hub.gameObject();
    workshop.mission = ctx.briefingScreen.Object("missionPanel");
    workshop.clickSound = engine::GeneratedSounds::ButtonClick();
    workshop.bonusSound = engine::GeneratedSounds::RewardChime();
    // The camera is looked up once, here, so it has to be in the world before the shop is
    // installed.
    workshop.cam = ctx.world.FindWithTag("MainCamera");
    // Each table pairs a field's address with its widget's name. A braced list in a range-for
    // needs entries of one type, hence separate loops for labels, objects and images; a new field
    // goes into the table of its own type.
    for (auto [ref, name] :
         {std::pair{&workshop.cashCount, "cashCount"}, std::pair{&workshop.goldCount, "goldCount"},
          std::pair{&workshop.energyCount, "energyCount"},
          std::pair{&workshop.goldRate, "goldRate"}, std::pair{&workshop.cashRate, "cashRate"},
          std::pair{&workshop.GunName, "GunName"}, std::pair{&workshop.gunType, "gunType"},
          std::pair{&workshop.damageRate, "damageRate"},
          std::pair{&workshop.burstRate, "burstRate"},
          std::pair{&workshop.bulletsRate, "bulletsRate"},
          std::pair{&workshop.rangeRate, "rangeRate"}})
        *ref = screen.Get<engine::Label>(name);
    for (auto [ref, name] :
         {std::pair{&workshop.damageP, "damageP"}, std::pair{&workshop.burstP, "burstP"},
          std::pair{&workshop.bulletsP, "bulletsP"}, std::pair{&workshop.rangeP, "rangeP"},
          std::pair{&workshop.left, "left"}, std::pair{&workshop.right, "right"},
          std::pair{&workshop.gold, "gold"}, std::pair{&workshop.cash, "cash"},
          std::pair{&workshop.equip, "equip"}, std::pair{&workshop.equiped, "equiped"},
          std::pair{&workshop.canDamage, "canDamage"}, std::pair{&workshop.canBurst, "canBurst"},
          std::pair{&workshop.canBullets, "canBullets"}, std::pair{&workshop.canRange, "canRange"},
          std::pair{&workshop.fullyUpgraded, "fullyUpgraded"},
          std::pair{&workshop.buyUpgrade, "buyUpgrade"},
          std::pair{&workshop.particleEffect, "particleEffect"}})
        *ref = screen.Object(name);
    for (auto [ref, name] :
         {std::pair{&workshop.damageBar, "damageBar"}, std::pair{&workshop.burstBar, "burstBar"},
          std::pair{&workshop.bulletsBar, "bulletsBar"}, std::pair{&workshop.rangeBar, "rangeBar"}})
        *ref = screen.Get<engine::Image>(name);
}

// One model behind every card's window in the store, and the workshop's ten behind its own,
// switched by the workshop's model display.
void StandModels(MenuContext& ctx, BuiltScreen& store, BuiltScreen& workshop,
                 menu::WeaponUpgradation& upgrades) {
    // Common parent of all eleven stands, ten for the store's cards and one for the workshop.
    GameObject* stage = ctx.world.CreateObject("StoreStage");
    for (int weapon = 1; weapon <= 10; ++weapon) {
        // Turns the weapon's number into its place in the row: weapon 7 gives k = 2 and so
        // sniperWindow2.
        const int k = weapon <= 5 ? weapon : weapon - 5;
        const std::string window =
            std::string(weapon <= 5 ? "rifleWindow" : "sniperWindow") + std::to_string(k);
        // Filled by BuildWeaponStand, with the model of weapon n at index n - 1.
        std::array<engine::Ref<GameObject>, 10> models;
        GameObject* stand = BuildWeaponStand(ctx.world, ctx.data.content.weapons(), stage,
                                             "storeStand" + std::to_string(weapon), models);
        // A card always shows its own weapon.
        if (GameObject* model = models[static_cast<std::size_t>(weapon - 1)].Get())
            model->SetActive(true);
        stand->SetActive(false);
        // Ties the stand to the card's window on the canvas. The entry is added even when the
        // window was not found, with a null window.
        ctx.showcase.stands.push_back(
            {store.Get<engine::RectTransform>(window), stand, nullptr, true});
    }
    std::array<engine::Ref<GameObject>, 10> models;
    GameObject* stand =
        BuildWeaponStand(ctx.world, ctx.data.content.weapons(), stage, "workshopStand", models);
    stand->SetActive(false);
    GameObject* holder = &stand->transform().Find("models")->gameObject();
    auto* selection = holder->AddComponent<weapons::WeaponSelection>();
    // Keeps the stand's order, so index 0 is weapon 1; the workshop's selection depends on that
    // order.
    for (const engine::Ref<GameObject>& model : models)
        selection->weapons.push_back(model);
    upgrades._WeaponSelection = selection;
    ctx.showcase.stands.push_back(
        {workshop.Get<engine::RectTransform>("modelWindow"), stand, nullptr, true});
}

}  // namespace

void InstallShop(MenuContext& ctx) {
    // Both screens are locals, so every reference needed later has to be copied out of them before
    // this function returns.
    BuiltScreen store = ctx.builder.Build(ctx.data.screens.Get("store"), ctx.canvas);
    BuiltScreen workshop = ctx.builder.Build(ctx.data.screens.Get("workshop"), ctx.canvas);
    GameObject* storeRoot = store.Object("weaponBuyPanel");
    GameObject* workshopRoot = workshop.Object("weaponUpPanel");
    // A bare object stands in for an absent root, so the controllers and the binding below have
    // something to sit on; the failed lookup stays in the problem list.
    if (storeRoot == nullptr) storeRoot = ctx.world.CreateObject("weaponBuyPanel");
    if (workshopRoot == nullptr) workshopRoot = ctx.world.CreateObject("weaponUpPanel");

    // The controllers must be on the roots before Bind runs, since the roots are the default
    // targets its handlers are checked against.
    auto* shop = storeRoot->AddComponent<menu::WeaponController>();
    auto* upgrades = workshopRoot->AddComponent<menu::WeaponUpgradation>();
    // The catalogue outlives every load of the menu: the scenes share their data.
    shop->shop = &ctx.data.content.shop();
    upgrades->shop = &ctx.data.content.shop();
    WireStore(*shop, store, ctx, workshopRoot);
    WireWorkshop(*upgrades, workshop, ctx, storeRoot);
    WriteCatalogue(store, ctx.data.content.shop(), ctx.data.content.weapons());
    for (const char* name : {"buyEffect", "particles"})
        if (GameObject* burst = store.Object(name)) burst->AddComponent<menu::PrizeBurst>();
    if (GameObject* burst = workshop.Object("particleEffect"))
        burst->AddComponent<menu::PrizeBurst>();
    StandModels(ctx, store, workshop, *upgrades);

    menu::MainMenuUI& hub = ctx.hub;
    // The hub gets the same objects as the store's controller, so both switch the very same
    // panels.
    hub.shopPanel = storeRoot;
    hub.RupgradePanel = workshopRoot;
    hub.riflePanel = store.Object("rifles");
    hub.sniperPanel = store.Object("snipers");
    hub.vantoraPanel = store.Object("packages");
    hub.asaultP = store.Object("rifles2");
    hub.sniperP = store.Object("sniper2");
    hub.vantoraP = store.Object("packages2");
    ctx.briefing.weaponUpgradation = workshopRoot;

    // The top-up panels are built after the panels, so they draw over the store and workshop.
    ctx.afterWiring.push_back([shop, upgrades, &hub] {
        // The hub's fields are read when the callback runs, not now. The captured hub is a
        // reference to ctx.hub, so it stays valid after this function returns as long as ctx.hub
        // itself lives.
        shop->cashPanel = upgrades->cashBuy = hub.buyCash;
        shop->goldPanel = upgrades->goldBuy = hub.buyGold;
        shop->energyPanel = upgrades->energyBuy = hub.energyPanel;
    });

    // Handlers go to the screen's own root unless the widget names "hub" as its target.
    ctx.builder.Bind(store, {storeRoot, {{"hub", &hub.gameObject()}}});
    ctx.builder.Bind(workshop, {workshopRoot, {{"hub", &hub.gameObject()}}});
    // Both screens start hidden, and are switched off only after wiring and binding are finished.
    storeRoot->SetActive(false);
    workshopRoot->SetActive(false);
    // Copied last because lookups, model windows and binding all add to these lists; this is also
    // why the result of Bind need not be looked at.
    for (BuiltScreen* screen : {&store, &workshop})
        for (const std::string& problem : screen->problems)
            ctx.problems.push_back(problem);
}

}  // namespace scenes
