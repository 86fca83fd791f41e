/*
 * Plays the menus and result panels by pressing one on-screen button at a time. BeginFrame
 * advances the bot's clock, lifts the finger and, once the last press has settled, hands the frame
 * to MissionScreens or MenuScreens, which choose a button from what the reader shows and press it
 * through Tap. No sequence is planned ahead: a pass reads the screen anew, takes one step and
 * returns. What must last between passes sits in members with different lifetimes: one scene load
 * (reset by SceneLoaded), one day (reset by NewSession) or the whole career, such as board_,
 * known_ and wanted_.
 */
#include "autoplay/CareerBot.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/engine/ui/UiSystem.h"

namespace autoplay {

namespace {

// Stands in for a frame time that is not positive, so that the bot's clock moves on and its waits
// still end.
constexpr float kFallbackFrame = 1.0f / 60.0f;
// Seconds to let a screen settle after a press: a page switch, a panel's animation, a
// reward's particles before its panel goes.
constexpr double kQuick = 0.25;
constexpr double kPanel = 0.8;
constexpr double kReward = 1.8;
constexpr double kSpinTurn = 3.0;
// Seconds an asked-for ad may take to play and give its award: a whole video and a margin.
constexpr double kAdWait = 9.0;
// Seconds from the win panel until its last star has shown.
constexpr double kStarsShown = 1.6;
// The mission scene's panels are looked at this many frames apart: a player's glance.
constexpr int kMissionGlance = 15;
// Seconds with nothing to press on a menu before the bot says it is stuck.
constexpr double kStuckAfter = 90.0;
// Energy one mission start takes: the least the bot needs before it presses start, and what it
// subtracts from its own estimate on the win and lose panels.
constexpr int kStartCost = 5;

// The row index 0..2 is shared by both tables, rowPrice_ and rowPriceLevel_. A stat name with
// "Rate" or "P" added gives the widget that holds its level or shows it selected.
constexpr const char* kStatNames[3] = {"damage", "bullets", "range"};
constexpr const char* kStatPages[3] = {"OnDamage", "OnBullets", "OnRange"};

// A gold price counts as this many cash when two wants are compared.
constexpr int kCashPerGold = 20;
// For ranking only, not for paying: 60 gold ranks as 1200 cash and so counts as cheaper than 1500
// cash.
int Worth(const Price& p) {
    return p.coin == Coin::Gold ? p.amount * kCashPerGold : p.amount;
}

std::string PriceText(const Price& p) {
    return std::to_string(p.amount) + (p.coin == Coin::Gold ? " gold" : " cash");
}

std::string N(int n) {
    return std::to_string(n);
}

}  // namespace

const char* NoteKindName(BotNote::Kind kind) {
    switch (kind) {
        case BotNote::Kind::Welcome:
            return "welcome";
        case BotNote::Kind::Daily:
            return "daily";
        case BotNote::Kind::Spin:
            return "spin";
        case BotNote::Kind::Video:
            return "video";
        case BotNote::Kind::FreeReward:
            return "free";
        case BotNote::Kind::Bought:
            return "bought";
        case BotNote::Kind::FailUpgrade:
            return "fail upgrade";
    }
    return "note";
}

CareerBot::CareerBot(engine::World& world, CareerPolicy policy, double missionTimeLimit)
    : world_(world),
      policy_(std::move(policy)),
      missionTimeLimit_(missionTimeLimit),
      reader_(world) {}

// The tried flags come back with every scene load, but the count falls to zero only in NewSession,
// so reloading the menu cannot stretch the day's limit of 2.
bool CareerBot::EnergyOfferLeft() const {
    return (!energyVideoTried_ || !energyFreeTried_) && energyOffersToday_ < kEnergyOffersPerDay;
}

// Resets what is limited per day. The per-load flags are left to SceneLoaded.
void CareerBot::NewSession() {
    energyOffersToday_ = 0;
    spinDone_ = false;
    spinVideoDone_ = false;
    goldVideoDone_ = false;
}

// The swap leaves notes_ empty, so a note is handed out once.
std::vector<BotNote> CareerBot::TakeNotes() {
    std::vector<BotNote> notes;
    notes.swap(notes_);
    return notes;
}

// A press still held when the scene goes is cancelled here. Otherwise the next BeginFrame would
// send its release into whatever scene has come up by then.
void CareerBot::SceneUnloading() {
    if (pointerDown_) {
        if (auto* ui = world_.FindSystem<engine::UiSystem>()) ui->PointerCancel(kPointerId);
        pointerDown_ = false;
    }
    reader_.Forget();
}

// Clears what holds for a single load, such as the shop visits, the offers tried and the pages
// looked at. The remembered stars, balances, wanted price and daily chores stay, since the next
// decisions rest on them.
void CareerBot::SceneLoaded() {
    reader_.Forget();
    shopDone_ = riflesDone_ = snipersDone_ = false;
    workshopVisited_.clear();
    pagesSeen_ = 0;
    goHome_ = false;
    purpose_ = Purpose::None;
    energyVideoTried_ = energyFreeTried_ = goldVideoTried_ = false;
    workshopGun_.clear();
    missionSince_ = now_;
    winSeenAt_ = -1.0;
    waiting_ = false;
    idleSince_ = -1.0;
    // A scene load is a screen of its own: give it a moment to build its panels.
    settleUntil_ = now_ + kQuick;
}

// Presses the button bound to the handler and leaves the finger down; the next BeginFrame lifts
// it. False means nothing was pressed and no state changed, which callers use to fall through to
// another button. On success no screen is looked at again until settle seconds have passed, so a
// caller should return after it: a second Tap in the same pass is refused while the finger is
// down.
bool CareerBot::Tap(std::string_view handler, double settle) {
    auto* ui = world_.FindSystem<engine::UiSystem>();
    const std::optional<engine::Vec2> at = reader_.ButtonAt(handler);
    if (ui == nullptr || !at || pointerDown_) return false;
    pointerAt_ = *at;
    ui->PointerDown(kPointerId, pointerAt_);
    pointerDown_ = true;
    settleUntil_ = now_ + settle;
    idleSince_ = -1.0;
    return true;
}

void CareerBot::Note(BotNote::Kind kind, std::string what) {
    notes_.push_back({kind, std::move(what)});
}

// Keeps the cheapest want by Worth; on a tie the earlier one stays.
void CareerBot::Want(const Price& price) {
    if (!wantedNow_ || Worth(price) < Worth(*wantedNow_)) wantedNow_ = price;
}

// A negative reading means the screen gives no such count, and then the last known cash, gold or
// energy stands.
void CareerBot::ReadBalances() {
    // The counts under whichever name the shown screen gives them.
    auto first = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (const int n = reader_.Number(name); n >= 0) return n;
        return -1;
    };
    if (const int cash = first({"cashCount", "cash"}); cash >= 0) known_.cash = cash;
    if (const int gold = first({"goldCount", "gold"}); gold >= 0) known_.gold = gold;
    if (const int energy = first({"energyCount", "energy"}); energy >= 0) known_.energy = energy;
    // These two are overwritten even by a negative reading. The policy takes a negative count as
    // unknown, so it neither buys that item nor keeps gold back for kits.
    known_.grenades = reader_.Number("gernadeCount");
    known_.healthKits = reader_.Number("healthCount");
}

// The order matters: the clock and the release come before the early return, so a tap ends one
// frame later even while the screen is settling. After finished_ or stuck_ is set the clock still
// runs, but nothing more is pressed.
void CareerBot::BeginFrame() {
    float dt = world_.time().unscaledDeltaTime();
    // Written as a negation so that a NaN frame time is caught along with zero and negative ones.
    if (!(dt > 0.0f)) dt = kFallbackFrame;
    now_ += dt;
    ++frame_;
    if (pointerDown_) {
        // The finger comes up one frame after it went down: a tap.
        if (auto* ui = world_.FindSystem<engine::UiSystem>()) ui->PointerUp(kPointerId, pointerAt_);
        pointerDown_ = false;
    }
    if (now_ < settleUntil_ || finished_ || !stuck_.empty()) return;
    // The loading screens name the mission coming, whichever button led there.
    if (const int coming = ScreenReader::NumberIn(reader_.Text("LevelNo"));
        coming >= 1 && coming <= 30)
        playing_ = coming;
    // Any one of these widgets makes this a mission frame. They are tested before the menus, so
    // inMenu() is false during mission loading too.
    const bool missionShown = reader_.Shown("InGameUI") || reader_.Shown("winPanel") ||
                              reader_.Shown("loosePan") || reader_.Shown("LoadingBG") ||
                              reader_.Shown("pausePanell") || reader_.Shown("coming_soon_panel");
    if (missionShown) {
        inMenu_ = false;
        waiting_ = false;
        if (frame_ % kMissionGlance == 0) MissionScreens();
        return;
    }
    MenuScreens();
}

// Deals with the win panel, the lose panel, the coming-soon panel and a mission that runs too
// long, in that order. It takes one step per glance, and the balances it changes are estimates
// that hold until a menu shows the real ones.
void CareerBot::MissionScreens() {
    if (reader_.CanPress("OnWinNext")) {
        // The wait starts at the first glance that finds the button; -1 means not seen yet.
        // Counting before 1.6 s are over could record two stars for a mission that earned three.
        if (winSeenAt_ < 0.0) winSeenAt_ = now_;
        if (now_ - winSeenAt_ < kStarsShown) return;
        int stars = 0;
        for (const char* star : {"star1", "star2", "star3"})
            stars += reader_.Shown(star) ? 1 : 0;
        lossesInARow_ = 0;
        if (playing_ >= 1 && playing_ <= 30) {
            // The tile of mission n is at index n - 1. The larger star count stays, so a replay
            // won with 1 star does not lower an earlier 2.
            MissionTile& tile = board_[static_cast<std::size_t>(playing_ - 1)];
            tile.stars = std::max(tile.stars, stars);
            tile.unlocked = true;
            // Index playing_ is the mission after this one: winning mission 7 opens board_[7],
            // which is mission 8. Mission 30 has no successor, hence the check.
            if (playing_ < 30) board_[static_cast<std::size_t>(playing_)].unlocked = true;
        }
        // A negative reading means no number is shown, and the clamp keeps it from being
        // subtracted from the balance.
        known_.cash += std::max(0, reader_.Number("cash"));
        known_.gold += std::max(0, reader_.Number("gold"));
        known_.energy -= kStartCost;  // what going on would charge
        // Mission 30 ends the career right here, without a press on the panel.
        if (playing_ == 30) {
            finished_ = true;
            return;
        }
        // The decision needs the board and balances just updated above. playing_ moves on only
        // when the press went through.
        if (policy_.DecideAfterWin(playing_, board_, known_, wanted_) == AfterWin::Next) {
            if (Tap("OnWinNext", kPanel)) ++playing_;
        } else {
            Tap("OnWinQuit", kPanel);
        }
        winSeenAt_ = -1.0;
        return;
    }
    // The restart's energy and this loss are counted before the policy is asked, so lossesInARow_
    // is 1 after a first loss. The run ends with a win or when the upgrade button is taken.
    if (reader_.CanPress("OnLoseRestart")) {
        known_.energy -= kStartCost;
        ++lossesInARow_;
        if (policy_.DecideAfterLoss(known_, wanted_, lossesInARow_) == AfterLoss::Upgrade) {
            if (Tap("OnFailUpgrade", kPanel)) {
                Note(BotNote::Kind::FailUpgrade, "mission " + N(playing_));
                lossesInARow_ = 0;
            }
        } else {
            Tap("OnLoseRestart", kPanel);
        }
        return;
    }
    // The coming-soon panel, or any panel whose only way on is the menu.
    if (reader_.Shown("coming_soon_panel") && Tap("OnWinQuit", kPanel)) return;
    // A mission that will not end (an enemy out of reach): start it again from the pause panel.
    if (now_ - missionSince_ > missionTimeLimit_) {
        // Takes two glances: the first opens the pause panel, a later one finds its restart
        // button. Resetting missionSince_ gives the new attempt the full time limit.
        if (reader_.CanPress("OnPauseRestart")) {
            Tap("OnPauseRestart", kPanel);
            missionSince_ = now_;
        } else {
            Tap("OnPause", kQuick);
        }
    }
}

// Reward panels and confirmations: whatever screen is under them, they come first.
bool CareerBot::Collect() {
    // Returns true when it pressed something, and MenuScreens then ends its pass. Amounts are read
    // and noted before the press, while the panel still shows them.
    if (reader_.CanPress("CloseAd")) return Tap("CloseAd", kQuick);
    if (reader_.CanPress("OnCollectOneTime")) {
        Note(BotNote::Kind::Welcome, "welcome reward");
        return Tap("OnCollectOneTime", kReward);
    }
    if (reader_.CanPress("DailyRewardCollect")) {
        const bool gold = reader_.Shown("dailyGolder");
        const int amount = reader_.Number(gold ? "dailyGoldR" : "dailyCashR");
        Note(BotNote::Kind::Daily, N(amount) + (gold ? " gold" : " cash"));
        return Tap("DailyRewardCollect", kReward);
    }
    if (reader_.CanPress("OnCollection")) {
        // This text stays when none of cashR, goldR and energyR shows a positive number.
        std::string what = "a free spin";
        for (const char* coin : {"cash", "gold", "energy"})
            if (const int n = reader_.Number(std::string(coin) + "R"); n > 0)
                what = N(n) + " " + coin;
        // offerKind_ was set when the offer was pressed, since this panel is the same for videos
        // and free rewards.
        Note(offerKind_, what);
        // The award has come, so the menus need not sit out the rest of the ad wait.
        awardDue_ = 0.0;
        return Tap("OnCollection", kReward);
    }
    if (reader_.CanPress("BigCollection")) return Tap("BigCollection", kReward);
    if (reader_.CanPress("OnCollect")) {
        // The same handler also closes panels without a wheel prize; only a shown rewardPanel is
        // noted as a spin.
        if (reader_.Shown("rewardPanel")) {
            std::string what = "nothing";
            const std::pair<const char*, const char*> prizes[] = {{"cashPrize", " cash"},
                                                                  {"goldPrize", " gold"},
                                                                  {"energyPrize", " energy"},
                                                                  {"gernadePrize", " grenade"}};
            for (const auto& [icon, coin] : prizes)
                if (reader_.Shown(icon)) what = N(reader_.Number("prizeAmount")) + coin;
            Note(BotNote::Kind::Spin, what);
        }
        return Tap("OnCollect", kReward);
    }
    if (reader_.CanPress("OnPerYes")) return Tap("OnPerYes", kQuick);
    if (reader_.CanPress("DailyReward")) return Tap("DailyReward", kQuick);
    if (reader_.CanPress("crossDaily")) return Tap("crossDaily", kPanel);
    if (reader_.CanPress("CloseLoadingPanel")) return Tap("CloseLoadingPanel", kQuick);
    return false;
}

// The first match wins, so the order is the priority: rewards, then panels lying over a screen,
// then the screens themselves. A screen tested too early would have its buttons pressed while a
// panel still covers them.
void CareerBot::MenuScreens() {
    inMenu_ = true;
    ReadBalances();
    // Comes before the ad wait below, so an award is collected as soon as its panel appears and
    // not after the full 9 seconds.
    if (Collect()) return;
    // An ad was asked for: its award comes after it, or nothing comes when none was to be had.
    if (now_ < awardDue_) return;
    if (reader_.CanPress("OnCross")) return OfferPanel();
    // The top-up panels: on to the free offers when that is what the bot came for.
    if (reader_.CanPress("crossEnergy")) {
        // Tap is last in the condition, so a missing button falls through to closing the panel.
        // Clearing the purpose then keeps the bot from coming back for the same offer.
        if (purpose_ == Purpose::Energy && EnergyOfferLeft() && Tap("OnEnergy", kPanel)) return;
        purpose_ = Purpose::None;
        Tap("crossEnergy", kQuick);
        return;
    }
    if (reader_.CanPress("crossGold")) {
        if (purpose_ == Purpose::Gold && !goldVideoTried_ && Tap("OnGold", kPanel)) return;
        purpose_ = Purpose::None;
        Tap("crossGold", kQuick);
        return;
    }
    if (reader_.CanPress("crossCash")) {
        Tap("crossCash", kQuick);
        return;
    }
    if (reader_.Shown("spinPanel")) return SpinScreen();
    if (reader_.Shown("weaponUpPanel")) return WorkshopScreen();
    if (reader_.Shown("weaponBuyPanel")) return StoreScreen();
    if (reader_.Shown("levelMain")) return LevelScreen();
    if (reader_.Shown("missionPanel")) return BriefingScreen();
    if (reader_.CanPress("OnPlay")) return HubScreen();
    // A loading screen or an ad: nothing to press yet.
    if (idleSince_ < 0.0) idleSince_ = now_;
    if (!waiting_ && now_ - idleSince_ > kStuckAfter) {
        std::string buttons;
        for (const std::string& handler : reader_.Pressable())
            buttons += (buttons.empty() ? "" : ", ") + handler;
        stuck_ = "no screen the bot knows for " + N(static_cast<int>(kStuckAfter)) +
                 " s; buttons shown: " + (buttons.empty() ? "none" : buttons);
    }
}

// Tries the video first and the free reward on a later pass if energy is still below 5. An offer
// is marked as tried before its press, so a missing button is not tried again in this load, and it
// counts toward the day's limit either way.
void CareerBot::OfferPanel() {
    if (purpose_ == Purpose::Energy && known_.energy < kStartCost && EnergyOfferLeft()) {
        if (!energyVideoTried_) {
            energyVideoTried_ = true;
            ++energyOffersToday_;
            offerKind_ = BotNote::Kind::Video;
            if (Tap("energyRewarded", kQuick)) {
                // Holds back menu presses for up to 9 seconds while Collect keeps looking for the
                // award.
                awardDue_ = now_ + kAdWait;
                return;
            }
        }
        if (!energyFreeTried_) {
            energyFreeTried_ = true;
            ++energyOffersToday_;
            offerKind_ = BotNote::Kind::FreeReward;
            if (Tap("energyStatic", kQuick)) {
                awardDue_ = now_ + kAdWait;
                return;
            }
        }
    }
    if (purpose_ == Purpose::Gold && !goldVideoTried_) {
        // The first flag lasts for this load, the second for the day, so a reload does not bring
        // the bot back for another gold video.
        goldVideoTried_ = true;
        goldVideoDone_ = true;
        offerKind_ = BotNote::Kind::Video;
        if (Tap("goldRewarded", kQuick)) {
            awardDue_ = now_ + kAdWait;
            return;
        }
    }
    // With no purpose left, a top-up panel still open beneath this one is closed too instead of
    // leading back here.
    purpose_ = Purpose::None;
    Tap("OnCross", kQuick);
}

// One step per pass: the free spin if ready, then the day's one spin video, then back. If the
// video's award makes the wheel ready again, the next pass takes that spin first. The prize itself
// is picked up by Collect.
void CareerBot::SpinScreen() {
    // A free spin is there to take when the wheel says so (or its countdown reads zero).
    if ((reader_.Shown("spinReady") || reader_.Text("time") == "00:00:00") &&
        Tap("Spin", kSpinTurn))
        return;
    if (!spinVideoDone_ && reader_.CanPress("spinRewarded")) {
        spinVideoDone_ = true;
        offerKind_ = BotNote::Kind::Video;
        if (Tap("spinRewarded", kQuick)) awardDue_ = now_ + kAdWait;
        return;
    }
    // Keeps HubScreen from opening the wheel again before NewSession.
    spinDone_ = true;
    Tap("OnBackSpin", kPanel);
}

// Moves to the equipped weapon, looks up each price not yet known, buys while the policy finds
// something to buy, then records what is left as wanted and goes back. Each press ends the pass,
// so the next decision uses fresh levels and balances.
void CareerBot::WorkshopScreen() {
    const std::string gun = reader_.Text("GunName");
    // Remembered prices belong to one weapon. Kept across a change of name, they would pass as
    // current for the next weapon whenever the levels happen to match.
    if (gun != workshopGun_) {
        workshopGun_ = gun;
        rowPrice_ = {};
    }
    // Only the weapons carried into missions are worth money; the arrows lead to the one
    // equipped (the highest owned of its class, as the bot equips).
    if (!reader_.Shown("equiped")) {
        if (!Tap("OnRight", kQuick)) Tap("OnBack", kPanel);
        return;
    }
    std::vector<StatRow> rows;
    for (int i = 0; i < 3; ++i) {
        StatRow row;
        row.name = kStatNames[i];
        row.level = reader_.Level(std::string(kStatNames[i]) + "Rate");
        // A level that cannot be read (negative) counts as full, so the row is neither inspected
        // nor bought. At level 4 one more upgrade is possible; at 5 none.
        row.full = row.level < 0 || row.level >= 5;
        const bool selected = reader_.Shown(std::string(kStatNames[i]) + "P");
        const auto idx = static_cast<std::size_t>(i);
        // The panel gives a price for the selected stat alone. It is stored with its level, so
        // while range is selected the damage row can still be compared by the price seen earlier.
        if (selected) {
            if (reader_.Shown("fullyUpgraded")) {
                row.full = true;
            } else if (reader_.Shown("goldRate") && reader_.Number("goldRate") > 0) {
                rowPrice_[idx] = Price{reader_.Number("goldRate"), Coin::Gold};
                rowPriceLevel_[idx] = row.level;
            } else if (reader_.Shown("cashRate") && reader_.Number("cashRate") > 0) {
                rowPrice_[idx] = Price{reader_.Number("cashRate"), Coin::Cash};
                rowPriceLevel_[idx] = row.level;
            }
        }
        // A price seen at another level is the price of a level already bought.
        if (rowPrice_[idx] && rowPriceLevel_[idx] == row.level) row.next = rowPrice_[idx];
        rows.push_back(row);
    }
    // Every open row gets its price before anything is bought; otherwise the policy would choose
    // the cheapest of an incomplete list.
    if (const std::optional<int> inspect = policy_.RowToInspect(rows)) {
        Tap(kStatPages[*inspect], kQuick);
        return;
    }
    if (const std::optional<int> buy = policy_.DecideUpgrade(rows, known_)) {
        const auto idx = static_cast<std::size_t>(*buy);
        // The upgrade button serves the selected stat, so another row's page is opened first and
        // the purchase follows on a later pass.
        if (!reader_.Shown(std::string(kStatNames[idx]) + "P")) {
            Tap(kStatPages[idx], kQuick);
            return;
        }
        // The note names the level reached: a row at level 2 bought for 300 cash reads "damage 3
        // for 300 cash". The price is present because the policy picks only rows that have one.
        if (Tap("OnUpgrade", kPanel))
            Note(BotNote::Kind::Bought, gun + " " + kStatNames[idx] + " " + N(rows[idx].level + 1) +
                                            " for " + PriceText(*rows[idx].next));
        return;
    }
    // Nothing more will be bought here, so the prices left are offered to Want, which keeps the
    // cheapest for StoreScreen to publish.
    for (const StatRow& row : rows)
        if (!row.full && row.next) Want(*row.next);
    Tap("OnBack", kPanel);
}

// Handles one class of weapons and returns true while there is more to do, so that StoreScreen
// stays on the page; false lets it go on. The order is buy, equip, then upgrade, so that a new
// weapon is equipped before the workshop is opened for it.
bool CareerBot::StorePage(bool snipers) {
    const char* page = snipers ? "snipers" : "rifles";
    if (!reader_.Shown(page)) return Tap(snipers ? "OnSniper" : "OnRifle", kQuick);
    // Widget names begin in lower case, handler names in upper case: card 3 has "sniperBuy3" as
    // its price and "Sniper3Buy" as its button.
    const std::string prefix = snipers ? "sniper" : "rifle";
    const std::string handler = snipers ? "Sniper" : "Rifle";
    std::vector<WeaponCard> cards;
    for (int k = 1; k <= 5; ++k) {
        WeaponCard card;
        // Rifles are weapons 1..5 and snipers 6..10, while both pages number their cards 1..5:
        // sniper card 3 is weapon 8, and 8 - 5 gives the card back.
        card.weapon = snipers ? 5 + k : k;
        card.owned = reader_.Shown(prefix + "Upgrade" + N(k));
        card.equipped = reader_.Shown(prefix + "Equiped" + N(k));
        if (!card.owned) card.price = reader_.PriceOn(prefix + "Buy" + N(k));
        cards.push_back(card);
    }
    if (const std::optional<int> buy = policy_.DecideWeaponBuy(cards, known_)) {
        const int k = snipers ? *buy - 5 : *buy;
        const WeaponCard& card = cards[static_cast<std::size_t>(k - 1)];
        if (Tap(handler + N(k) + "Buy", kPanel))
            Note(BotNote::Kind::Bought,
                 reader_.Text(prefix + "Name" + N(k)) + " for " + PriceText(*card.price));
        // Ends the pass so that ownership and balance are read again before anything else is
        // decided.
        return true;
    }
    // Only the first unowned weapon with a price counts as wanted, because the policy buys each
    // class in order and would not skip to a later one.
    for (const WeaponCard& card : cards)
        if (!card.owned && card.price) {
            Want(*card.price);
            break;
        }
    if (const std::optional<int> equip = policy_.DecideEquip(cards)) {
        const int k = snipers ? *equip - 5 : *equip;
        return Tap("OnEquip" + handler + N(k), kQuick);
    }
    if (!policy_.spends()) return false;
    for (const WeaponCard& card : cards) {
        const int k = snipers ? card.weapon - 5 : card.weapon;
        // The insert succeeds once per weapon and load. Without it, coming back from the workshop
        // would open the same weapon again and again.
        if (card.equipped && workshopVisited_.insert(card.weapon).second)
            return Tap(handler + N(k) + "Upgrade", kPanel);
    }
    return false;
}

// Finishes the rifles, then the snipers, and leaves. The done flags carry the progress across
// passes and workshop visits.
void CareerBot::StoreScreen() {
    if (!riflesDone_) {
        if (StorePage(false)) return;
        riflesDone_ = true;
    }
    if (!snipersDone_) {
        if (StorePage(true)) return;
        snipersDone_ = true;
    }
    shopDone_ = true;
    // Published only after both pages and their workshop visits, so the choices after a win or
    // loss see the cheapest want of the whole round. If nothing was left to want, this clears the
    // old one.
    wanted_ = wantedNow_;
    wantedNow_.reset();
    Tap("OnBackBuy", kPanel);
}

// Copies the shown chapter page into board_, turns pages until the survey is over, then asks the
// policy for a mission and walks to its page, one turn per pass.
void CareerBot::LevelScreen() {
    if (goHome_) {
        Tap("OnBackLevel", kPanel);
        return;
    }
    int page = 0;
    for (int p = 1; p <= 3; ++p) {
        const std::string n = N(p);
        const bool open = reader_.Shown("chapter" + n);
        const bool locked = p > 1 && reader_.Shown("chapter" + n + "L");
        if (!open && !locked) continue;
        page = p;
        // Page 2 covers missions 11..20. On a locked page only the lock is recorded, and the stars
        // remembered stay as they were.
        for (int m = (p - 1) * 10 + 1; m <= p * 10; ++m) {
            MissionTile& tile = board_[static_cast<std::size_t>(m - 1)];
            tile.seen = true;
            if (locked) {
                tile.unlocked = false;
                continue;
            }
            tile.unlocked = m == 1 || !reader_.Shown("lock" + N(m));
            int stars = 0;
            for (int k = 1; k <= 3; ++k)
                stars += reader_.Shown("star" + N(m) + "_" + N(k)) ? 1 : 0;
            // The screen is the authority here and replaces the estimate made at the win panel,
            // even with a lower number.
            tile.stars = stars;
        }
    }
    if (page == 0) return;
    // Bit page - 1 marks the page: after pages 1 and 2 the value is 0b011, and page 3 completes
    // 0b111.
    pagesSeen_ |= 1 << (page - 1);
    // Every page once per visit: the stars of the pages not shown count for the gates.
    if (pagesSeen_ != 0b111 && page < 3 && reader_.CanPress("OnRight")) {
        Tap("OnRight", kQuick);
        return;
    }
    // Declares the survey over. Starting from page 2 the bits would stop at 0b110, and on the way
    // left to page 1 the test above would turn right again without end.
    pagesSeen_ = 0b111;
    const std::optional<int> mission = CareerPolicy::DecideMission(board_);
    // No mission to offer means either that every mission has a star, which ends the career, or
    // that the bot cannot go on.
    if (!mission) {
        bool allWon = true;
        for (const MissionTile& tile : board_)
            allWon = allWon && tile.stars > 0;
        if (allWon)
            finished_ = true;
        else
            stuck_ =
                "level selection offers no mission to play: a chapter's star gate holds "
                "and no earlier mission has a star left to earn";
        return;
    }
    // Mission 17 gives 16 / 10 + 1 = 2, the page it is on.
    const int target = (*mission - 1) / 10 + 1;
    if (target > page) {
        Tap("OnRight", kQuick);
    } else if (target < page) {
        Tap("OnLeft", kQuick);
    } else if (Tap("OnLevel" + N(*mission), kPanel)) {
        playing_ = *mission;
    }
}

void CareerBot::BriefingScreen() {
    // The number on the briefing overrides the one remembered from the tile pressed.
    if (const int shown = ScreenReader::NumberIn(reader_.Text("missionNumber")); shown > 0)
        playing_ = shown;
    if (goHome_) {
        Tap("OnBack", kPanel);
        return;
    }
    // One item per pass, so the next choice is made with the counts and balances read anew.
    if (const auto item = policy_.DecideConsumable(known_)) {
        const bool kit = *item == CareerPolicy::Consumable::HealthKit;
        if (Tap(kit ? "OnHealthBuy" : "OnGernadeBuy", kQuick))
            Note(BotNote::Kind::Bought,
                 kit ? "health kit for " + N(CareerPolicy::kKitPrice) + " gold"
                     : "grenade for " + N(CareerPolicy::kGrenadePrice) + " cash");
        return;
    }
    if (known_.energy >= kStartCost) {
        Tap("OnStart", kReward);
        return;
    }
    // Only opens the top-up panel; the purpose tells MenuScreens and OfferPanel to carry on to the
    // offers.
    if (EnergyOfferLeft()) {
        purpose_ = Purpose::Energy;
        Tap("OnEnergyBuy", kPanel);
        return;
    }
    // Nothing more on offer here: the hub shows the refill coming.
    goHome_ = true;
    Tap("OnBack", kPanel);
}

// Takes the day's chores first, then sees to energy, then the store, then play. Reaching the hub
// completes the way back that goHome_ asked for.
void CareerBot::HubScreen() {
    goHome_ = false;
    if (!spinDone_) {
        Tap("OnSpin", kPanel);
        return;
    }
    if (!goldVideoDone_) {
        purpose_ = Purpose::Gold;
        // Set before the press, so a gold panel that leads nowhere is not opened again until the
        // next session.
        goldVideoDone_ = true;
        Tap("OnBuyGold", kPanel);
        return;
    }
    if (known_.energy < kStartCost) {
        if (EnergyOfferLeft()) {
            purpose_ = Purpose::Energy;
            Tap("OnEnergy", kPanel);
            return;
        }
        // Not a final state: the balances are read on every menu pass, and the bot goes on once
        // the hub shows at least 5 energy.
        waiting_ = true;
        return;
    }
    waiting_ = false;
    if (policy_.spends() && !shopDone_) {
        Tap("OnShop", kPanel);
        return;
    }
    Tap("OnPlay", kPanel);
}

}  // namespace autoplay
