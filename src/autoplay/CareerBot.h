#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "autoplay/CareerPolicy.h"
#include "autoplay/ScreenReader.h"
#include "platform/engine/Math.h"
#include "platform/engine/System.h"

namespace engine {
class World;
}

namespace autoplay {

// Something the player did between missions that the career report lists.
struct BotNote {
    // FailUpgrade: the fail panel's UPGRADE was taken (what names the mission lost).
    enum class Kind { Welcome, Daily, Spin, Video, FreeReward, Bought, FailUpgrade };
    Kind kind = Kind::Bought;
    std::string what;  // as a designer reads it: "AK47 for 1500 cash", "200 cash"
};

const char* NoteKindName(BotNote::Kind kind);

// A player who lives with the game: the menus as well as the missions. It acts through the
// screen's buttons only (a finger's press and release through the UI's pointer path) and
// decides from what the screen shows and what it remembers of earlier screens: the stars and
// locks of level selection, the balances last shown, the price it could not yet pay. The
// missions themselves it leaves to the mission bot (AutoplayBot), taking over at the result
// panels.
//
// Between missions it collects what the game gives (the welcome reward, the daily bonus, the
// spin wheel's free spin and the spin video, one gold video a day, energy videos when it runs
// dry), buys through the store and the workshop as its policy says, tops up grenades and kits
// in the briefing, and chooses the next mission from level selection, replaying for stars when
// a chapter's gate holds. Out of energy with nothing on offer, it waits on the hub (waiting()),
// and whoever runs it lets the clock run on until the refill shows.
class CareerBot : public engine::System {
public:
    // A finger of its own, apart from the mission bot's.
    static constexpr int kPointerId = 2001;
    // The energy offers (free or video) a player takes in a day before he would rather wait
    // for the refill: the menu gives them back at every load, so they are limited by patience.
    static constexpr int kEnergyOffersPerDay = 2;

    CareerBot(engine::World& world, CareerPolicy policy, double missionTimeLimit);

    // The player put the game down and picks it up on a new day: the day's chores are due again.
    void NewSession();

    // Waiting on the hub for energy: nothing to press until the refill.
    bool waiting() const { return waiting_; }
    // The menu scene is showing (not a mission, not its loading).
    bool inMenu() const { return inMenu_; }
    // Mission 30 has been won.
    bool finished() const { return finished_; }
    // Why the bot can go no further (no mission it may play, a screen it does not know); empty
    // while it can.
    const std::string& stuck() const { return stuck_; }
    // What it did since the last call, in order.
    std::vector<BotNote> TakeNotes();
    const LevelBoard& board() const { return board_; }

    void BeginFrame() override;
    void SceneLoaded() override;
    void SceneUnloading() override;

private:
    enum class Purpose { None, Energy, Gold };

    bool Tap(std::string_view handler, double settle);
    void Note(BotNote::Kind kind, std::string what);
    void ReadBalances();
    void Want(const Price& price);
    bool EnergyOfferLeft() const;

    void MissionScreens();
    bool Collect();
    void MenuScreens();
    void OfferPanel();
    void SpinScreen();
    void WorkshopScreen();
    void StoreScreen();
    bool StorePage(bool snipers);
    void LevelScreen();
    void BriefingScreen();
    void HubScreen();

    engine::World& world_;
    CareerPolicy policy_;
    double missionTimeLimit_;
    ScreenReader reader_;

    double now_ = 0.0;  // real seconds the bot has lived
    double settleUntil_ = 0.0;
    double idleSince_ = -1.0;
    bool pointerDown_ = false;
    engine::Vec2 pointerAt_{0.0f};
    int frame_ = 0;

    bool waiting_ = false;
    bool inMenu_ = false;
    bool finished_ = false;
    std::string stuck_;
    std::vector<BotNote> notes_;

    // What it remembers across screens.
    LevelBoard board_{};
    Balances known_;
    std::optional<Price> wanted_;     // the cheapest thing it could not yet pay
    std::optional<Price> wantedNow_;  // the same, gathered during this visit to the shops
    int playing_ = 0;                 // the mission chosen or continued into
    int lossesInARow_ = 0;            // of the mission being played

    // The day's chores.
    bool spinDone_ = false;
    bool spinVideoDone_ = false;
    bool goldVideoDone_ = false;
    int energyOffersToday_ = 0;

    // This load of the menu.
    bool shopDone_ = false;
    bool riflesDone_ = false;
    bool snipersDone_ = false;
    std::set<int> workshopVisited_;
    int pagesSeen_ = 0;  // bits 0..2: chapter pages looked at
    bool goHome_ = false;
    Purpose purpose_ = Purpose::None;
    bool energyVideoTried_ = false;
    bool energyFreeTried_ = false;
    bool goldVideoTried_ = false;
    BotNote::Kind offerKind_ = BotNote::Kind::Video;  // what the award being collected came from

    // The workshop's shown weapon and the prices its rows showed, by row.
    std::string workshopGun_;
    std::array<std::optional<Price>, 3> rowPrice_{};
    std::array<int, 3> rowPriceLevel_{};

    // The mission being played.
    double missionSince_ = 0.0;
    double winSeenAt_ = -1.0;
    double awardDue_ = 0.0;  // an ad's award is awaited until then
};

}  // namespace autoplay
