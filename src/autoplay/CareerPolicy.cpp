/*
 * Makes the player's choices about spending, equipping and missions from plain values, without
 * touching the screen. The caller passes in the cards, rows, board and balances it has read and
 * carries out the answer, where an empty optional means there is nothing to do. No choice is
 * remembered between calls, so the same input gives the same answer, and a caller may ask again on
 * every pass.
 */
#include "autoplay/CareerPolicy.h"

#include <algorithm>

namespace autoplay {

namespace {

// Missions count from 1: 10 gives 9 / 10 + 1 = 1, and 11 gives 2.
int ChapterOf(int mission) {
    return (mission - 1) / 10 + 1;
}

// Both ends are included.
int StarsIn(const LevelBoard& board, int firstMission, int lastMission) {
    int stars = 0;
    for (int n = firstMission; n <= lastMission; ++n)
        stars += board[static_cast<std::size_t>(n - 1)].stars;
    return stars;
}

}  // namespace

const std::vector<std::string>& CareerPolicy::Names() {
    static const std::vector<std::string> names{"default", "none"};
    return names;
}

// The flag decides whether the policy spends. "none" still equips weapons and chooses missions.
// The names accepted here must match the list in Names().
std::optional<CareerPolicy> CareerPolicy::Named(std::string_view name) {
    if (name == "default") return CareerPolicy("default", true);
    if (name == "none") return CareerPolicy("none", false);
    return std::nullopt;
}

// goldKept lowers the gold at hand and leaves cash alone: with 50 gold and 20 kept, a price of 40
// gold is out of reach.
bool CareerPolicy::Affords(const Balances& b, const Price& p, int goldKept) {
    return p.coin == Coin::Cash ? b.cash >= p.amount : b.gold - goldKept >= p.amount;
}

int CareerPolicy::GoldKept(const Balances& b) const {
    // Health kits keep a mission alive; the gold for topping them up is not spent elsewhere.
    if (b.healthKits < 0 || b.healthKits >= kKitsWanted) return 0;
    // One kit's price for each kit missing. As kits are bought the reserve shrinks by the same
    // amount.
    return (kKitsWanted - b.healthKits) * kKitPrice;
}

// Kits come before grenades. The gold check ignores the reserve, because kits are what the reserve
// is for.
std::optional<CareerPolicy::Consumable> CareerPolicy::DecideConsumable(const Balances& b) const {
    if (!spends_) return std::nullopt;
    if (b.healthKits >= 0 && b.healthKits < kKitsWanted && b.gold >= kKitPrice)
        return Consumable::HealthKit;
    if (b.grenades >= 0 && b.grenades < kGrenadesWanted && b.cash >= kGrenadePrice)
        return Consumable::Grenade;
    return std::nullopt;
}

// Gives the first row that can still be upgraded but has no known price.
std::optional<int> CareerPolicy::RowToInspect(const std::vector<StatRow>& rows) const {
    if (!spends_) return std::nullopt;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].full && !rows[i].next) return static_cast<int>(i);
    return std::nullopt;
}

// Picks the cheapest upgrade that can be paid without touching the kit reserve: 40 gold ranks as
// 800 cash and loses to 500 cash. On equal worth the earlier row stays.
std::optional<int> CareerPolicy::DecideUpgrade(const std::vector<StatRow>& rows,
                                               const Balances& b) const {
    if (!spends_) return std::nullopt;
    std::optional<int> best;
    // Gold is scarcer than cash: a gold price counts as this many cash when comparing.
    constexpr int kCashPerGold = 20;
    auto worth = [](const Price& p) {
        return p.coin == Coin::Gold ? p.amount * kCashPerGold : p.amount;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const StatRow& row = rows[i];
        if (row.full || !row.next || !Affords(b, *row.next, GoldKept(b))) continue;
        if (!best || worth(*row.next) < worth(*rows[static_cast<std::size_t>(*best)].next))
            best = static_cast<int>(i);
    }
    return best;
}

// Looks only at the lowest unowned weapon of each class. If that one has no known price or costs
// too much, the class is passed over, not searched for a later weapon.
std::optional<int> CareerPolicy::DecideWeaponBuy(const std::vector<WeaponCard>& cards,
                                                 const Balances& b) const {
    if (!spends_) return std::nullopt;
    for (int firstOfClass : {1, 6}) {
        const WeaponCard* next = nullptr;
        for (const WeaponCard& card : cards)
            if (card.weapon >= firstOfClass && card.weapon < firstOfClass + 5 && !card.owned &&
                (next == nullptr || card.weapon < next->weapon))
                next = &card;
        if (next != nullptr && next->price && Affords(b, *next->price, GoldKept(b)))
            return next->weapon;
    }
    return std::nullopt;
}

// Equipping costs nothing, so spends_ is not asked. With weapons 1 to 3 owned and 2 equipped the
// answer is 3; a class with nothing owned leaves best at 0 and gives no answer.
std::optional<int> CareerPolicy::DecideEquip(const std::vector<WeaponCard>& cards) const {
    for (int firstOfClass : {1, 6}) {
        int best = 0;
        int equipped = 0;
        for (const WeaponCard& card : cards) {
            if (card.weapon < firstOfClass || card.weapon >= firstOfClass + 5) continue;
            if (card.owned) best = std::max(best, card.weapon);
            if (card.equipped) equipped = std::max(equipped, card.weapon);
        }
        if (best > equipped) return best;
    }
    return std::nullopt;
}

// Aims for the first unlocked mission without a star; mission 1 counts as unlocked even on a blank
// board. If that mission's chapter still lacks stars, an earlier won mission is replayed instead.
// Empty when no such mission exists or no replay could gain a star.
std::optional<int> CareerPolicy::DecideMission(const LevelBoard& board) {
    std::optional<int> target;
    for (int n = 1; n <= 30 && !target; ++n) {
        const MissionTile& tile = board[static_cast<std::size_t>(n - 1)];
        if ((tile.unlocked || n == 1) && tile.stars == 0) target = n;
    }
    if (!target) return std::nullopt;
    const int chapter = ChapterOf(*target);
    const bool shut = (chapter == 2 && StarsIn(board, 1, 10) < kChapter2Stars) ||
                      (chapter == 3 && StarsIn(board, 1, 20) < kChapter3Stars);
    if (!shut) return target;
    // Stars are what open the chapter: replay the won mission with the most of them to gain.
    std::optional<int> replay;
    const int last = chapter == 2 ? 10 : 20;
    for (int n = 1; n <= last; ++n) {
        const MissionTile& tile = board[static_cast<std::size_t>(n - 1)];
        // Leaves out missions not yet won and those already at 3 stars. The strict comparison
        // below keeps the earliest on a tie: with 2, 1, 1 stars in missions 1 to 3, mission 2 is
        // replayed.
        if (tile.stars == 0 || tile.stars >= 3) continue;
        if (!replay || tile.stars < board[static_cast<std::size_t>(*replay - 1)].stars) replay = n;
    }
    return replay;
}

// Goes on to the next mission unless there is a reason for the menu: the end of a chapter, too few
// stars in the chapter before this one, or a wanted item that the estimated balance can now pay
// for.
AfterWin CareerPolicy::DecideAfterWin(int mission, const LevelBoard& board,
                                      const Balances& estimate, std::optional<Price> wanted) const {
    if (mission % 10 == 0) return AfterWin::Menu;
    if (mission > 10 && mission < 20 && StarsIn(board, 1, 10) < kNextChapter1Stars)
        return AfterWin::Menu;
    if (mission > 20 && mission < 30 && StarsIn(board, 11, 20) < kNextChapter2Stars)
        return AfterWin::Menu;
    if (spends_ && wanted && Affords(estimate, *wanted)) return AfterWin::Menu;
    return AfterWin::Next;
}

// A policy that does not spend restarts, since the workshop could do nothing for it. Otherwise an
// affordable want leads to the upgrade at the first loss, and without one it takes
// kLossesBeforeWorkshop losses in a row.
AfterLoss CareerPolicy::DecideAfterLoss(const Balances& estimate, std::optional<Price> wanted,
                                        int lossesInARow) const {
    if (!spends_) return AfterLoss::Restart;
    if (wanted && Affords(estimate, *wanted)) return AfterLoss::Upgrade;
    if (lossesInARow >= kLossesBeforeWorkshop) return AfterLoss::Upgrade;
    return AfterLoss::Restart;
}

}  // namespace autoplay
