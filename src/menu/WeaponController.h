#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "data/ShopTable.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class AudioClip;
class Label;
}  // namespace engine

namespace menu {

// The weapon store: three pages (assault rifles, sniper rifles, packages) where the player buys
// the locked weapons and the two packages, puts an owned weapon into its slot and jumps to the
// workshop for a weapon. Everything it decides goes straight into the progress store, which the
// mission scene reads its loadout and levels from.
//
// Equipping keeps a slot swap made in the hub: a rifle goes into whichever slot holds a rifle now,
// judged by the slot the class normally lives in (see EquipRifle). Buying never equips.
class WeaponController : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    static constexpr int kClassSize = 5;

    WeaponController();

    // The catalogue: prices, package contents.
    const data::ShopTable* shop = nullptr;

    // --- the scene's references ---
    // The hub, told to refresh its currency counts (`SetCashGoldEnergy_Texts`) after a purchase.
    engine::Ref<engine::Component> MainUi;
    ObjectRef main1, main2;
    ObjectRef weaponUpgrade;
    ObjectRef rifles, snipers, packages;
    ObjectRef RupgradePanel;
    ObjectRef weaponBuyPanel;
    ObjectRef rifles2, sniper2, packages2;
    ObjectRef cashPanel, goldPanel, energyPanel;
    // Weapons 2..5 of a class, element k - 2.
    std::array<ObjectRef, 4> rifleBuy, sniperBuy;
    std::array<ObjectRef, 4> rifleUpgrade, sniperUpgrade;
    // Weapons 1..5 of a class, element k - 1.
    std::array<ObjectRef, kClassSize> rifleEquip, sniperEquip;
    std::array<ObjectRef, kClassSize> rifleEquiped, sniperEquiped;
    std::shared_ptr<const engine::AudioClip> clickSound, bonusSound;
    ObjectRef cam;
    ObjectRef rewardedPanel;
    ObjectRef fresher, vantora;
    ObjectRef particles;
    // Flashed over the page when a weapon is bought.
    ObjectRef buyEffect;
    // Carries the hub component, told to show the new loadout (`SetCurrentWeapons`).
    ObjectRef mainS;
    engine::Ref<engine::Label> cash, gold, energy;
    int primaryNum = 0;

    // --- buttons ---
    void OnEquipRifle1() { EquipRifle(1); }
    void OnEquipRifle2() { EquipRifle(2); }
    void OnEquipRifle3() { EquipRifle(3); }
    void OnEquipRifle4() { EquipRifle(4); }
    void OnEquipRifle5() { EquipRifle(5); }
    void OnEquipSniper1() { EquipSniper(1); }
    void OnEquipSniper2() { EquipSniper(2); }
    void OnEquipSniper3() { EquipSniper(3); }
    void OnEquipSniper4() { EquipSniper(4); }
    void OnEquipSniper5() { EquipSniper(5); }
    void Rifle2Buy() { BuyWeapon(2); }
    void Rifle3Buy() { BuyWeapon(3); }
    void Rifle4Buy() { BuyWeapon(4); }
    void Rifle5Buy() { BuyWeapon(5); }
    void Sniper2Buy() { BuyWeapon(7); }
    void Sniper3Buy() { BuyWeapon(8); }
    void Sniper4Buy() { BuyWeapon(9); }
    void Sniper5Buy() { BuyWeapon(10); }
    void FresherPackage() { BuyPackage(data::ShopTable::kPackages[0]); }
    void LuxuryPackage() { BuyPackage(data::ShopTable::kPackages[1]); }
    void BigCollection();
    void OnRifle();
    void OnSniper();
    void OnPackages();
    void Rifle1Upgrade() { OpenWorkshop(1); }
    void Rifle2Upgrade() { OpenWorkshop(2); }
    void Rifle3Upgrade() { OpenWorkshop(3); }
    void Rifle4Upgrade() { OpenWorkshop(4); }
    void Rifle5Upgrade() { OpenWorkshop(5); }
    void Sniper1Upgrade() { OpenWorkshop(6); }
    void Sniper2Upgrade() { OpenWorkshop(7); }
    void Sniper3Upgrade() { OpenWorkshop(8); }
    void Sniper4Upgrade() { OpenWorkshop(9); }
    void Sniper5Upgrade() { OpenWorkshop(10); }
    void OnBackUpgrade();
    void OnBackBuy();
    void OnCashBuy();
    void OnGoldBuy();
    void OnEnergy();

    // Writes what a newly bought or granted weapon starts with: owned, levels 1, no burst for a
    // rifle (a sniper's is always 1).
    static void WriteStartingKeys(engine::World& world, int weapon);

    void Start() override;
    void Update() override;

private:
    void EquipRifle(int k);
    void EquipSniper(int k);
    void BuyWeapon(int weapon);
    void BuyPackage(std::string_view handler);
    void OpenWorkshop(int weapon);
    // Takes the price when the balance covers it; otherwise opens the top-up panel of the
    // missing currency. False when nothing was bought.
    bool Pay(data::Price price);
    void RefreshButtons();
    void SetEquipPair(int weapon);
    void WriteCounts();
    void RefreshHub();
    void PlayClick();
    void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip);
    void ShowPage(int page);
    engine::Task BigBuy();
    engine::Task HideBuyEffect();
};

}  // namespace menu
