// The weapon store: buying weapons and packages, equipping into the right slot, the shortcuts
// into the workshop.

#include <limits>

#include "ShopWorld.h"

namespace menu_test {
namespace {

// Purchases are tried at and below the price; 1500 cash buys rifle 2 and 1499 does not. A refusal
// opens the top-up panel of the weapon's currency and changes neither balance nor ownership.
TEST(WeaponStore, AWeaponIsBoughtWhenTheBalanceCoversItsPrice) {
    struct Case {
        const char* handler;
        int weapon;
        std::string_view currency;
        int balance;
        bool buys;
        const char* topUp;
    };
    for (Case c : {Case{"Rifle2Buy", 2, key::kCash, 1500, true, "buyCash"},
                   Case{"Rifle2Buy", 2, key::kCash, 1499, false, "buyCash"},
                   Case{"Rifle3Buy", 3, key::kGold, 119, false, "buyGold"},
                   Case{"Rifle5Buy", 5, key::kGold, 200, true, "buyGold"},
                   Case{"Sniper4Buy", 9, key::kCash, 4000, true, "buyCash"},
                   Case{"Sniper5Buy", 10, key::kGold, 219, false, "buyGold"}}) {
        SCOPED_TRACE(std::string(c.handler) + " with " + std::to_string(c.balance));
        ShopWorld w;
        w.Store().SetInt(c.currency, c.balance);
        const int price = w.catalogue->WeaponPrice(c.weapon).amount;
        // Weapons 1 to 5 are rifles and 6 to 10 snipers, while the page numbers each family from
        // 1. Weapon 9 is therefore sniper 4, and its buttons are sniperBuy4, sniperUpgrade4 and
        // sniperEquip4.
        const int k = c.weapon <= 5 ? c.weapon : c.weapon - 5;
        const std::string family = c.weapon <= 5 ? "rifle" : "sniper";
        const std::string n = std::to_string(k);
        w.Press(*w.shop, c.handler);
        EXPECT_EQ(w.Shown(c.topUp), !c.buys);
        EXPECT_EQ(w.Store().GetInt(c.currency), c.buys ? c.balance - price : c.balance);
        // The key itself must be absent after a refusal, not merely hold 0.
        EXPECT_EQ(w.Store().HasKey(key::Owned(c.weapon)), c.buys);
        EXPECT_EQ(w.Shown(family + "Buy" + n), !c.buys);
        EXPECT_EQ(w.Shown(family + "Upgrade" + n), c.buys);
        EXPECT_EQ(w.Shown(family + "Equip" + n), c.buys);
        // One refresh for each purchase keeps the hub's counts in step with the new balance.
        EXPECT_EQ(w.hub->countsRefreshed, c.buys ? 1 : 0);
        if (!c.buys) continue;
        EXPECT_EQ(w.Store().GetInt(key::Owned(c.weapon)), 1);
        EXPECT_EQ(w.Store().GetInt(key::DamageLevel(c.weapon)), 1);
        EXPECT_EQ(w.Store().GetInt(key::MagazineLevel(c.weapon)), 1);
        EXPECT_EQ(w.Store().GetInt(key::RangeLevel(c.weapon)), 1);
        // A rifle's burst value is 0, which a key that was never written could also read as, so
        // its presence is checked first.
        ASSERT_TRUE(w.Store().HasKey(key::Burst(c.weapon)));
        EXPECT_EQ(w.Store().GetInt(key::Burst(c.weapon)), c.weapon <= 5 ? 0 : 1);
        // Buying never equips.
        EXPECT_EQ(w.Store().GetInt(key::kPrimaryWeapon), 1);
        EXPECT_EQ(w.Store().GetInt(key::kSecondaryWeapon), 6);
        EXPECT_FALSE(w.Shown(family + "Equiped" + n));
    }
}

// Other tests take the price from the catalogue and would follow a changed figure, so a few are
// pinned here as literals. Weapons 1 and 6, which fill the two slots at the start, have no price.
TEST(WeaponStore, ExactlyTheListedPricesAreCharged) {
    ShopWorld w;
    EXPECT_EQ(w.catalogue->WeaponPrice(2), (data::Price{data::Currency::Cash, 1500}));
    EXPECT_EQ(w.catalogue->WeaponPrice(8), (data::Price{data::Currency::Gold, 150}));
    EXPECT_FALSE(w.catalogue->WeaponPrice(1).forSale());
    EXPECT_FALSE(w.catalogue->WeaponPrice(6).forSale());
}

// The second press must neither charge nor grant: 5000 - 1500 leaves 3500, and a repeated grant
// would put the damage level back from 4 to 1.
TEST(WeaponStore, AnOwnedWeaponIsNotSoldAgainAndKeepsItsLevels) {
    ShopWorld w;
    w.Store().SetInt(key::kCash, 5000);
    w.Press(*w.shop, "Rifle2Buy");
    w.Store().SetInt(key::DamageLevel(2), 4);
    w.Press(*w.shop, "Rifle2Buy");
    EXPECT_EQ(w.Store().GetInt(key::kCash), 3500);
    EXPECT_EQ(w.Store().GetInt(key::DamageLevel(2)), 4);
}

// A package is all or nothing: with too little gold the top-up panel opens and neither consumables
// nor weapons arrive. Each one grants a rifle and a sniper, such as 5 and 10.
TEST(WeaponStore, PackagesAddTheirConsumablesAndGrantTheirWeapons) {
    struct Case {
        const char* handler;
        int gold;
        bool buys;
        int grenades, kits;
        int weaponA, weaponB;
        const char* picture;
    };
    for (Case c : {Case{"LuxuryPackage", 299, false, 30, 30, 5, 10, "vantora"},
                   Case{"LuxuryPackage", 300, true, 30, 30, 5, 10, "vantora"},
                   Case{"FresherPackage", 119, false, 10, 10, 2, 7, "fresher"},
                   Case{"FresherPackage", 500, true, 10, 10, 2, 7, "fresher"}}) {
        SCOPED_TRACE(std::string(c.handler) + " with " + std::to_string(c.gold));
        ShopWorld w;
        w.Store().SetInt(key::kGold, c.gold);
        // The two stocks start at different non-zero values, so adding is told from overwriting
        // and one stock from the other: 30 of each makes 33 and 34.
        w.Store().SetInt(key::kGernade, 3);
        w.Store().SetInt(key::kHealth, 4);
        w.Press(*w.shop, c.handler);
        EXPECT_EQ(w.Shown("buyGold"), !c.buys);
        EXPECT_EQ(w.Shown("rewardedPanel"), c.buys);
        // The handler's name is also the name under which the catalogue lists the package.
        const int price = w.catalogue->Package(c.handler)->price.amount;
        EXPECT_EQ(w.Store().GetInt(key::kGold), c.buys ? c.gold - price : c.gold);
        EXPECT_EQ(w.Store().GetInt(key::kGernade), 3 + (c.buys ? c.grenades : 0));
        EXPECT_EQ(w.Store().GetInt(key::kHealth), 4 + (c.buys ? c.kits : 0));
        for (int weapon : {c.weaponA, c.weaponB}) {
            EXPECT_EQ(w.Store().GetInt(key::Owned(weapon)), c.buys ? 1 : 0) << weapon;
            // Only a rifle's burst key is left unwritten until it is owned.
            if (weapon <= 5) {
                EXPECT_EQ(w.Store().HasKey(key::Burst(weapon)), c.buys) << weapon;
            }
        }
        if (!c.buys) continue;
        EXPECT_TRUE(w.Shown(c.picture));
        EXPECT_FALSE(w.Shown(std::string(c.picture) == "vantora" ? "fresher" : "vantora"));
        // The reward panel stays until collected, then goes 1 s later.
        w.StepSeconds(2.0);
        EXPECT_TRUE(w.Shown("rewardedPanel"));
        w.Press(*w.shop, "BigCollection");
        EXPECT_TRUE(w.Shown("particles"));
        // The second is counted from the collect press: the panel is still up at 0.9 s and gone at
        // 1.1 s.
        w.StepSeconds(0.9);
        EXPECT_TRUE(w.Shown("rewardedPanel"));
        w.StepSeconds(0.2);
        EXPECT_FALSE(w.Shown("rewardedPanel"));
        EXPECT_FALSE(w.Shown("particles"));
    }
}

// Adding 30 to either stock would pass the largest int, so the sum has to stop at the maximum. The
// second case starts 3 below it, where only part of the package fits.
TEST(WeaponStore, APackageOnAFullStockLeavesTheStockFull) {
    constexpr int kMax = std::numeric_limits<int>::max();
    for (int stock : {kMax, kMax - 3}) {
        SCOPED_TRACE(stock);
        ShopWorld w;
        w.Store().SetInt(key::kGold, 500);
        w.Store().SetInt(key::kGernade, stock);
        w.Store().SetInt(key::kHealth, stock);
        w.Press(*w.shop, "LuxuryPackage");
        EXPECT_EQ(w.Store().GetInt(key::kGernade), kMax);
        EXPECT_EQ(w.Store().GetInt(key::kHealth), kMax);
    }
}

// The 240 gold pay for exactly two packages at 120 each. Both add their 10 grenades and 10 kits,
// but weapon 2 is already owned, so its damage level 4 and burst 1 must survive. Weapon 7 is new
// and starts at level 1.
TEST(WeaponStore, APackageKeepsTheLevelsOfAWeaponAlreadyOwnedAndCanBeBoughtAgain) {
    ShopWorld w;
    w.Store().SetInt(key::kGold, 240);
    w.Store().SetInt(key::kCash, 1500);
    w.Press(*w.shop, "Rifle2Buy");
    w.Store().SetInt(key::DamageLevel(2), 4);
    w.Store().SetInt(key::Burst(2), 1);
    w.Press(*w.shop, "FresherPackage");
    w.Press(*w.shop, "FresherPackage");
    EXPECT_EQ(w.Store().GetInt(key::kGold), 0);
    EXPECT_EQ(w.Store().GetInt(key::DamageLevel(2)), 4);
    EXPECT_EQ(w.Store().GetInt(key::Burst(2)), 1);
    EXPECT_EQ(w.Store().GetInt(key::kGernade), 20);
    EXPECT_EQ(w.Store().GetInt(key::kHealth), 20);
    EXPECT_EQ(w.Store().GetInt(key::Owned(7)), 1);
    EXPECT_EQ(w.Store().GetInt(key::DamageLevel(7)), 1);
    // The page follows the grant within the frame.
    EXPECT_FALSE(w.Shown("sniperBuy2"));
    EXPECT_TRUE(w.Shown("sniperUpgrade2"));
}

// A weapon replaces the one of its own class, whichever slot that is in. With sniper 8 as primary
// and rifle 2 as secondary, equipping rifle 4 gives 8/4, not 4/2. Choosing a weapon already in its
// slot, as with sniper 3 on 2/8, leaves both slots as they were.
TEST(WeaponStore, EquippingKeepsAHubSwapInForce) {
    struct Case {
        int primary, secondary;
        const char* handler;
        int wantPrimary, wantSecondary;
    };
    for (Case c : {Case{8, 2, "OnEquipRifle4", 8, 4}, Case{8, 2, "OnEquipSniper1", 6, 2},
                   Case{2, 8, "OnEquipSniper3", 2, 8}, Case{2, 8, "OnEquipRifle1", 1, 8},
                   Case{1, 6, "OnEquipSniper5", 1, 10}, Case{7, 3, "OnEquipSniper4", 9, 3}}) {
        SCOPED_TRACE(std::string(c.handler) + " on " + std::to_string(c.primary) + "/" +
                     std::to_string(c.secondary));
        ShopWorld w;
        // All ten are owned because the store does not equip a weapon the player lacks.
        for (int weapon = 1; weapon <= 10; ++weapon)
            progress::ProgressStore(w).SetInt(key::Owned(weapon), 1);
        w.Store().SetInt(key::kPrimaryWeapon, c.primary);
        w.Store().SetInt(key::kSecondaryWeapon, c.secondary);
        w.Press(*w.shop, c.handler);
        EXPECT_EQ(w.Store().GetInt(key::kPrimaryWeapon), c.wantPrimary);
        EXPECT_EQ(w.Store().GetInt(key::kSecondaryWeapon), c.wantSecondary);
        // The hub is told to show the weapons once for each press, even when the slots end up
        // unchanged.
        EXPECT_EQ(w.hub->weaponsShown, 1);
        // Exactly the two weapons in the slots wear the badge, in either class.
        for (int weapon = 1; weapon <= 10; ++weapon) {
            const bool equipped = weapon == c.wantPrimary || weapon == c.wantSecondary;
            const std::string n = std::to_string(weapon <= 5 ? weapon : weapon - 5);
            const std::string family = weapon <= 5 ? "rifle" : "sniper";
            EXPECT_EQ(w.Shown(family + "Equiped" + n), equipped) << weapon;
            EXPECT_EQ(w.Shown(family + "Equip" + n), !equipped) << weapon;
        }
    }
}

// The handlers are called directly although the equip button is hidden, so they have to check
// ownership themselves. Both slots keep their starting weapons.
TEST(WeaponStore, AWeaponNotOwnedCannotBeEquipped) {
    ShopWorld w;
    w.Press(*w.shop, "OnEquipRifle3");
    w.Press(*w.shop, "OnEquipSniper2");
    EXPECT_EQ(w.Store().GetInt(key::kPrimaryWeapon), 1);
    EXPECT_EQ(w.Store().GetInt(key::kSecondaryWeapon), 6);
    EXPECT_FALSE(w.Shown("rifleEquip3"));
    EXPECT_FALSE(w.Shown("rifleEquiped3"));
}

// The store hands the choice over through the kRifle key, which holds the overall weapon number
// for snipers too: Sniper3Upgrade writes 8 and the workshop shows model8. Going back from the
// workshop leads to the store again.
TEST(WeaponStore, TheUpgradeShortcutsOpenTheWorkshopOnTheirWeapon) {
    for (auto [handler, weapon] : {std::pair{"Sniper3Upgrade", 8}, std::pair{"Rifle1Upgrade", 1},
                                   std::pair{"Rifle5Upgrade", 5}, std::pair{"Sniper1Upgrade", 6}}) {
        SCOPED_TRACE(handler);
        ShopWorld w;
        w.Press(*w.shop, handler);
        EXPECT_EQ(w.Store().GetInt(key::kRifle), weapon);
        EXPECT_TRUE(w.Shown("weaponUpPanel"));
        EXPECT_FALSE(w.Shown("weaponBuyPanel"));
        EXPECT_TRUE(w.Shown("model" + std::to_string(weapon)));
        w.Press(*w.workshop, "OnBack");
        EXPECT_TRUE(w.Shown("weaponBuyPanel"));
        EXPECT_FALSE(w.Shown("weaponUpPanel"));
    }
}

// Rifles are opened last, so that page has to come back after another was shown. Every press
// checks all three pages and their tabs, which catches one left open from the press before.
TEST(WeaponStore, TabsShowOnePageAndBackReturnsToTheHub) {
    ShopWorld w;
    for (auto [handler, page] :
         {std::pair{"OnSniper", "snipers"}, std::pair{"OnPackages", "packages"},
          std::pair{"OnRifle", "rifles"}}) {
        w.Press(*w.shop, handler);
        for (auto [p, tab] : {std::pair{"rifles", "rifles2"}, std::pair{"snipers", "sniper2"},
                              std::pair{"packages", "packages2"}}) {
            EXPECT_EQ(w.Shown(p), std::string(p) == page) << handler << " " << p;
            EXPECT_EQ(w.Shown(tab), std::string(p) == page) << handler << " " << tab;
        }
    }
    w.Press(*w.shop, "OnGoldBuy");
    EXPECT_TRUE(w.Shown("buyGold"));
    w.Press(*w.shop, "OnBackBuy");
    EXPECT_FALSE(w.Shown("weaponBuyPanel"));
    EXPECT_TRUE(w.Shown("Main1"));
    EXPECT_TRUE(w.Shown("Main2"));
    EXPECT_TRUE(w.Shown("MainS"));
}

// The values are written straight to the store without pressing a handler, and the page has to
// pick them up within one frame. Moving the primary slot from 1 to 4 also takes the badge off
// rifle 1 and brings its equip button back.
TEST(WeaponStore, TheCountsAndButtonsFollowChangesMadeElsewhere) {
    ShopWorld w;
    w.Store().SetInt(key::kCash, 777);
    w.Store().SetInt(key::Owned(4), 1);
    w.Store().SetInt(key::kPrimaryWeapon, 4);
    w.StepFrames(1);
    EXPECT_EQ(w.Text("storeCash"), "777");
    EXPECT_FALSE(w.Shown("rifleBuy4"));
    EXPECT_TRUE(w.Shown("rifleUpgrade4"));
    EXPECT_TRUE(w.Shown("rifleEquiped4"));
    EXPECT_TRUE(w.Shown("rifleEquip1"));
    EXPECT_FALSE(w.Shown("rifleEquiped1"));
}

}  // namespace
}  // namespace menu_test
