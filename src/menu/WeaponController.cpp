/*
 * Runs the weapon store: buying weapons and packages, equipping them, and moving between its pages
 * and panels. Presses go through shared methods such as BuyWeapon, EquipRifle and OpenWorkshop,
 * which write the result to the progress store and switch the affected objects at once. Update
 * then derives the buttons and counts from the store again each frame, so the store decides what
 * is shown. Weapons are numbered 1 to 5 for rifles and 6 to 10 for snipers, and the slot
 * arithmetic throughout depends on that.
 */
#include "menu/WeaponController.h"

#include <string>

#include "menu/Purchase.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace menu {

namespace {

namespace key = progress::key;

constexpr float kBigBuySeconds = 1.0f;
constexpr float kBuyEffectSeconds = 0.6f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

bool IsRifle(int weapon) {
    return weapon >= 1 && weapon <= 5;
}
bool IsSniper(int weapon) {
    return weapon >= 6 && weapon <= 10;
}

bool Owned(const progress::ProgressStore& store, int weapon) {
    return store.GetInt(key::Owned(weapon)) == 1;
}

}  // namespace

WeaponController::WeaponController() {
    Expose("OnEquipRifle1", &WeaponController::OnEquipRifle1);
    Expose("OnEquipRifle2", &WeaponController::OnEquipRifle2);
    Expose("OnEquipRifle3", &WeaponController::OnEquipRifle3);
    Expose("OnEquipRifle4", &WeaponController::OnEquipRifle4);
    Expose("OnEquipRifle5", &WeaponController::OnEquipRifle5);
    Expose("OnEquipSniper1", &WeaponController::OnEquipSniper1);
    Expose("OnEquipSniper2", &WeaponController::OnEquipSniper2);
    Expose("OnEquipSniper3", &WeaponController::OnEquipSniper3);
    Expose("OnEquipSniper4", &WeaponController::OnEquipSniper4);
    Expose("OnEquipSniper5", &WeaponController::OnEquipSniper5);
    Expose("Rifle2Buy", &WeaponController::Rifle2Buy);
    Expose("Rifle3Buy", &WeaponController::Rifle3Buy);
    Expose("Rifle4Buy", &WeaponController::Rifle4Buy);
    Expose("Rifle5Buy", &WeaponController::Rifle5Buy);
    Expose("Sniper2Buy", &WeaponController::Sniper2Buy);
    Expose("Sniper3Buy", &WeaponController::Sniper3Buy);
    Expose("Sniper4Buy", &WeaponController::Sniper4Buy);
    Expose("Sniper5Buy", &WeaponController::Sniper5Buy);
    Expose("FresherPackage", &WeaponController::FresherPackage);
    Expose("LuxuryPackage", &WeaponController::LuxuryPackage);
    Expose("BigCollection", &WeaponController::BigCollection);
    Expose("OnRifle", &WeaponController::OnRifle);
    Expose("OnSniper", &WeaponController::OnSniper);
    Expose("OnPackages", &WeaponController::OnPackages);
    Expose("Rifle1Upgrade", &WeaponController::Rifle1Upgrade);
    Expose("Rifle2Upgrade", &WeaponController::Rifle2Upgrade);
    Expose("Rifle3Upgrade", &WeaponController::Rifle3Upgrade);
    Expose("Rifle4Upgrade", &WeaponController::Rifle4Upgrade);
    Expose("Rifle5Upgrade", &WeaponController::Rifle5Upgrade);
    Expose("Sniper1Upgrade", &WeaponController::Sniper1Upgrade);
    Expose("Sniper2Upgrade", &WeaponController::Sniper2Upgrade);
    Expose("Sniper3Upgrade", &WeaponController::Sniper3Upgrade);
    Expose("Sniper4Upgrade", &WeaponController::Sniper4Upgrade);
    Expose("Sniper5Upgrade", &WeaponController::Sniper5Upgrade);
    Expose("OnBackUpgrade", &WeaponController::OnBackUpgrade);
    Expose("OnBackBuy", &WeaponController::OnBackBuy);
    Expose("OnCashBuy", &WeaponController::OnCashBuy);
    Expose("OnGoldBuy", &WeaponController::OnGoldBuy);
    Expose("OnEnergy", &WeaponController::OnEnergy);
}

void WeaponController::Start() {
    // A camera set beforehand is kept when none is found by tag.
    if (engine::GameObject* camera = world().FindWithTag("MainCamera")) cam = camera;
    WriteCounts();
    RefreshButtons();
}

void WeaponController::Update() {
    RefreshButtons();
    WriteCounts();
}

// Marks a weapon as owned and puts its levels at 1. It overwrites whatever is stored, so callers
// must first make sure the weapon was not owned already.
void WeaponController::WriteStartingKeys(engine::World& world, int weapon) {
    progress::ProgressStore store(world);
    store.SetInt(key::Owned(weapon), 1);
    store.SetInt(key::DamageLevel(weapon), 1);
    store.SetInt(key::Burst(weapon), IsSniper(weapon) ? 1 : 0);
    store.SetInt(key::MagazineLevel(weapon), 1);
    store.SetInt(key::RangeLevel(weapon), 1);
}

// Weapons not owned keep the state the screen was built with: buy button shown, upgrade and
// equip buttons hidden.
void WeaponController::RefreshButtons() {
    progress::ProgressStore store(world());
    // The first rifle and the first sniper have no buy or upgrade entry in the arrays below, so
    // only their equip buttons are refreshed, without asking whether they are owned.
    SetEquipPair(1);
    SetEquipPair(6);
    for (int k = 2; k <= kClassSize; ++k) {
        // The buy and upgrade arrays start at the second weapon of a class: k = 2 is entry 0 and k
        // = 5 is entry 3. For snipers the same k stands for weapon 5 + k, so k = 2 is weapon 7.
        const auto slot = static_cast<std::size_t>(k - 2);
        if (Owned(store, k)) {
            SetActive(rifleBuy[slot], false);
            SetActive(rifleUpgrade[slot], true);
            SetEquipPair(k);
        }
        if (Owned(store, 5 + k)) {
            SetActive(sniperBuy[slot], false);
            SetActive(sniperUpgrade[slot], true);
            SetEquipPair(5 + k);
        }
    }
}

// Either slot counts, so a swapped loadout still shows its badges.
void WeaponController::SetEquipPair(int weapon) {
    progress::ProgressStore store(world());
    const bool equipped = store.GetInt(key::kPrimaryWeapon) == weapon ||
                          store.GetInt(key::kSecondaryWeapon) == weapon;
    // The equip arrays do include the first weapon, unlike the buy arrays: rifle 3 and sniper 8
    // both land on entry 2 of their own class.
    const auto slot = static_cast<std::size_t>(IsRifle(weapon) ? weapon - 1 : weapon - 6);
    auto& badges = IsRifle(weapon) ? rifleEquiped : sniperEquiped;
    auto& buttons = IsRifle(weapon) ? rifleEquip : sniperEquip;
    SetActive(badges[slot], equipped);
    // Badge and button are opposites, so an equipped weapon offers no equip button.
    SetActive(buttons[slot], !equipped);
}

void WeaponController::WriteCounts() {
    progress::ProgressStore store(world());
    if (cash) cash->SetText(std::to_string(store.GetInt(key::kCash)));
    if (gold) gold->SetText(std::to_string(store.GetInt(key::kGold)));
    if (energy) energy->SetText(std::to_string(store.GetInt(key::kEnergy)));
}

void WeaponController::RefreshHub() {
    if (MainUi) MainUi->CallHandler("SetCashGoldEnergy_Texts");
}

void WeaponController::PlaySound(const std::shared_ptr<const engine::AudioClip>& clip) {
    purchase::PlayThrough(cam.Get(), clip);
}

void WeaponController::PlayClick() {
    PlaySound(clickSound);
}

// Callers hand out goods only when this returns true. The cash and gold panels go along with the
// price.
bool WeaponController::Pay(data::Price price) {
    return purchase::TrySpend(world(), price, cashPanel.Get(), goldPanel.Get());
}

// Meant for the second to fifth weapon of a class; weapon 1 or 6 would make k - 2 negative and
// index outside the arrays. Nothing is switched or stored until Pay has succeeded.
void WeaponController::BuyWeapon(int weapon) {
    PlayClick();
    // The buy button of an owned weapon is hidden; bought again, it would lose its levels.
    if (!shop || Owned(progress::ProgressStore(world()), weapon)) return;
    if (!Pay(shop->WeaponPrice(weapon))) return;
    PlaySound(bonusSound);
    // Weapon 8 becomes k = 3 and slot 1, the second entry of the sniper buy and upgrade arrays.
    const int k = IsRifle(weapon) ? weapon : weapon - 5;
    const auto slot = static_cast<std::size_t>(k - 2);
    SetActive(IsRifle(weapon) ? rifleBuy[slot] : sniperBuy[slot], false);
    SetActive(IsRifle(weapon) ? rifleUpgrade[slot] : sniperUpgrade[slot], true);
    WriteStartingKeys(world(), weapon);
    // One entry further on, because the equip arrays begin with the first weapon: for weapon 8
    // this is entry 2.
    SetActive(IsRifle(weapon) ? rifleEquip[slot + 1] : sniperEquip[slot + 1], true);
    // Comes after the payment and the new keys are stored, so the hub is told about finished
    // changes.
    RefreshHub();
    if (buyEffect) {
        // The sparks fly from the card of the weapon just bought.
        const auto& bought = IsRifle(weapon) ? rifleUpgrade[slot] : sniperUpgrade[slot];
        if (bought && bought->transform().parent() != nullptr) {
            buyEffect->transform().SetParent(bought->transform().parent(), false);
            if (auto* rect = buyEffect->GetComponent<engine::RectTransform>())
                rect->Place(engine::Vec2{0.5f, 0.3f}, engine::Vec2{0.0f}, engine::Vec2{10.0f});
        }
        // Off and on again, so the effect restarts when it is still visible from an earlier
        // purchase.
        buyEffect->SetActive(false);
        buyEffect->SetActive(true);
        StartTask(HideBuyEffect());
    }
}

void WeaponController::BuyPackage(std::string_view handler) {
    PlayClick();
    // The handler's name is also the key of the package in the shop table. No shop or an unknown
    // name ends in a warning before anything is paid.
    const data::ShopPackage* package = shop ? shop->Package(handler) : nullptr;
    if (package == nullptr) {
        world().log().Warning("the store has no package " + std::string(handler));
        return;
    }
    if (!Pay(package->price)) return;
    progress::ProgressStore store(world());
    store.Add(key::kGernade, package->gernade);
    store.Add(key::kHealth, package->health);
    // A weapon already owned keeps the levels bought for it.
    for (int weapon : package->weapons) {
        // Has to be read before the next line marks the weapon as owned; afterwards it would be
        // true for every weapon and a new one would miss its starting levels.
        const bool had = Owned(store, weapon);
        store.SetInt(key::Owned(weapon), 1);
        if (!had) WriteStartingKeys(world(), weapon);
    }
    // The second name in the table selects which of the two pictures the reward panel shows; any
    // other package gets the first one.
    const bool luxury = handler == data::ShopTable::kPackages[1];
    SetActive(fresher, !luxury);
    SetActive(vantora, luxury);
    SetActive(rewardedPanel, true);
    RefreshHub();
}

void WeaponController::BigCollection() {
    // Pays nothing, as BuyPackage has already stored the contents; this only celebrates and lets
    // BigBuy close the panel a second later.
    PlaySound(bonusSound);
    SetActive(particles, true);
    StartTask(BigBuy());
}

engine::Task WeaponController::BigBuy() {
    co_await engine::WaitSeconds(kBigBuySeconds);
    SetActive(rewardedPanel, false);
    SetActive(particles, false);
}

engine::Task WeaponController::HideBuyEffect() {
    co_await engine::WaitSeconds(kBuyEffectSeconds);
    SetActive(buyEffect, false);
}

// The slot a class goes into is read from the slot it normally lives in: a rifle looks at the
// primary slot, a sniper at the secondary. After a hub swap both readings find the other class
// there and the weapon goes to the other slot, so the swap stays in force.
void WeaponController::EquipRifle(int k) {
    PlayClick();
    progress::ProgressStore store(world());
    if (!Owned(store, k)) return;
    primaryNum = store.GetInt(key::kPrimaryWeapon);
    // Only owned rifles are switched, so those still for sale keep their equip buttons hidden.
    for (int j = 1; j <= kClassSize; ++j) {
        const auto slot = static_cast<std::size_t>(j - 1);
        if (j == k) {
            SetActive(rifleEquiped[slot], true);
            SetActive(rifleEquip[slot], false);
        } else if (Owned(store, j)) {
            SetActive(rifleEquip[slot], true);
            SetActive(rifleEquiped[slot], false);
        }
    }
    // With rifle 2 in the primary slot, the new rifle replaces it there. With sniper 7 in it after
    // a swap, 7 > 5 sends the rifle to the secondary slot and the sniper stays.
    store.SetInt(primaryNum > 5 ? key::kSecondaryWeapon : key::kPrimaryWeapon, k);
    // Sent once the slot is stored, so a receiver that reads the store finds the new weapon.
    if (mainS) mainS->SendMessage("SetCurrentWeapons");
}

// Mirrors EquipRifle for k from 1 to 5, which stand for weapons 6 to 10: k = 3 is stored as 8.
void WeaponController::EquipSniper(int k) {
    PlayClick();
    progress::ProgressStore store(world());
    const int weapon = 5 + k;
    if (!Owned(store, weapon)) return;
    // Despite the field's name, this is the secondary slot here.
    primaryNum = store.GetInt(key::kSecondaryWeapon);
    for (int j = 1; j <= kClassSize; ++j) {
        const auto slot = static_cast<std::size_t>(j - 1);
        if (j == k) {
            SetActive(sniperEquiped[slot], true);
            SetActive(sniperEquip[slot], false);
        } else if (Owned(store, 5 + j)) {
            SetActive(sniperEquip[slot], true);
            SetActive(sniperEquiped[slot], false);
        }
    }
    // Sniper 7 in the secondary slot is replaced there; rifle 3 in it means the slots are swapped,
    // so the sniper goes to the primary slot and the rifle stays.
    store.SetInt(primaryNum > 5 ? key::kSecondaryWeapon : key::kPrimaryWeapon, weapon);
    if (mainS) mainS->SendMessage("SetCurrentWeapons");
}

void WeaponController::OpenWorkshop(int weapon) {
    PlayClick();
    // The choice travels to the workshop through the store, so it is written before the panel is
    // activated and whatever wakes with the panel can already read it.
    progress::ProgressStore(world()).SetInt(key::kRifle, weapon);
    SetActive(RupgradePanel, true);
    SetActive(weaponBuyPanel, false);
}

// Takes 0 for rifles, 1 for snipers and 2 for packages. Every page consists of two objects that
// are switched together, and each call sets all six, so the page shown before needs no
// remembering. Any other number would hide everything.
void WeaponController::ShowPage(int page) {
    PlayClick();
    SetActive(rifles, page == 0);
    SetActive(snipers, page == 1);
    SetActive(packages, page == 2);
    SetActive(rifles2, page == 0);
    SetActive(sniper2, page == 1);
    SetActive(packages2, page == 2);
}

void WeaponController::OnRifle() {
    ShowPage(0);
}
void WeaponController::OnSniper() {
    ShowPage(1);
}
void WeaponController::OnPackages() {
    ShowPage(2);
}

void WeaponController::OnBackUpgrade() {
    PlayClick();
    SetActive(weaponBuyPanel, true);
    SetActive(weaponUpgrade, false);
}

void WeaponController::OnBackBuy() {
    PlayClick();
    SetActive(weaponBuyPanel, false);
    SetActive(main1, true);
    SetActive(main2, true);
    // The object shown again here is also the one the equip methods send SetCurrentWeapons to.
    SetActive(mainS, true);
}

void WeaponController::OnCashBuy() {
    PlayClick();
    SetActive(cashPanel, true);
}

void WeaponController::OnGoldBuy() {
    PlayClick();
    SetActive(goldPanel, true);
}

void WeaponController::OnEnergy() {
    PlayClick();
    SetActive(energyPanel, true);
}

}  // namespace menu
