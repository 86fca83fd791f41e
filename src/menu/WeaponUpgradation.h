#pragma once

#include <memory>
#include <set>
#include <string>

#include "data/ShopTable.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class AudioClip;
class Image;
class Label;
}  // namespace engine

namespace weapons {
class WeaponSelection;
}

namespace menu {

// The upgrade workshop: one owned weapon at a time (store `Rifle`) with its name, class, turning
// model and four stats, arrows to the owned neighbours of the same class, an equip button and
// the buy button of the selected stat's next level.
//
// Levels live only in the progress store and are read every frame, so a purchase anywhere shows
// at once. A stored level no step leads from (outside 0..4) counts as fully upgraded: it can
// never be bought past, whatever the key holds.
class WeaponUpgradation : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using LabelRef = engine::Ref<engine::Label>;
    using BarRef = engine::Ref<engine::Image>;

    WeaponUpgradation();

    // The catalogue: weapon names and upgrade prices.
    const data::ShopTable* shop = nullptr;

    // --- the scene's references ---
    engine::Ref<weapons::WeaponSelection> _WeaponSelection;
    LabelRef cashCount, goldCount, energyCount;
    LabelRef goldRate, cashRate;
    LabelRef GunName, gunType;
    LabelRef damageRate, burstRate, bulletsRate, rangeRate;
    ObjectRef cashBuy, goldBuy, energyBuy;
    ObjectRef damageP, burstP, bulletsP, rangeP;
    ObjectRef left, right;
    ObjectRef gold, cash;
    ObjectRef equip, equiped;
    ObjectRef canDamage, canBurst, canBullets, canRange;
    BarRef damageBar, burstBar, bulletsBar, rangeBar;
    ObjectRef fullyUpgraded, buyUpgrade;
    ObjectRef weaponUpPanel;
    ObjectRef weaponBuyPanel;
    ObjectRef particleEffect;
    bool bought = false;
    // Carries the hub, told to refresh its currency counts after a purchase.
    ObjectRef mainS;
    ObjectRef mission;
    std::shared_ptr<const engine::AudioClip> clickSound, bonusSound;
    ObjectRef cam;
    int gunNumber = 0;
    int primaryNum = 0;

    // Whether the weapon in `Rifle` is owned; sets `bought` when it is.
    bool isBought();

    // --- buttons ---
    void OnLeft();
    void OnRight();
    void OnEquip();
    void OnBack();
    void CashBuy();
    void GoldBuy();
    void EnergyBuy();
    void OnDamage();
    void OnBurst();
    void OnBullets();
    void OnRange();
    void OnUpgrade();

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    enum class Stat { None, Damage, Burst, Bullets, Range };

    void Arrow(int step, const ObjectRef& pressed);
    void WeaponDisplay(int weapon);
    void ShowLevels(int weapon);
    void SelectPage(Stat stat);
    void ShowPrice(data::Price price);
    void ShowFull();
    // The stored level of a stat, and whether no step leads on from it.
    int Level(int weapon, Stat stat) const;
    bool AtTop(int weapon, Stat stat);
    void WriteCounts();
    void PlayClick();
    engine::Task waitParticle();

    // Keys already reported as holding a level outside the range, so each is said once.
    std::set<std::string> reported_;
};

}  // namespace menu
