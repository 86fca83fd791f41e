/*
 * Runs the workshop page, where the player steps through owned weapons, raises their stats and
 * equips them. The weapon on show is a number in the progress store, so button handlers write to
 * the store and the page is drawn from it, with no copy of the levels kept here. Every frame
 * Update turns the four upgrade markers on and, for an owned weapon, WeaponDisplay turns off those
 * with nothing left to buy. Which stat is being bought is not stored either: it is read from
 * whichever stat page is active, and SelectPage keeps that to one. A purchase goes through
 * OnUpgrade, which pays first and raises the level after.
 */
#include "menu/WeaponUpgradation.h"

#include <algorithm>
#include <string>

#include "menu/Purchase.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "weapons/WeaponSelection.h"

namespace menu {

namespace {

namespace key = progress::key;

constexpr float kParticleSeconds = 0.28f;
// The bars in ShowLevels fill by 0.2 a level and their texts end in "/5", so both have to change
// together with this number.
constexpr int kTopLevel = 5;
// Steps lead from levels 0..4; level 0 is a key that was never seeded.
constexpr int kLastStepFrom = 4;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// An unset reference counts as inactive, so a page missing from the scene is never taken as the
// selected one.
bool Active(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void SetShown(const engine::Ref<engine::Label>& label, bool shown) {
    if (label) label->gameObject().SetActive(shown);
}

void SetFill(const engine::Ref<engine::Image>& bar, float fill) {
    if (bar) bar->SetFillAmount(fill);
}

bool IsWeapon(int weapon) {
    return weapon >= 1 && weapon <= 10;
}
// False for 0 or 11 as well as for a sniper, so callers that may hold a bad number check IsWeapon
// first.
bool IsRifle(int weapon) {
    return weapon >= 1 && weapon <= 5;
}
// Numbers run on from one class to the next: 5 and 6 are neighbours but a rifle and a sniper, so
// this gives false for them. It also gives false for 0 and 11, which ends the arrows at both ends
// of the range.
bool SameClass(int a, int b) {
    return IsWeapon(a) && IsWeapon(b) && IsRifle(a) == IsRifle(b);
}

std::string_view ClassLabel(int weapon) {
    return IsRifle(weapon) ? "Assualt" : "Sniper";
}

}  // namespace

WeaponUpgradation::WeaponUpgradation() {
    Expose("OnLeft", &WeaponUpgradation::OnLeft);
    Expose("OnRight", &WeaponUpgradation::OnRight);
    Expose("OnEquip", &WeaponUpgradation::OnEquip);
    Expose("OnBack", &WeaponUpgradation::OnBack);
    Expose("CashBuy", &WeaponUpgradation::CashBuy);
    Expose("GoldBuy", &WeaponUpgradation::GoldBuy);
    Expose("EnergyBuy", &WeaponUpgradation::EnergyBuy);
    Expose("OnDamage", &WeaponUpgradation::OnDamage);
    Expose("OnBurst", &WeaponUpgradation::OnBurst);
    Expose("OnBullets", &WeaponUpgradation::OnBullets);
    Expose("OnRange", &WeaponUpgradation::OnRange);
    Expose("OnUpgrade", &WeaponUpgradation::OnUpgrade);
}

// The flag is only ever raised here, never lowered, so a caller that gets true must clear it
// before the next call. Left set, it would make the next weapon count as owned whatever its key
// says.
bool WeaponUpgradation::isBought() {
    const int weapon = progress::ProgressStore(world()).GetInt(key::kRifle);
    if (IsWeapon(weapon) && progress::ProgressStore(world()).GetInt(key::Owned(weapon)) == 1)
        bought = true;
    return bought;
}

void WeaponUpgradation::OnEnable() {
    if (_WeaponSelection) _WeaponSelection->SetCurrentWeaponActive();
}

void WeaponUpgradation::Start() {
    bought = false;
    SetActive(buyUpgrade, true);
    SetActive(fullyUpgraded, false);
    SetActive(right, true);
    progress::ProgressStore store(world());
    // All five snipers get their burst key set to 1, owned or not, each time the page starts. The
    // page itself does not read that key for a sniper: AtTop and ShowLevels both treat its burst
    // as fixed.
    for (int weapon = 6; weapon <= 10; ++weapon)
        store.SetInt(key::Burst(weapon), 1);
    WriteCounts();
    if (isBought()) {
        bought = false;
        WeaponDisplay(store.GetInt(key::kRifle));
    }
}

void WeaponUpgradation::Update() {
    WriteCounts();
    // The markers are turned on before WeaponDisplay, which only turns them off. In the other
    // order a finished stat would show its marker again, and without this step a marker hidden for
    // one weapon would stay hidden for the next.
    SetActive(canDamage, true);
    SetActive(canBurst, true);
    SetActive(canBullets, true);
    SetActive(canRange, true);
    if (isBought()) {
        bought = false;
        WeaponDisplay(progress::ProgressStore(world()).GetInt(key::kRifle));
    }
}

void WeaponUpgradation::WriteCounts() {
    progress::ProgressStore store(world());
    SetText(cashCount, std::to_string(store.GetInt(key::kCash)));
    SetText(goldCount, std::to_string(store.GetInt(key::kGold)));
    SetText(energyCount, std::to_string(store.GetInt(key::kEnergy)));
}

void WeaponUpgradation::PlayClick() {
    purchase::PlayThrough(cam.Get(), clickSound);
}

int WeaponUpgradation::Level(int weapon, Stat stat) const {
    progress::ProgressStore store(world());
    switch (stat) {
        case Stat::Damage:
            return store.GetInt(key::DamageLevel(weapon));
        case Stat::Burst:
            return store.GetInt(key::Burst(weapon));
        case Stat::Bullets:
            return store.GetInt(key::MagazineLevel(weapon));
        case Stat::Range:
            return store.GetInt(key::RangeLevel(weapon));
        case Stat::None:
            break;
    }
    return 0;
}

// Tells whether a stat has no step left to buy. A sniper's burst is always at the top, while a
// rifle's has the single step from 0 to 1. For the other stats level 4 still gives false, as the
// step to 5 is open, and 5 gives true. A level outside the range also gives true, so no price is
// ever looked up for it.
bool WeaponUpgradation::AtTop(int weapon, Stat stat) {
    if (stat == Stat::Burst && !IsRifle(weapon)) return true;
    const int level = Level(weapon, stat);
    const int top = stat == Stat::Burst ? 1 : kTopLevel;
    if (level < 0 || level > top) {
        std::string name = stat == Stat::Damage    ? key::DamageLevel(weapon)
                           : stat == Stat::Burst   ? key::Burst(weapon)
                           : stat == Stat::Bullets ? key::MagazineLevel(weapon)
                                                   : key::RangeLevel(weapon);
        // The set lets each key through once. WeaponDisplay gets here every frame, so without it
        // one bad level would fill the log.
        if (reported_.insert(name).second)
            world().log().Warning("stored level " + name + " = " + std::to_string(level) +
                                  " is outside 0.." + std::to_string(top) +
                                  "; the workshop counts it as fully upgraded");
    }
    if (stat == Stat::Burst) return level != 0;
    return level < 0 || level > kLastStepFrom;
}

// A level the key cannot mean is drawn at the nearest end of the bar, the key itself kept.
void WeaponUpgradation::ShowLevels(int weapon) {
    // A stored level of 3 fills the bar to 0.6 and reads "3/5"; a stored 7 is drawn as 5 and a
    // stored -2 as 0.
    auto shown = [&](Stat stat) { return std::clamp(Level(weapon, stat), 0, kTopLevel); };
    const int burst = IsRifle(weapon) ? std::clamp(Level(weapon, Stat::Burst), 0, 1) : 1;
    SetFill(damageBar, static_cast<float>(shown(Stat::Damage)) * 0.2f);
    SetFill(bulletsBar, static_cast<float>(shown(Stat::Bullets)) * 0.2f);
    SetFill(rangeBar, static_cast<float>(shown(Stat::Range)) * 0.2f);
    SetFill(burstBar, static_cast<float>(burst));
    SetText(damageRate, std::to_string(shown(Stat::Damage)) + "/5");
    SetText(bulletsRate, std::to_string(shown(Stat::Bullets)) + "/5");
    SetText(rangeRate, std::to_string(shown(Stat::Range)) + "/5");
    SetText(burstRate, std::to_string(burst) + "/1");
}

// Expects the number that is also in the store as the current weapon, because SelectPage reads it
// from there and not from this argument.
void WeaponUpgradation::WeaponDisplay(int weapon) {
    progress::ProgressStore store(world());
    SetText(GunName, shop ? std::string(shop->Name(weapon)) : std::string());
    SetText(gunType, std::string(ClassLabel(weapon)));

    // Only the number right next to the current one is looked at. With weapons 1 and 3 owned but
    // not 2, the right arrow is hidden on 1.
    auto ownedNeighbour = [&](int other) {
        return SameClass(weapon, other) && store.GetInt(key::Owned(other)) == 1;
    };
    SetActive(left, ownedNeighbour(weapon - 1));
    SetActive(right, ownedNeighbour(weapon + 1));
    if (!IsRifle(weapon)) SetActive(canBurst, false);

    // Both slots are checked, since a swap can leave a rifle in the secondary slot and a sniper in
    // the primary.
    const bool isEquipped = store.GetInt(key::kPrimaryWeapon) == weapon ||
                            store.GetInt(key::kSecondaryWeapon) == weapon;
    SetActive(equiped, isEquipped);
    SetActive(equip, !isEquipped);

    const std::pair<Stat, const ObjectRef*> markers[] = {{Stat::Damage, &canDamage},
                                                         {Stat::Burst, &canBurst},
                                                         {Stat::Bullets, &canBullets},
                                                         {Stat::Range, &canRange}};
    bool someAtTop = false;
    for (const auto& [stat, marker] : markers)
        if (AtTop(weapon, stat)) {
            someAtTop = true;
            SetActive(*marker, false);
        }
    ShowLevels(weapon);

    // The selected page decides the price shown, so the buy button and the sign end up
    // following that stat alone. The button is set once a frame, to where it ends up: hidden
    // and shown again within a frame, it would drop a press the player is making.
    if (Active(burstP))
        SelectPage(Stat::Burst);
    else if (Active(damageP))
        SelectPage(Stat::Damage);
    else if (Active(bulletsP))
        SelectPage(Stat::Bullets);
    else if (Active(rangeP))
        SelectPage(Stat::Range);
    else if (someAtTop)
        ShowFull();
}

void WeaponUpgradation::ShowFull() {
    SetActive(buyUpgrade, false);
    SetActive(fullyUpgraded, true);
}

// Exactly one currency's sign and label are shown for cash or gold; a price in anything else hides
// both pairs and leaves their texts as they were.
void WeaponUpgradation::ShowPrice(data::Price price) {
    const bool inCash = price.currency == data::Currency::Cash;
    const bool inGold = price.currency == data::Currency::Gold;
    SetActive(cash, inCash);
    SetShown(cashRate, inCash);
    SetActive(gold, inGold);
    SetShown(goldRate, inGold);
    if (inCash) SetText(cashRate, std::to_string(price.amount));
    if (inGold) SetText(goldRate, std::to_string(price.amount));
}

// Switches the pages first, so the chosen tab opens even when the stored weapon number is not
// valid. After that it ends in one of three states: the full sign, the buy button without a known
// price, or the price of the next step.
void WeaponUpgradation::SelectPage(Stat stat) {
    SetActive(damageP, stat == Stat::Damage);
    SetActive(burstP, stat == Stat::Burst);
    SetActive(bulletsP, stat == Stat::Bullets);
    SetActive(rangeP, stat == Stat::Range);
    const int weapon = progress::ProgressStore(world()).GetInt(key::kRifle);
    if (IsWeapon(weapon) && AtTop(weapon, stat)) {
        ShowFull();
        return;
    }
    SetActive(fullyUpgraded, false);
    if (!IsWeapon(weapon) || !shop) {
        SetActive(buyUpgrade, true);
        return;
    }
    // AtTop has already returned false here, so the level passed to the catalogue is between 0 and
    // 4. It is the level the step starts from, not the one it leads to.
    const data::Price price = stat == Stat::Burst ? shop->BurstPrice(weapon)
                                                  : shop->UpgradePrice(weapon, Level(weapon, stat));
    // A step the catalogue has no valid price for cannot be bought.
    SetActive(buyUpgrade, price.forSale());
    ShowPrice(price);
}

void WeaponUpgradation::OnDamage() {
    PlayClick();
    SelectPage(Stat::Damage);
}

void WeaponUpgradation::OnBurst() {
    PlayClick();
    SelectPage(Stat::Burst);
}

void WeaponUpgradation::OnBullets() {
    PlayClick();
    SelectPage(Stat::Bullets);
}

void WeaponUpgradation::OnRange() {
    PlayClick();
    SelectPage(Stat::Range);
}

void WeaponUpgradation::OnUpgrade() {
    PlayClick();
    progress::ProgressStore store(world());
    const int weapon = store.GetInt(key::kRifle);
    Stat stat = Stat::None;
    if (Active(damageP))
        stat = Stat::Damage;
    else if (Active(burstP))
        stat = Stat::Burst;
    else if (Active(bulletsP))
        stat = Stat::Bullets;
    else if (Active(rangeP))
        stat = Stat::Range;

    // A weapon not owned is never on show; its levels are not for sale either, since buying
    // it later would set them back to 1.
    const bool owned = IsWeapon(weapon) && store.GetInt(key::Owned(weapon)) == 1;
    if (stat != Stat::None && owned && shop) {
        if (AtTop(weapon, stat)) {
            ShowFull();
        } else {
            const int level = Level(weapon, stat);
            const data::Price price =
                stat == Stat::Burst ? shop->BurstPrice(weapon) : shop->UpgradePrice(weapon, level);
            // The level is written only once the payment has gone through. From level 2 a paid
            // step stores 3; a refused one leaves the key alone, and the redraw below shows the
            // same price again.
            if (purchase::TrySpend(world(), price, cashBuy.Get(), goldBuy.Get())) {
                const std::string levelKey = stat == Stat::Damage    ? key::DamageLevel(weapon)
                                             : stat == Stat::Burst   ? key::Burst(weapon)
                                             : stat == Stat::Bullets ? key::MagazineLevel(weapon)
                                                                     : key::RangeLevel(weapon);
                store.SetInt(levelKey, stat == Stat::Burst ? 1 : level + 1);
                purchase::PlayThrough(cam.Get(), bonusSound);
                if (particleEffect) {
                    particleEffect->SetActive(true);
                    StartTask(waitParticle());
                }
            }
        }
    }
    // Redrawn whether or not anything was bought. After the step from 4 to 5, SelectPage finds the
    // stat at the top and swaps the buy button for the full sign at once.
    if (IsWeapon(weapon)) ShowLevels(weapon);
    if (stat != Stat::None) SelectPage(stat);
    if (mainS) mainS->SendMessage("SetCashGoldEnergy_Texts");
}

engine::Task WeaponUpgradation::waitParticle() {
    co_await engine::WaitSeconds(kParticleSeconds);
    SetActive(particleEffect, false);
}

// Moves the stored number by one and keeps it even when the weapon reached is not owned; in that
// case the pressed arrow is hidden and the name, bars and prices are not redrawn.
void WeaponUpgradation::Arrow(int step, const ObjectRef& pressed) {
    PlayClick();
    SetActive(buyUpgrade, true);
    SetActive(fullyUpgraded, false);
    progress::ProgressStore store(world());
    gunNumber = store.GetInt(key::kRifle) + step;
    store.SetInt(key::kRifle, gunNumber);
    if (isBought()) {
        bought = false;
        WeaponDisplay(gunNumber);
    } else {
        SetActive(pressed, false);
    }
    // The model follows the arrows too, so the workshop never names one weapon and shows another.
    if (_WeaponSelection) _WeaponSelection->SetCurrentWeaponActive();
}

void WeaponUpgradation::OnLeft() {
    Arrow(-1, left);
}
void WeaponUpgradation::OnRight() {
    Arrow(+1, right);
}

// Unlike the store, the workshop puts a weapon into its class's usual slot whatever the slots
// hold after a swap in the hub.
void WeaponUpgradation::OnEquip() {
    PlayClick();
    progress::ProgressStore store(world());
    primaryNum = store.GetInt(key::kPrimaryWeapon);
    gunNumber = store.GetInt(key::kRifle);
    // Only an owned weapon is ever shown with its equip button.
    if (!IsWeapon(gunNumber) || store.GetInt(key::Owned(gunNumber)) != 1) return;
    // Numbers 1 to 5 go to the primary slot and 6 to 10 to the secondary; the other slot is left
    // as it is.
    store.SetInt(IsRifle(gunNumber) ? key::kPrimaryWeapon : key::kSecondaryWeapon, gunNumber);
    SetActive(equiped, true);
    SetActive(equip, false);
}

void WeaponUpgradation::OnBack() {
    PlayClick();
    progress::ProgressStore store(world());
    // The value 1 sends the player back to the mission panel once. It is replaced by -1 here, so
    // later presses lead to the store page until something sets it to 1 again.
    if (store.GetInt(key::kMissionUp) == 1) {
        store.SetInt(key::kMissionUp, -1);
        SetActive(mission, true);
        SetActive(weaponUpPanel, false);
    } else {
        SetActive(weaponUpPanel, false);
        SetActive(weaponBuyPanel, true);
    }
}

void WeaponUpgradation::CashBuy() {
    PlayClick();
    SetActive(cashBuy, true);
}

void WeaponUpgradation::GoldBuy() {
    PlayClick();
    SetActive(goldBuy, true);
}

void WeaponUpgradation::EnergyBuy() {
    PlayClick();
    SetActive(energyBuy, true);
}

}  // namespace menu
