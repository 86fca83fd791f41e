#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace autoplay {

// The currencies a price can be in.
enum class Coin { Cash, Gold };

struct Price {
    int amount = 0;
    Coin coin = Coin::Cash;
};

// What a player holds, as the menu's counts show it.
struct Balances {
    int cash = 0;
    int gold = 0;
    int energy = 0;
    int grenades = -1;  // -1: not on this screen
    int healthKits = -1;
};

// One stat row of the workshop as it reads: the level, whether it is at its top, and (once
// its page was selected) the price of its next level.
struct StatRow {
    std::string name;  // "damage", "bullets", "range"
    int level = 0;
    bool full = false;
    std::optional<Price> next;
};

// One weapon card of the store.
struct WeaponCard {
    int weapon = 0;  // 1..10
    bool owned = false;
    bool equipped = false;
    std::optional<Price> price;  // for sale: what the buy button says
};

// One mission of level selection as the player last saw it.
struct MissionTile {
    bool seen = false;
    bool unlocked = false;
    int stars = 0;  // earned, 0..3
};

// What the bot remembers of level selection: the thirty missions' tiles.
using LevelBoard = std::array<MissionTile, 30>;

enum class AfterWin { Next, Menu };
enum class AfterLoss { Restart, Upgrade };

// The choices a player makes between missions: what to buy, what to play next and what to do
// after a result. Each is a plain function of what the screen shows (and what the bot remembers
// of earlier screens), so a policy can be tried on small made-up screens.
class CareerPolicy {
public:
    // "default" (spends as described under Decide*), "none" (never spends: the economy as it
    // pays with nothing bought). Unknown names give nullopt.
    static std::optional<CareerPolicy> Named(std::string_view name);
    static const std::vector<std::string>& Names();

    const std::string& name() const { return name_; }
    bool spends() const { return spends_; }

    // Consumables bought in the briefing: a grenade (cash) when fewer than kGrenadesWanted are
    // left, a health kit (gold) when fewer than kKitsWanted; one item at a time, kits first.
    // nullopt when nothing is wanted or affordable.
    enum class Consumable { Grenade, HealthKit };
    std::optional<Consumable> DecideConsumable(const Balances& b) const;

    // The workshop: the cheapest stat of the shown weapon whose price is known and affordable,
    // keeping back the gold a health kit needs while kits are low. Ties go to the earlier row.
    // The index into rows, or nullopt.
    std::optional<int> DecideUpgrade(const std::vector<StatRow>& rows, const Balances& b) const;
    // Which row's page to open to learn its price: the first row not at its top whose price is
    // still unknown, or nullopt when every open row's price is known.
    std::optional<int> RowToInspect(const std::vector<StatRow>& rows) const;

    // The store: the next weapon to buy in a class (the lowest-numbered one not owned) when its
    // price is affordable. nullopt when none.
    std::optional<int> DecideWeaponBuy(const std::vector<WeaponCard>& cards,
                                       const Balances& b) const;
    // An owned weapon better than the equipped one of its class (the higher number): equip it.
    std::optional<int> DecideEquip(const std::vector<WeaponCard>& cards) const;

    // Which mission to play from level selection: the lowest unlocked mission not yet won; if
    // the chapter it is in is shut by the star gate, the mission of the earlier chapters with
    // the fewest stars (the lowest number among equals). nullopt when all thirty are won or no
    // mission can be played.
    static std::optional<int> DecideMission(const LevelBoard& board);
    // Stars a chapter needs: chapter 2 opens with kChapter2Stars of chapter 1's, chapter 3
    // with kChapter3Stars of chapters 1 and 2 together.
    static constexpr int kChapter2Stars = 22;
    static constexpr int kChapter3Stars = 45;

    // After a win: NEXT goes straight on; the menu is taken at a chapter's end, when NEXT's
    // own star rule would only replay the mission (the previous chapter short of
    // kNextChapter1Stars or kNextChapter2Stars), and when the money seen is enough for what
    // the player wanted to buy last time in the menu.
    AfterWin DecideAfterWin(int mission, const LevelBoard& board, const Balances& estimate,
                            std::optional<Price> wanted) const;
    static constexpr int kNextChapter1Stars = 22;
    static constexpr int kNextChapter2Stars = 23;
    // After a loss: the workshop when a purchase the player wanted is affordable, or when the
    // mission has now been lost kLossesBeforeWorkshop times in a row (a player who keeps
    // losing goes to look at his guns); else again.
    AfterLoss DecideAfterLoss(const Balances& estimate, std::optional<Price> wanted,
                              int lossesInARow) const;
    static constexpr int kLossesBeforeWorkshop = 2;

    static bool Affords(const Balances& b, const Price& p, int goldKept = 0);

    static constexpr int kGrenadesWanted = 2;
    static constexpr int kKitsWanted = 3;
    static constexpr int kGrenadePrice = 300;
    static constexpr int kKitPrice = 30;

private:
    CareerPolicy(std::string name, bool spends) : name_(std::move(name)), spends_(spends) {}
    int GoldKept(const Balances& b) const;

    std::string name_;
    bool spends_ = true;
};

}  // namespace autoplay
