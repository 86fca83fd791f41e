/*
 * Pins down the choices a career-playing policy makes between missions: which mission to play,
 * what to upgrade, buy or equip, and where to go after a win or a loss. Each test builds by hand
 * what the player would see, such as a level board, stat rows, weapon cards and balances, and
 * compares the answer with a table. The "default" policy spends, and "none" is given the same or
 * richer balances to show that it does not.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "autoplay/CareerPolicy.h"

namespace autoplay {
namespace {

CareerPolicy Default() {
    return *CareerPolicy::Named("default");
}
CareerPolicy Frugal() {
    return *CareerPolicy::Named("none");
}

// A board where missions 1..won are won with the given stars each and the next one is open.
LevelBoard Board(int won, int starsEach) {
    LevelBoard board{};
    for (int n = 1; n <= 30; ++n) {
        MissionTile& tile = board[static_cast<std::size_t>(n - 1)];
        tile.seen = true;
        // The mission after the last win is open as well: Board(3, 2) has 1 to 3 won and 4
        // unlocked, while Board(30, 3) has nothing left to open.
        tile.unlocked = n <= won + 1;
        tile.stars = n <= won ? starsEach : 0;
    }
    return board;
}

TEST(CareerPolicyTest, NamesAreKnownAndOthersRefused) {
    EXPECT_TRUE(CareerPolicy::Named("default"));
    EXPECT_TRUE(CareerPolicy::Named("none"));
    // Names are matched with regard to case.
    EXPECT_FALSE(CareerPolicy::Named("Default"));
    EXPECT_FALSE(CareerPolicy::Named(""));
    EXPECT_FALSE(Frugal().spends());
}

// When the stars fall short of the next chapter's gate, the answer is the won mission with the
// fewest stars, since replaying it can raise the total.
TEST(CareerPolicyTest, TheNextMissionIsTheFirstNotWonUnlessAStarGateHolds) {
    struct Case {
        const char* what;
        LevelBoard board;
        std::optional<int> expected;
    };
    LevelBoard chapterOneShort = Board(10, 2);  // 20 stars: chapter 2 stays shut
    chapterOneShort[3].stars = 1;               // mission 4 has the fewest
    LevelBoard chapterOneEnough = Board(10, 2);
    chapterOneEnough[0].stars = 3;
    chapterOneEnough[1].stars = 3;                // 22 stars
    LevelBoard chapterThreeShort = Board(20, 2);  // 40 of 45
    chapterThreeShort[14].stars = 1;              // mission 15
    LevelBoard allThree = Board(10, 3);
    allThree[10].unlocked = true;
    LevelBoard allWon = Board(30, 3);
    // The totals behind the gates: 10 x 2 - 1 = 19 sends the player back to mission 4, 20 + 1 + 1
    // = 22 opens mission 11, and 20 x 2 - 1 = 39 sends him back to mission 15.
    const Case cases[] = {
        {"a new player", LevelBoard{}, 1},
        {"three won", Board(3, 2), 4},
        {"chapter 1 won with 20 stars", chapterOneShort, 4},
        {"chapter 1 won with 22 stars", chapterOneEnough, 11},
        {"chapter 3 shut with 39 stars", chapterThreeShort, 15},
        {"chapter 1 at three stars each", allThree, 11},
        {"everything won", allWon, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CareerPolicy::DecideMission(c.board), c.expected) << c.what;
}

TEST(CareerPolicyTest, TheWorkshopBuysTheCheapestAffordableStatAndKeepsGoldForKits) {
    // A row counts as full from level 5 on, whatever price it carries.
    auto row = [](const char* name, int level, std::optional<Price> next) {
        return StatRow{name, level, level >= 5, next};
    };
    const std::vector<StatRow> rows{row("damage", 2, Price{900, Coin::Cash}),
                                    row("bullets", 4, Price{40, Coin::Gold}),
                                    row("range", 1, Price{600, Coin::Cash})};
    struct Case {
        const char* what;
        std::vector<StatRow> rows;
        Balances balances;
        std::optional<int> expected;
    };
    // The expected value is an index into the case's own rows, so 0 is a purchase and nullopt is
    // none. The gold kept back depends on the kits in hand, the last balance: with one kit, 40
    // gold does not buy a stat priced at 40, but 100 gold does.
    const Case cases[] = {
        {"cheapest by worth: range at 600 cash", rows, {5000, 100, 0, 2, 5}, 2},
        {"only the damage is affordable in cash", {rows[0], rows[1]}, {900, 0, 0, 2, 5}, 0},
        {"gold for a kit is kept back", {rows[1]}, {0, 40, 0, 2, 1}, std::nullopt},
        {"gold beyond the kits is spent", {rows[1]}, {0, 100, 0, 2, 1}, 0},
        {"nothing affordable", rows, {100, 10, 0, 2, 5}, std::nullopt},
        {"a full row is never bought",
         {row("damage", 5, Price{10, Coin::Cash})},
         {5000, 100, 0, 2, 5},
         std::nullopt},
        {"a price not yet seen is not bought",
         {row("damage", 1, std::nullopt)},
         {5000, 100, 0, 2, 5},
         std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Default().DecideUpgrade(c.rows, c.balances), c.expected) << c.what;
    // The same rows and money make the default policy buy the range.
    EXPECT_EQ(Frugal().DecideUpgrade(rows, {5000, 100, 0, 2, 5}), std::nullopt);

    // Pages are opened one by one until every open row's price is known.
    EXPECT_EQ(
        Default().RowToInspect({row("damage", 5, std::nullopt), row("bullets", 2, std::nullopt)}),
        1);
    EXPECT_EQ(Default().RowToInspect(rows), std::nullopt);
}

TEST(CareerPolicyTest, TheStoreBuysTheNextWeaponOfAClassAndEquipsTheBestOwned) {
    auto card = [](int weapon, bool owned, bool equipped, std::optional<Price> price) {
        return WeaponCard{weapon, owned, equipped, price};
    };
    const std::vector<WeaponCard> rifles{card(1, true, true, std::nullopt),
                                         card(2, false, false, Price{1500, Coin::Cash}),
                                         card(3, false, false, Price{120, Coin::Gold})};
    // The answer is the weapon's number, not its index in the list. Cash equal to the price is
    // enough.
    EXPECT_EQ(Default().DecideWeaponBuy(rifles, {1500, 0, 0, 2, 5}), 2);
    EXPECT_EQ(Default().DecideWeaponBuy(rifles, {1499, 500, 0, 2, 5}), std::nullopt)
        << "the next weapon is the ak47; the m4 behind it waits its turn";
    EXPECT_EQ(Frugal().DecideWeaponBuy(rifles, {9999, 999, 0, 2, 5}), std::nullopt);

    const std::vector<WeaponCard> snipers{card(6, true, true, std::nullopt),
                                          card(7, true, false, std::nullopt),
                                          card(8, false, false, Price{150, Coin::Gold})};
    // With five kits in hand the gold may be spent to the last coin; the next check has the same
    // 150 gold but no kits.
    EXPECT_EQ(Default().DecideWeaponBuy(snipers, {0, 150, 0, 2, 5}), 8);
    EXPECT_EQ(Default().DecideWeaponBuy(snipers, {0, 150, 0, 2, 0}), std::nullopt)
        << "three kits' gold is kept back";
    // The best owned weapon is the one with the highest number: 8 is not owned, so 7 replaces 6.
    // Among the rifles the best owned is already equipped, which leaves nothing to do.
    EXPECT_EQ(Default().DecideEquip(snipers), 7);
    EXPECT_EQ(Default().DecideEquip(rifles), std::nullopt);
}

TEST(CareerPolicyTest, ConsumablesAreToppedUpKitsFirst) {
    struct Case {
        Balances balances;
        std::optional<CareerPolicy::Consumable> expected;
    };
    using C = CareerPolicy::Consumable;
    // A kit that cannot be paid for does not block the grenade: with 29 gold and no kits the
    // choice falls through to it. Two grenades and three kits are enough to stop buying.
    const Case cases[] = {
        {{1000, 100, 20, 0, 0}, C::HealthKit},
        {{1000, 29, 20, 0, 0}, C::Grenade},
        {{1000, 100, 20, 0, 3}, C::Grenade},
        {{299, 100, 20, 0, 3}, std::nullopt},
        {{1000, 100, 20, 2, 3}, std::nullopt},
        {{1000, 100, 20, -1, -1}, std::nullopt},  // not the briefing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Default().DecideConsumable(c.balances), c.expected)
            << c.balances.cash << " cash " << c.balances.gold << " gold " << c.balances.grenades
            << " grenades " << c.balances.healthKits << " kits";
    EXPECT_EQ(Frugal().DecideConsumable({1000, 100, 20, 0, 0}), std::nullopt);
}

TEST(CareerPolicyTest, AfterAResultTheMenuIsTakenWhenNextWouldNotGoOnOrMoneyWaits) {
    const Price ak47{1500, Coin::Cash};
    struct Case {
        const char* what;
        int mission;
        LevelBoard board;
        Balances estimate;
        AfterWin expected;
    };
    // The board already includes the win being decided on, as Board(5, 2) does for mission 5. The
    // estimates leave out the grenades and kits, which take their defaults.
    const Case cases[] = {
        {"mid-chapter, nothing to buy", 5, Board(5, 2), {100, 0, 50}, AfterWin::Next},
        {"mid-chapter, the ak47 affordable", 5, Board(5, 2), {1600, 0, 50}, AfterWin::Menu},
        {"a chapter's end", 10, Board(10, 3), {0, 0, 50}, AfterWin::Menu},
        {"NEXT would replay: chapter 1 has 20 stars", 12, Board(12, 2), {0, 0, 50}, AfterWin::Menu},
        {"chapter 1 has 30 stars", 12, Board(12, 3), {0, 0, 50}, AfterWin::Next},
        {"NEXT would replay: chapter 2 has 20 stars", 22, Board(22, 2), {0, 0, 50}, AfterWin::Menu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Default().DecideAfterWin(c.mission, c.board, c.estimate, ak47), c.expected)
            << c.what;
    EXPECT_EQ(Frugal().DecideAfterWin(5, Board(5, 2), {9999, 0, 50}, ak47), AfterWin::Next);
    // The last argument counts losses in a row. After a single loss the price must be both known
    // and covered: 1500 cash is enough for the ak47, 1499 is not.
    EXPECT_EQ(Default().DecideAfterLoss({1500, 0, 50}, ak47, 1), AfterLoss::Upgrade);
    EXPECT_EQ(Default().DecideAfterLoss({1499, 0, 50}, ak47, 1), AfterLoss::Restart);
    EXPECT_EQ(Default().DecideAfterLoss({1500, 0, 50}, std::nullopt, 1), AfterLoss::Restart);
    EXPECT_EQ(Default().DecideAfterLoss({0, 0, 50}, ak47, 2), AfterLoss::Upgrade)
        << "a second loss in a row sends the player to look at his guns";
    EXPECT_EQ(Frugal().DecideAfterLoss({9999, 0, 50}, ak47, 5), AfterLoss::Restart);
}

}  // namespace
}  // namespace autoplay
