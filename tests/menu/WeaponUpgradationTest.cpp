// The upgrade workshop: what it shows of a weapon, the arrows, equip and back, and buying the
// next level of a stat.

#include "ShopWorld.h"

namespace menu_test {
namespace {

// Only adds ownership: weapons the list leaves out keep whatever the fresh world gave them. Weapon
// 1 can be opened and upgraded in a new world without a call to this, which is why some tests
// below skip it.
void OwnAll(ShopWorld& w, std::initializer_list<int> weapons) {
    for (int weapon : weapons)
        w.Store().SetInt(key::Owned(weapon), 1);
}

TEST(Workshop, ShowsTheWeaponItsNameClassArrowsAndLevels) {
    struct Case {
        int rifle;
        std::initializer_list<int> owned;
        const char* name;
        const char* type;
        bool left, right;
    };
    // Weapons 1 to 5 form one class and 6 to 10 the other, and an arrow looks only at the very
    // next number in the same class. Weapon 2 with 4 owned has no right arrow because 3 is
    // missing, and weapon 5 has none although 6 is owned, because 6 belongs to the other class.
    for (Case c :
         {Case{10, {7, 8, 9, 10}, "msr-Vantora", "Sniper", true, false},
          Case{2, {2, 4}, "ak47", "Assualt", true, false},
          Case{1, {2}, "mp5", "Assualt", false, true}, Case{6, {}, "AS50", "Sniper", false, false},
          Case{5, {1, 2, 3, 4, 5, 6}, "mk16", "Assualt", true, false}}) {
        SCOPED_TRACE(c.rifle);
        ShopWorld w;
        OwnAll(w, c.owned);
        w.OpenWorkshopOn(c.rifle);
        EXPECT_EQ(w.Text("GunName"), c.name);
        EXPECT_EQ(w.Text("gunType"), c.type);
        EXPECT_EQ(w.Shown("left"), c.left);
        EXPECT_EQ(w.Shown("right"), c.right);
        EXPECT_TRUE(w.Shown("model" + std::to_string(c.rifle)));
        // No level is written in this test, so this is the starting level: 1 of 5, which fills a
        // fifth of the bar.
        EXPECT_EQ(w.Text("damageRate"), "1/5");
        EXPECT_FLOAT_EQ(w.Fill("damageBar"), 0.2f);
        // For the second class burst reads as full although the test stores no burst level, and so
        // its marker is down from the start.
        if (c.rifle > 5) {
            EXPECT_FLOAT_EQ(w.Fill("burstBar"), 1.0f);
            EXPECT_EQ(w.Text("burstRate"), "1/1");
            EXPECT_FALSE(w.Shown("canBurst"));
        }
    }
}

// Four stats are given different levels so that each marker, label and bar can be told apart,
// while the sign and the buy button speak only for the page that is open.
TEST(Workshop, EveryStatAtItsTopHidesItsMarkerWhileTheSignFollowsTheSelectedPage) {
    ShopWorld w;
    w.Store().SetInt(key::Owned(2), 1);
    w.Store().SetInt(key::DamageLevel(2), 5);
    w.Store().SetInt(key::MagazineLevel(2), 3);
    w.Store().SetInt(key::RangeLevel(2), 2);
    w.Store().SetInt(key::Burst(2), 0);
    w.OpenWorkshopOn(2);
    // No page has been pressed yet, so the damage page is the one open at the start, and its level
    // of 5 puts up the sign in place of the buy button.
    EXPECT_TRUE(w.Shown("fullyUpgraded"));
    EXPECT_FALSE(w.Shown("buyUpgrade"));
    EXPECT_FALSE(w.Shown("canDamage"));
    EXPECT_TRUE(w.Shown("canBurst"));
    EXPECT_TRUE(w.Shown("canBullets"));
    EXPECT_TRUE(w.Shown("canRange"));
    EXPECT_EQ(w.Text("damageRate"), "5/5");
    EXPECT_EQ(w.Text("burstRate"), "0/1");
    EXPECT_EQ(w.Text("bulletsRate"), "3/5");
    EXPECT_EQ(w.Text("rangeRate"), "2/5");
    // The bar is the level over the stat's own top: 3 of 5 gives 0.6 here, while burst has a top
    // of 1 and so is either empty or full.
    EXPECT_FLOAT_EQ(w.Fill("bulletsBar"), 0.6f);
    EXPECT_FLOAT_EQ(w.Fill("burstBar"), 0.0f);

    w.Press(*w.workshop, "OnBullets");
    EXPECT_TRUE(w.Shown("buyUpgrade"));
    EXPECT_FALSE(w.Shown("fullyUpgraded"));
    EXPECT_TRUE(w.Shown("goldIcon"));
    EXPECT_FALSE(w.Shown("cashIcon"));
    // The price is looked up by the level already reached, not the one being bought: level 3 of
    // weapon 2 gives the price of going to 4, and that step is paid in gold.
    EXPECT_EQ(w.Text("goldRate"), std::to_string(w.catalogue->UpgradePrice(2, 3).amount));
    EXPECT_TRUE(w.Shown("bulletsP"));
    EXPECT_FALSE(w.Shown("damageP"));
}

TEST(Workshop, EachPageShowsThePriceOfTheNextLevelInItsCurrency) {
    struct Case {
        int weapon;
        const char* page;
        // Points at the function that builds the store key for the stat on this page, so that one
        // loop can set the level of any stat.
        std::string (*levelKey)(int);
        int level;
        bool cash;
        int price;
    };
    // In these rows levels 0 to 2 are paid in cash and levels 3 and 4 in gold. Weapon 1's damage
    // goes 300, 600, 900 in cash and then 30 in gold, so the currency changes between levels 2 and
    // 3 as well as the amount.
    for (Case c : {Case{1, "OnDamage", key::DamageLevel, 1, true, 600},
                   Case{1, "OnDamage", key::DamageLevel, 2, true, 900},
                   Case{1, "OnDamage", key::DamageLevel, 3, false, 30},
                   Case{1, "OnDamage", key::DamageLevel, 0, true, 300},
                   Case{3, "OnBullets", key::MagazineLevel, 1, true, 900},
                   Case{7, "OnRange", key::RangeLevel, 2, true, 1000},
                   Case{10, "OnRange", key::RangeLevel, 4, false, 100},
                   Case{9, "OnBullets", key::MagazineLevel, 3, false, 60},
                   Case{5, "OnDamage", key::DamageLevel, 4, false, 100}}) {
        SCOPED_TRACE(std::to_string(c.weapon) + " " + c.page + " at " + std::to_string(c.level));
        ShopWorld w;
        OwnAll(w, {c.weapon});
        w.Store().SetInt(c.levelKey(c.weapon), c.level);
        w.OpenWorkshopOn(c.weapon);
        w.Press(*w.workshop, c.page);
        EXPECT_TRUE(w.Shown("buyUpgrade"));
        EXPECT_FALSE(w.Shown("fullyUpgraded"));
        // Icon and amount must change together: both of one currency are up and both of the other
        // are down, or the player would read a price in the wrong currency.
        EXPECT_EQ(w.Shown("cashIcon"), c.cash);
        EXPECT_EQ(w.Shown("cashRate"), c.cash);
        EXPECT_EQ(w.Shown("goldIcon"), !c.cash);
        EXPECT_EQ(w.Shown("goldRate"), !c.cash);
        EXPECT_EQ(w.Text(c.cash ? "cashRate" : "goldRate"), std::to_string(c.price));
    }
}

TEST(Workshop, APurchaseRaisesTheSelectedStatByOneWhenTheBalanceCoversIt) {
    struct Case {
        int weapon;
        const char* page;
        std::string (*levelKey)(int);
        int level, cash, gold;
        bool buys;
        int cashAfter, goldAfter;
        const char* topUp;
    };
    // The rows sit on the edge of the balance: 600 cash pays a price of 600 and leaves 0, and 30
    // gold pays 30, but 29 does not. The 5000 cash in the second row shows that one currency never
    // stands in for the other, and the refusal offers the currency that is short.
    for (Case c : {Case{1, "OnDamage", key::DamageLevel, 1, 600, 0, true, 0, 0, nullptr},
                   Case{1, "OnDamage", key::DamageLevel, 3, 5000, 29, false, 5000, 29, "buyGold"},
                   Case{1, "OnDamage", key::DamageLevel, 3, 5000, 30, true, 5000, 0, nullptr},
                   Case{2, "OnBullets", key::MagazineLevel, 2, 999, 0, false, 999, 0, "buyCash"},
                   Case{10, "OnRange", key::RangeLevel, 4, 0, 100, true, 0, 0, nullptr},
                   Case{3, "OnBurst", key::Burst, 0, 0, 80, true, 0, 0, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.weapon) + " " + c.page + " from " + std::to_string(c.level));
        ShopWorld w;
        OwnAll(w, {c.weapon});
        w.Store().SetInt(c.levelKey(c.weapon), c.level);
        w.Store().SetInt(key::kCash, c.cash);
        w.Store().SetInt(key::kGold, c.gold);
        w.OpenWorkshopOn(c.weapon);
        w.Press(*w.workshop, c.page);
        // Read after the page press, so that only what the buy press adds is counted. The hub's
        // counts must be refreshed once whether the purchase went through or was refused.
        const int before = w.hub->countsRefreshed;
        w.Press(*w.workshop, "OnUpgrade");
        EXPECT_EQ(w.Store().GetInt(key::kCash), c.cashAfter);
        EXPECT_EQ(w.Store().GetInt(key::kGold), c.goldAfter);
        EXPECT_EQ(w.Store().GetInt(c.levelKey(c.weapon)), c.buys ? c.level + 1 : c.level);
        // The null check has to come first, since building a std::string from a null pointer is
        // undefined behaviour.
        EXPECT_EQ(w.Shown("buyCash"), c.topUp != nullptr && std::string(c.topUp) == "buyCash");
        EXPECT_EQ(w.Shown("buyGold"), c.topUp != nullptr && std::string(c.topUp) == "buyGold");
        EXPECT_EQ(w.Shown("particleEffect"), c.buys);
        EXPECT_EQ(w.hub->countsRefreshed, before + 1);
        // The effect is short: it is up right after a purchase and must have gone by itself 0.3
        // seconds later.
        w.StepSeconds(0.3);
        EXPECT_FALSE(w.Shown("particleEffect"));
    }
}

// Three purchases run in one open workshop, so each also shows that the page redraws itself
// without being opened again.
TEST(Workshop, AfterAPurchaseThePageShowsTheNextPriceOrTheFullySign) {
    ShopWorld w;
    w.Store().SetInt(key::kCash, 600);
    w.OpenWorkshopOn(1);
    w.Press(*w.workshop, "OnUpgrade");
    EXPECT_EQ(w.Store().GetInt(key::kCash), 0);
    EXPECT_EQ(w.Store().GetInt(key::DamageLevel(1)), 2);
    // Damage goes from level 1 to 2 for all of the 600 cash, so the page must move on to the 900
    // of the step after it, with the bar at 2 of 5.
    EXPECT_EQ(w.Text("cashRate"), "900");
    EXPECT_EQ(w.Text("damageRate"), "2/5");
    EXPECT_FLOAT_EQ(w.Fill("damageBar"), 0.4f);

    OwnAll(w, {10});
    w.Store().SetInt(key::RangeLevel(10), 4);
    w.Store().SetInt(key::kGold, 100);
    // The workshop takes the weapon it works on from this key, so writing it moves the open panel
    // to weapon 10 without opening it again. The page press that follows then acts on that weapon.
    w.Store().SetInt(key::kRifle, 10);
    w.Press(*w.workshop, "OnRange");
    w.Press(*w.workshop, "OnUpgrade");
    EXPECT_EQ(w.Store().GetInt(key::RangeLevel(10)), 5);
    EXPECT_TRUE(w.Shown("fullyUpgraded"));
    EXPECT_FALSE(w.Shown("buyUpgrade"));
    EXPECT_FALSE(w.Shown("canRange"));

    OwnAll(w, {3});
    w.Store().SetInt(key::kGold, 80);
    w.Store().SetInt(key::kRifle, 3);
    w.Press(*w.workshop, "OnBurst");
    EXPECT_EQ(w.Text("goldRate"), "80");
    w.Press(*w.workshop, "OnUpgrade");
    // Burst has a single step, so one purchase takes it from 0 to its top and the sign follows at
    // once.
    EXPECT_EQ(w.Store().GetInt(key::Burst(3)), 1);
    EXPECT_FLOAT_EQ(w.Fill("burstBar"), 1.0f);
    EXPECT_EQ(w.Text("burstRate"), "1/1");
    EXPECT_TRUE(w.Shown("fullyUpgraded"));
}

TEST(Workshop, ASniperBurstIsAlwaysFullAndCannotBeBought) {
    for (int weapon = 6; weapon <= 10; ++weapon) {
        SCOPED_TRACE(weapon);
        ShopWorld w;
        OwnAll(w, {weapon});
        // Even a key someone set to 0 reads as full once the workshop is set up.
        w.Store().SetInt(key::Burst(weapon), 0);
        w.Store().SetInt(key::kGold, 1000);
        w.OpenWorkshopOn(weapon);
        // Setting up the workshop writes the burst level back to 1 in the store; it does not
        // merely draw it as full.
        EXPECT_EQ(w.Store().GetInt(key::Burst(weapon)), 1);
        w.Press(*w.workshop, "OnBurst");
        EXPECT_TRUE(w.Shown("fullyUpgraded"));
        EXPECT_FALSE(w.Shown("buyUpgrade"));
        // With the stored level at 0 again and 1000 gold at hand, a refusal can come only from the
        // weapon's class. The key must stay 0 and the gold untouched, while the label still reads
        // 1/1.
        w.Store().SetInt(key::Burst(weapon), 0);  // broken again after set-up
        w.Press(*w.workshop, "OnUpgrade");
        EXPECT_EQ(w.Store().GetInt(key::kGold), 1000);
        EXPECT_EQ(w.Store().GetInt(key::Burst(weapon)), 0);
        EXPECT_TRUE(w.Shown("fullyUpgraded"));
        EXPECT_EQ(w.Text("burstRate"), "1/1");
    }
}

// A press lasts from one frame to the next; the buy button must stay up through the frames
// the workshop redraws itself, or the press never becomes a purchase.
TEST(Workshop, TheBuyButtonStaysUpFromFrameToFrameWhateverIsFullyUpgraded) {
    struct Case {
        int weapon;
        const char* page;
        std::string (*maxedKey)(int);
    };
    // Each row has one stat at its top while a different page is open. The first two weapons are
    // of the class whose burst is full by itself, so they need no key; the other two have damage
    // or burst raised by the test.
    for (Case c : {Case{6, "OnDamage", nullptr}, Case{10, "OnRange", nullptr},
                   Case{2, "OnBullets", key::DamageLevel}, Case{3, "OnDamage", key::Burst}}) {
        SCOPED_TRACE(c.weapon);
        ShopWorld w;
        OwnAll(w, {c.weapon});
        // Burst tops out at 1 and the other stats at 5, so the value written depends on which key
        // the row names.
        if (c.maxedKey) w.Store().SetInt(c.maxedKey(c.weapon), c.maxedKey == key::Burst ? 1 : 5);
        w.Store().SetInt(key::kCash, 5000);
        w.OpenWorkshopOn(c.weapon);
        w.Press(*w.workshop, c.page);
        // Checking visibility after the frames would miss a button that is switched off and on
        // again within one frame. The counter records each switch-off, so an unchanged count
        // proves it stayed up throughout.
        auto* counter = w.Object("buyUpgrade")->GetComponent<SwitchOffCounter>();
        const int before = counter->switchedOff;
        w.StepFrames(5);
        EXPECT_TRUE(w.Shown("buyUpgrade"));
        EXPECT_EQ(counter->switchedOff, before);
        w.Press(*w.workshop, "OnUpgrade");
        EXPECT_LT(w.Store().GetInt(key::kCash), 5000);
    }
}

// Both page panels are switched on by hand and the handler is called directly. Damage must win: it
// goes from 1 to 2 for 600 cash, leaving 9400, and the magazine stays at 1.
TEST(Workshop, WithTwoPagesSelectedTheBuyButtonBuysDamage) {
    ShopWorld w;
    w.Store().SetInt(key::kCash, 10000);
    w.OpenWorkshopOn(1);
    w.Show("damageP");
    w.Show("bulletsP");
    w.workshop->OnUpgrade();
    EXPECT_EQ(w.Store().GetInt(key::DamageLevel(1)), 2);
    EXPECT_EQ(w.Store().GetInt(key::MagazineLevel(1)), 1);
    EXPECT_EQ(w.Store().GetInt(key::kCash), 9400);
}

TEST(Workshop, ALevelOutsideTheRangeCountsAsFullyUpgraded) {
    // Values on both sides of the valid range: 7 and 6 lie above the top of 5, and -2 lies below
    // 0.
    for (int stored : {7, 6, -2}) {
        SCOPED_TRACE(stored);
        ShopWorld w;
        OwnAll(w, {2});
        w.Store().SetInt(key::DamageLevel(2), stored);
        w.Store().SetInt(key::kCash, 10000);
        w.Store().SetInt(key::kGold, 1000);
        w.OpenWorkshopOn(2);
        EXPECT_TRUE(w.Shown("fullyUpgraded"));
        EXPECT_FALSE(w.Shown("buyUpgrade"));
        EXPECT_FALSE(w.Shown("canDamage"));
        // Both balances would cover any step, so an unchanged store shows that the level is what
        // blocks the sale. The bad level is left as it was stored, and no top-up panel opens.
        w.Press(*w.workshop, "OnUpgrade");
        EXPECT_EQ(w.Store().GetInt(key::DamageLevel(2)), stored);
        EXPECT_EQ(w.Store().GetInt(key::kCash), 10000);
        EXPECT_EQ(w.Store().GetInt(key::kGold), 1000);
        EXPECT_FALSE(w.Shown("buyCash"));
        // Only the label is clamped: 7 and 6 read as 5/5 and -2 as 0/5, while the log line carries
        // the raw number.
        EXPECT_EQ(w.Text("damageRate"), stored > 5 ? "5/5" : "0/5");
        EXPECT_TRUE(w.Logged("R2D = " + std::to_string(stored)));
    }
}

TEST(Workshop, TheArrowsStepThroughTheOwnedWeaponsOfOneClass) {
    ShopWorld w;
    // Weapon 3 is left out on purpose, so 4 is the lowest weapon the left arrow can reach.
    OwnAll(w, {4, 5});
    w.OpenWorkshopOn(4);
    EXPECT_FALSE(w.Shown("left"));
    w.Press(*w.workshop, "OnRight");
    EXPECT_EQ(w.Store().GetInt(key::kRifle), 5);
    EXPECT_EQ(w.Text("GunName"), "mk16");
    EXPECT_FALSE(w.Shown("right"));
    EXPECT_TRUE(w.Shown("left"));
    EXPECT_TRUE(w.Shown("model5"));
    EXPECT_FALSE(w.Shown("model4"));
    w.Press(*w.workshop, "OnLeft");
    EXPECT_EQ(w.Text("GunName"), "c46");
    // Rifle 3 is not owned: pressing left anyway shows nothing of it and hides the arrow.
    w.Press(*w.workshop, "OnLeft");
    EXPECT_EQ(w.Store().GetInt(key::kRifle), 3);
    EXPECT_FALSE(w.Shown("left"));
    EXPECT_EQ(w.Text("GunName"), "c46");
}

TEST(Workshop, EquipPutsTheWeaponIntoItsClasssUsualSlot) {
    struct Case {
        int primary, secondary, shown;
        int wantPrimary, wantSecondary;
    };
    // The slot follows the class of the weapon shown and not what the slots hold. Weapon 8 goes to
    // the secondary slot although 7 of the same class sits in the primary, and weapon 3 replaces
    // that 7 in the primary although 2 is in the secondary.
    for (Case c : {Case{7, 2, 8, 7, 8}, Case{7, 2, 3, 3, 2}, Case{1, 6, 4, 4, 6}}) {
        SCOPED_TRACE(c.shown);
        ShopWorld w;
        OwnAll(w, {2, 3, 4, 7, 8});
        w.Store().SetInt(key::kPrimaryWeapon, c.primary);
        w.Store().SetInt(key::kSecondaryWeapon, c.secondary);
        w.OpenWorkshopOn(c.shown);
        EXPECT_TRUE(w.Shown("equip"));
        EXPECT_FALSE(w.Shown("equiped"));
        w.Press(*w.workshop, "OnEquip");
        EXPECT_EQ(w.Store().GetInt(key::kPrimaryWeapon), c.wantPrimary);
        EXPECT_EQ(w.Store().GetInt(key::kSecondaryWeapon), c.wantSecondary);
        EXPECT_TRUE(w.Shown("equiped"));
        EXPECT_FALSE(w.Shown("equip"));
    }
}

TEST(Workshop, BackReturnsWhereTheWorkshopWasEnteredFrom) {
    ShopWorld w(false);
    // Marks the workshop as entered from the mission panel, which is where the first press of back
    // must lead.
    w.Store().SetInt(key::kMissionUp, 1);
    w.OpenWorkshopOn(1);
    w.Press(*w.workshop, "OnBack");
    EXPECT_TRUE(w.Shown("MissionPanel"));
    EXPECT_FALSE(w.Shown("weaponUpPanel"));
    EXPECT_FALSE(w.Shown("weaponBuyPanel"));
    // The mark is used up by going back. Were it still 1, the second half of this test, which
    // enters from the shop, would end at the mission panel too.
    EXPECT_EQ(w.Store().GetInt(key::kMissionUp), -1);

    w.Show("MissionPanel", false);
    w.Show("weaponBuyPanel");
    w.StepFrames(1);
    w.Press(*w.shop, "Rifle1Upgrade");
    w.Press(*w.workshop, "OnBack");
    EXPECT_TRUE(w.Shown("weaponBuyPanel"));
    EXPECT_FALSE(w.Shown("MissionPanel"));
}

TEST(Workshop, AnUnownedOrUnknownWeaponShowsNothingAndSellsNothing) {
    // Weapon 3 exists but is not owned, while 0 and 11 lie just outside the range of 1 to 10 on
    // either side.
    for (int rifle : {3, 0, 11}) {
        SCOPED_TRACE(rifle);
        ShopWorld w;
        w.Store().SetInt(key::kCash, 10000);
        w.OpenWorkshopOn(rifle);
        EXPECT_EQ(w.Text("GunName"), "");
        w.Press(*w.workshop, "OnUpgrade");
        w.Press(*w.workshop, "OnEquip");
        EXPECT_EQ(w.Store().GetInt(key::kCash), 10000);
        EXPECT_EQ(w.Store().GetInt(key::kPrimaryWeapon), 1);
        // Only 3 names a weapon with a damage level to check; it must still be at the starting 1
        // after the refused purchase.
        if (rifle == 3) {
            EXPECT_EQ(w.Store().GetInt(key::DamageLevel(3)), 1);
        }
        // The model follows the stored number alone: model 3 is up although weapon 3 is not owned,
        // and for 0 and 11 none of the ten is.
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(w.Shown("model" + std::to_string(i)), i == rifle) << i;
    }
}

}  // namespace
}  // namespace menu_test
