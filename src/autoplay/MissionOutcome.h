#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace autoplay {

// How one mission played by the bot ended.
enum class MissionResult {
    Won,       // the win panel came up
    Lost,      // the fail panel came up (the player died)
    TimedOut,  // neither within the run's limit of game time
    Refused,   // the mission scene would not start (bad data, an unknown mission)
};

const char* ResultName(MissionResult result);

// A gun the player carried into a mission, with the figures its stored levels gave it.
struct CarriedWeapon {
    std::string name;  // the weapon object's ("AK47")
    int damage = 0;
    float range = 0.0f;
    int magazine = 0;
    bool operator==(const CarriedWeapon&) const = default;
};

// What one mission gave, as a designer reads it off the balance report. Everything in it
// follows from the seed and the inputs, so two runs with the same seed give equal outcomes;
// wall time is kept out of it for that reason.
struct MissionOutcome {
    int mission = 0;
    MissionResult result = MissionResult::TimedOut;
    double gameSeconds = 0.0;        // game time from the mission's first frame to its result
    std::int64_t frames = 0;         // simulated frames, set-up and result panel included
    int shots = 0;                   // rounds the player's weapons fired (grenades not counted)
    int hits = 0;                    // of those, the ones that struck an enemy's body part
    int headShots = 0;               // head-shot kills the mission counted
    int grenades = 0;                // grenades thrown
    int healthKits = 0;              // health kits used
    float healthLeftPercent = 0.0f;  // the player's health at the end, 0..100
    int stars = 0;                   // 0..3, as stored for the mission
    int cashEarned = 0;              // cash balance after minus before
    int goldEarned = 0;              // gold balance after minus before
    bool finalShotByBulletCamera = false;  // the last kill went through the bullet camera
    std::vector<CarriedWeapon> weapons;    // the guns carried, as the mission set them up
};

// A whole autoplay run: how it was set up and what each mission gave, in the order played.
struct AutoplayReport {
    std::uint64_t seed = 1;
    std::optional<int> upgradeLevel;  // absent: the starting weapons as a new player has them
    std::vector<MissionOutcome> missions;
};

}  // namespace autoplay
