/*
 * Holds the shop part of the shipped weapons file to its rules, then checks how parsing copes with
 * damage. One test reads the file as it is, one breaks a fresh copy for each case and parses the
 * result, and one feeds in text that is cut off. A failed parse must still give a table that can
 * be queried: it lists its problems, and what could not be read is not for sale.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ShippedData.h"
#include "data/ShopTable.h"
#include "data/WeaponTable.h"

using data::Currency;
using data::Price;
using data::ShopTable;
using nlohmann::json;

namespace {

// Looks through all the problems, not just the first, because one breakage may raise several. The
// fragment may stand anywhere in the text, so a case can check the place without fixing the
// wording.
bool Mentions(const ShopTable& table, std::string_view fragment) {
    for (const std::string& p : table.problems())
        if (p.find(fragment) != std::string::npos) return true;
    return false;
}

TEST(ShopTable, TheShippedCatalogueIsCompleteAndTheWeaponsFileStillReads) {
    ShopTable shop = ShopTable::Parse(ShippedFile("weapons.json"), "weapons.json");
    EXPECT_TRUE(shop.ok()) << (shop.problems().empty() ? "" : shop.problems().front());
    // The weapon table is parsed from the same file, so the shop section must not make it fail.
    EXPECT_TRUE(data::WeaponTable::Parse(ShippedFile("weapons.json"), "weapons.json").ok());
    for (int weapon = 1; weapon <= 10; ++weapon) {
        SCOPED_TRACE(weapon);
        EXPECT_FALSE(shop.Name(weapon).empty());
        EXPECT_EQ(shop.WeaponPrice(weapon).forSale(), weapon != 1 && weapon != 6);
        EXPECT_EQ(shop.BurstPrice(weapon).forSale(), weapon <= 5);
        // Dearer step by step within a currency; cash for the first three, gold after.
        for (int level = 0; level < 5; ++level) {
            Price p = shop.UpgradePrice(weapon, level);
            EXPECT_EQ(p.currency, level < 3 ? Currency::Cash : Currency::Gold) << level;
            // Level 0 has no step before it, and level 3 is the first in gold, so its amount
            // cannot be set against the cash of level 2.
            if (level != 0 && level != 3) {
                EXPECT_GT(p.amount, shop.UpgradePrice(weapon, level - 1).amount) << level;
            }
        }
        // The steps are levels 0 to 4; 5 is the first past the end.
        for (int level : {-1, 5, 7})
            EXPECT_FALSE(shop.UpgradePrice(weapon, level).forSale()) << level;
    }
    EXPECT_EQ(shop.Name(10), "msr-Vantora");
    EXPECT_EQ(shop.UpgradePrice(1, 1), (Price{Currency::Cash, 600}));
    ASSERT_NE(shop.Package("LuxuryPackage"), nullptr);
    EXPECT_EQ(shop.Package("LuxuryPackage")->price, (Price{Currency::Gold, 300}));
    EXPECT_EQ(shop.Package("FresherPackage")->weapons, (std::vector<int>{2, 7}));
    // Weapon numbers just outside 1 to 10 must still give an entry, with upgrades that can be
    // indexed, but one that sells nothing.
    EXPECT_FALSE(shop.Weapon(0).price.forSale());
    EXPECT_FALSE(shop.Weapon(11).upgrades[1].forSale());
}

// Each breakage is reported at its place and leaves only that thing not for sale.
TEST(ShopTable, ABrokenEntryIsReportedAndSellsNothing) {
    // breakIt edits the parsed file, place is text that some problem must contain, and safe checks
    // what the damaged table still answers. Places count entries from 0 and lookups count weapons
    // from 1, so shop.weapons[1] is weapon 2.
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* place;
        std::function<bool(const ShopTable&)> safe;
    };
    const Case cases[] = {
        {"a price in an unknown currency",
         [](json& j) {
             j["shop"]["weapons"][1]["price"] = {{"diamonds", 5}};
         },
         "shop.weapons[1].price", [](const ShopTable& t) { return !t.WeaponPrice(2).forSale(); }},
        {"a negative price", [](json& j) { j["shop"]["weapons"][3]["price"]["cash"] = -3000; },
         "shop.weapons[3].price.cash",
         [](const ShopTable& t) { return !t.WeaponPrice(4).forSale(); }},
        {"a price as text", [](json& j) { j["shop"]["weapons"][0]["upgrades"][2] = "900 cash"; },
         "shop.weapons[0].upgrades[2]",
         [](const ShopTable& t) {
             // Only the unreadable step is lost: level 2 sells nothing while level 3 keeps its
             // price.
             return !t.UpgradePrice(1, 2).forSale() && t.UpgradePrice(1, 3).forSale();
         }},
        {"four upgrade steps", [](json& j) { j["shop"]["weapons"][6]["upgrades"].erase(4); },
         "shop.weapons[6].upgrades", [](const ShopTable&) { return true; }},
        {"a burst for a sniper",
         [](json& j) {
             j["shop"]["weapons"][7]["burst"] = {{"gold", 5}};
         },
         "shop.weapons[7].burst", [](const ShopTable& t) { return !t.BurstPrice(8).forSale(); }},
        {"a starting weapon with a price",
         [](json& j) {
             j["shop"]["weapons"][5]["price"] = {{"cash", 10}};
         },
         "shop.weapons[5].price", [](const ShopTable& t) { return !t.WeaponPrice(6).forSale(); }},
        {"a weapon left out", [](json& j) { j["shop"]["weapons"].erase(8); }, "weapon 9",
         [](const ShopTable& t) { return !t.WeaponPrice(9).forSale() && t.Name(9) == "weapon 9"; }},
        {"a weapon twice", [](json& j) { j["shop"]["weapons"][2]["weapon"] = 2; },
         "second entry for weapon 2", [](const ShopTable& t) { return t.Name(2) == "ak47"; }},
        {"a package left out", [](json& j) { j["shop"]["packages"].erase(1); }, "LuxuryPackage",
         [](const ShopTable& t) { return t.Package("LuxuryPackage") == nullptr; }},
        {"a misspelt field", [](json& j) { j["shop"]["weapons"][0]["upgrade"] = json::array(); },
         "upgrade", [](const ShopTable& t) { return t.UpgradePrice(1, 1).forSale(); }},
        {"no shop at all", [](json& j) { j.erase("shop"); }, "shop",
         [](const ShopTable& t) { return !t.WeaponPrice(2).forSale(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed anew for each case, so that one breakage cannot leak into the next.
        json j = json::parse(ShippedFile("weapons.json"));
        c.breakIt(j);
        ShopTable table = ShopTable::Parse(j.dump(), "weapons.json");
        EXPECT_FALSE(table.ok());
        EXPECT_TRUE(Mentions(table, c.place))
            << (table.problems().empty() ? "" : table.problems().front());
        EXPECT_TRUE(Mentions(table, "weapons.json"));
        EXPECT_TRUE(c.safe(table));
    }
}

// The text ends inside an array, so there is no entry to fall back on, yet lookups must still
// answer.
TEST(ShopTable, AFileThatIsNoJsonSellsNothing) {
    ShopTable table = ShopTable::Parse("{\"shop\": [1, 2", "weapons.json");
    EXPECT_FALSE(table.ok());
    for (int weapon = 1; weapon <= 10; ++weapon)
        EXPECT_FALSE(table.UpgradePrice(weapon, 1).forSale());
    EXPECT_EQ(table.Package("FresherPackage"), nullptr);
}

}  // namespace
