#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataTable.h"

namespace data {

enum class Currency { None, Cash, Gold };

// What something in the store costs. A price the data file could not give is not for sale:
// nothing is ever handed out for free because a number was mistyped.
struct Price {
    Currency currency = Currency::None;
    int amount = 0;
    bool forSale() const { return currency != Currency::None; }
    bool operator==(const Price&) const = default;
};

// One weapon as the store and the workshop sell it, by weapon number (1..5 the assault rifles,
// 6..10 the sniper rifles).
struct ShopWeapon {
    int weapon = 0;
    std::string name;  // as the menu shows it ("mp5", "msr-Vantora")
    Price price;       // not for sale for the two weapons every player starts with
    // upgrades[L]: the step of damage, magazine or range from level L to L + 1 (L = 0..4).
    std::array<Price, 5> upgrades{};
    Price burst;  // assault rifles only; sniper rifles always fire in bursts
};

// A bundle of consumables and weapons, named by the store button that buys it.
struct ShopPackage {
    std::string handler;  // "FresherPackage", "LuxuryPackage"
    Price price;
    int gernade = 0;
    int health = 0;
    std::vector<int> weapons;  // weapon numbers granted
};

// The store's catalogue: the "shop" section of data/weapons.json. Every fault is reported with
// the file and the JSON path; a weapon left out gets a name of its own number and nothing for
// sale, a broken price leaves that one thing not for sale.
class ShopTable : public DataTable<ShopTable> {
public:
    static constexpr int kWeaponCount = 10;
    static constexpr int kUpgradeSteps = 5;
    static constexpr std::string_view kSection = "shop";
    static constexpr std::array<std::string_view, 2> kPackages{"FresherPackage", "LuxuryPackage"};

    // Reads the section from a weapons file (its other sections are not looked at).
    static ShopTable Read(DataFile& file);

    // The weapon of that number; outside 1..10 an empty entry with nothing for sale.
    const ShopWeapon& Weapon(int weapon) const;
    std::string_view Name(int weapon) const { return Weapon(weapon).name; }
    Price WeaponPrice(int weapon) const { return Weapon(weapon).price; }
    // The step from level to level + 1 of any of the three levelled stats; not for sale from a
    // level outside 0..4 (a stat at its top, or a stored level no step leads from).
    Price UpgradePrice(int weapon, int level) const;
    Price BurstPrice(int weapon) const { return Weapon(weapon).burst; }
    // The package bought by that handler, or nullptr.
    const ShopPackage* Package(std::string_view handler) const;

private:
    std::array<ShopWeapon, kWeaponCount> weapons_{};
    ShopWeapon none_{};  // what a number outside 1..10 finds
    std::vector<ShopPackage> packages_;
};

std::string_view CurrencyName(Currency currency);

}  // namespace data
