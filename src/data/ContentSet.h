#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/MapSet.h"
#include "data/MissionSet.h"

namespace data {

// The verdict on a data set: every fault found, one message each naming the file and the
// entry, and for each mission whether it can be started. The game refuses a mission that
// cannot be started rather than play it with half its scene.
struct ContentReport {
    std::vector<std::string> problems;
    std::array<bool, kMissionCount> startable{};

    bool ok() const { return problems.empty(); }
    // False for a number outside 1..kMissionCount.
    bool CanStart(int mission) const;
    int StartableCount() const;
};

// The mission scene's content: the map areas and the per-mission data, loaded and checked
// against each other and against the scene table. Checking resolves each mission's player
// start to a position, so the scene builder reads places straight from the sets.
class ContentSet {
public:
    // Enemies stand within these distances of the player's start: closer is a brawl the
    // weapons are not made for, farther is beyond the sniper rifles' reach.
    static constexpr float kNearestEnemy = 15.0f;
    static constexpr float kFarthestEnemy = 200.0f;

    // Reads dataDir/maps.json and dataDir/missions.json.
    static ContentSet Load(const std::string& dataDir);
    // The same from texts, reported as maps.json and missions.json.
    static ContentSet Parse(std::string_view mapsText, std::string_view missionsText);

    const MapSet& maps() const { return maps_; }
    const MissionSet& missions() const { return missions_; }
    const ContentReport& report() const { return report_; }

private:
    ContentSet() = default;
    static ContentSet Check(DataFile& mapsFile, DataFile& missionsFile);

    MapSet maps_;
    MissionSet missions_;
    ContentReport report_;
};

}  // namespace data
