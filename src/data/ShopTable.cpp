/*
 * Builds the store's catalogue from the "shop" section and answers price lookups on it. Read first
 * gives every slot a default name, then lays the entries found in the file over those slots, using
 * ReadWeapon and ReadPackage, which both get their amounts from ReadPrice. A default Price has no
 * currency and so counts as not for sale, which is why a failed read can simply return an empty
 * one. The lookups depend on a weapon's slot being its number minus one.
 */
#include "data/ShopTable.h"

#include <algorithm>

namespace data {

namespace {

// The ceiling is the same for cash and gold, since ReadPrice applies it before the currency is
// looked at.
constexpr int kMaxPrice = 10'000'000;
constexpr int kMaxStock = 10'000;

bool IsRifle(int weapon) {
    return weapon >= 1 && weapon <= 5;
}
// These are the first rifle and the first sniper rifle; ReadWeapon leaves their price at not for
// sale.
bool StartsOwned(int weapon) {
    return weapon == 1 || weapon == 6;
}

// {"cash": 1500} or {"gold": 120}: one currency and a whole amount.
Price ReadPrice(const DataNode& n) {
    // Each failure here returns a Price with Currency::None, so the caller needs no error check of
    // its own.
    if (!n.ExpectObject("a price such as {\"cash\": 1500} or {\"gold\": 120}")) return {};
    const std::vector<std::string> keys = n.Keys();
    // The size is tested first because keys[0] does not exist for an empty object.
    if (keys.size() != 1 || (keys[0] != "cash" && keys[0] != "gold")) {
        n.Problem("expected exactly one of \"cash\" or \"gold\"; not for sale");
        return {};
    }
    // The fallback -1 lies outside the accepted range, so a failed read can be told from an amount
    // of 0, which is a valid price.
    const int amount = n[keys[0]].Int(-1, 0, kMaxPrice);
    if (amount < 0) return {};  // reported by the read
    return Price{keys[0] == "cash" ? Currency::Cash : Currency::Gold, amount};
}

// Fills one slot of the catalogue. A faulty part is reported and keeps its default, while the rest
// of the entry is still read.
ShopWeapon ReadWeapon(const DataNode& n, int weapon) {
    ShopWeapon w;
    w.weapon = weapon;
    n.AllowOnly({"weapon", "name", "price", "upgrades", "burst"});
    w.name = n["name"].String("weapon " + std::to_string(weapon));
    if (StartsOwned(weapon)) {
        if (n.Has("price")) n["price"].Problem("every player owns this weapon from the start");
    } else {
        w.price = ReadPrice(n["price"]);
    }
    // The loop stops at the shorter of the list and the array. With three entries, upgrades[0] to
    // upgrades[2] are set and the steps from levels 3 and 4 stay not for sale.
    const std::vector<DataNode> steps = n["upgrades"].Items(ShopTable::kUpgradeSteps);
    for (std::size_t i = 0; i < steps.size() && i < w.upgrades.size(); ++i)
        w.upgrades[i] = ReadPrice(steps[i]);
    if (IsRifle(weapon)) {
        w.burst = ReadPrice(n["burst"]);
    } else if (n.Has("burst")) {
        n["burst"].Problem("a sniper rifle has no burst to buy");
    }
    return w;
}

// Hands back an empty handler when the name is not one of kPackages, and Read drops such a
// package.
ShopPackage ReadPackage(const DataNode& n) {
    ShopPackage p;
    n.AllowOnly({"handler", "price", "gernade", "health", "weapons"});
    // Choice gives the index of the matching name, which is used to index kPackages again, so both
    // must list the names in the same order.
    const int which = n["handler"].Choice({ShopTable::kPackages[0], ShopTable::kPackages[1]}, -1);
    if (which >= 0) p.handler = std::string(ShopTable::kPackages[static_cast<std::size_t>(which)]);
    p.price = ReadPrice(n["price"]);
    p.gernade = n["gernade"].Int(0, 0, kMaxStock);
    p.health = n["health"].Int(0, 0, kMaxStock);
    for (const DataNode& weapon : n["weapons"].Items()) {
        // Weapon numbers start at 1, so the fallback 0 marks an entry that could not be read and
        // is left out of the grant.
        const int number = weapon.Int(0, 1, ShopTable::kWeaponCount);
        if (number != 0) p.weapons.push_back(number);
    }
    return p;
}

}  // namespace

std::string_view CurrencyName(Currency currency) {
    switch (currency) {
        case Currency::Cash:
            return "cash";
        case Currency::Gold:
            return "gold";
        case Currency::None:
            break;
    }
    return "none";
}

ShopTable ShopTable::Read(DataFile& file) {
    ShopTable out;
    // Done before anything is read, so that a slot has its number and a name even if the section
    // is missing or has no entry for it.
    for (int i = 0; i < kWeaponCount; ++i) {
        out.weapons_[static_cast<std::size_t>(i)].weapon = i + 1;
        out.weapons_[static_cast<std::size_t>(i)].name = "weapon " + std::to_string(i + 1);
    }
    DataNode root = file.Root();
    DataNode shop = root[kSection];
    // The root is tested first, so a file whose root is no object gets no further complaint here
    // about its section.
    if (root.IsObject() && shop.ExpectObject("the store's catalogue")) {
        shop.AllowOnly({"weapons", "packages"});
        std::array<bool, kWeaponCount> seen{};
        for (const DataNode& n : shop["weapons"].Items()) {
            if (!n.ExpectObject("a weapon of the store")) continue;
            const int weapon = n["weapon"].Int(0, 1, kWeaponCount);
            if (weapon == 0) continue;  // reported by the read
            const auto slot = static_cast<std::size_t>(weapon - 1);
            // The first entry for a number stands; a later one is reported and its contents are
            // not read.
            if (seen[slot]) {
                n["weapon"].Problem("a second entry for weapon " + std::to_string(weapon));
                continue;
            }
            seen[slot] = true;
            out.weapons_[slot] = ReadWeapon(n, weapon);
        }
        for (int i = 0; i < kWeaponCount; ++i)
            if (!seen[static_cast<std::size_t>(i)])
                shop["weapons"].Problem("no entry for weapon " + std::to_string(i + 1) +
                                        "; nothing of it is for sale");
        for (const DataNode& n : shop["packages"].Items()) {
            if (!n.ExpectObject("a package")) continue;
            ShopPackage p = ReadPackage(n);
            if (p.handler.empty()) continue;
            // Package searches what has been added so far, so the first package of a handler wins
            // here too.
            if (out.Package(p.handler) != nullptr) {
                n["handler"].Problem("a second package \"" + p.handler + "\"");
                continue;
            }
            out.packages_.push_back(std::move(p));
        }
        for (std::string_view handler : kPackages)
            if (out.Package(handler) == nullptr)
                shop["packages"].Problem("no package \"" + std::string(handler) +
                                         "\"; it is not for sale");
    }
    return out;
}

// Returns a reference into the table, which must outlive it. The range check comes before the
// subtraction, so 0 and 11 both reach none_ and not the array.
const ShopWeapon& ShopTable::Weapon(int weapon) const {
    if (weapon < 1 || weapon > kWeaponCount) return none_;
    return weapons_[static_cast<std::size_t>(weapon - 1)];
}

// Only the level is checked here, as Weapon deals with a bad number. Level 4 gives the last step,
// to level 5; level 5 gives a price that is not for sale.
Price ShopTable::UpgradePrice(int weapon, int level) const {
    if (level < 0 || level >= kUpgradeSteps) return {};
    return Weapon(weapon).upgrades[static_cast<std::size_t>(level)];
}

// The pointer leads into packages_, so it holds only while the table lives and the vector does not
// change.
const ShopPackage* ShopTable::Package(std::string_view handler) const {
    auto it = std::find_if(packages_.begin(), packages_.end(),
                           [&](const ShopPackage& p) { return p.handler == handler; });
    return it == packages_.end() ? nullptr : &*it;
}

}  // namespace data
