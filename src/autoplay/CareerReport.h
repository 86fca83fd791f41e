#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace autoplay {

// A weapon slot's gun and its three bought levels, as the store holds them.
struct SlotLevels {
    int weapon = 0;  // 1..10
    int damage = 0;
    int magazine = 0;
    int range = 0;
    int total() const { return damage + magazine + range; }
    bool operator==(const SlotLevels&) const = default;
};

// One mission of a career: every attempt at it, and what the player had before its first
// attempt and after its first win.
struct CareerMission {
    int mission = 0;
    int attempts = 0;
    int wins = 0;
    int losses = 0;
    int abandoned = 0;                   // restarted from the pause panel after the time limit
    int failUpgrades = 0;                // losses after which the fail panel's UPGRADE was taken
    int stars = 0;                       // as stored at the end of the career
    int dayWon = 0;                      // the day of its first win; 0: never won
    int attemptsToWin = 0;               // attempts up to and including the first win
    int cashBefore = 0, goldBefore = 0;  // at the start of its first attempt
    int cashAfter = 0, goldAfter = 0;    // at the end of its first win
    double energyWaitMinutes = 0.0;      // waited for the refill before its attempts
    double winSeconds = 0.0;             // game time of the first win
    double healthLeftPercent = 0.0;      // health left at the first win
    std::vector<std::string> bought;     // purchases made before its attempts
};

// One simulated day: a session from the day's start until its hours are over.
struct CareerDay {
    int day = 0;
    int attempts = 0;
    int wins = 0;
    std::vector<int> firstWins;        // missions won for the first time
    std::vector<std::string> rewards;  // daily bonus, spins, videos: "daily 200 cash"
    std::vector<std::string> bought;
    double energyWaitMinutes = 0.0;
    int cash = 0, gold = 0, energy = 0;  // at the day's end
    SlotLevels primary, secondary;       // at the day's end
};

// A moment of the career for the plot: after each attempt.
struct CareerSample {
    int attempt = 0;  // 1, 2, ...
    int day = 0;
    int mission = 0;
    bool won = false;
    bool firstWin = false;
    int cash = 0, gold = 0;
    SlotLevels primary, secondary;
};

struct CareerReport {
    std::uint64_t seed = 1;
    std::string policy;
    int daysAllowed = 0;
    int daysPlayed = 0;
    int lastMission = 30;        // the mission whose win ends the career
    bool finished = false;       // the last mission won
    std::string stoppedBecause;  // why it ended before mission 30; empty when it finished
    std::array<CareerMission, 30> missions{};
    std::vector<CareerDay> days;
    std::vector<CareerSample> samples;
};

// The career's three faces, each a pure function of the report (equal runs, equal files):
// JSON, an aligned table per mission and per day, and an SVG of cash, gold and the weapons'
// levels over the attempts with first wins marked, and of each mission's time and health left.
std::string CareerJson(const CareerReport& report);
std::string CareerTable(const CareerReport& report);
std::string CareerSvg(const CareerReport& report);

}  // namespace autoplay
