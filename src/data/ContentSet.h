#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/EnemyTypes.h"
#include "data/HitZoneTable.h"
#include "data/MapSet.h"
#include "data/MissionSet.h"
#include "data/ShopTable.h"
#include "data/WeaponTable.h"

namespace data {

// The verdict on a data set: every fault found, one message each naming the file and the
// place, and for each mission whether it can be started. The game refuses a mission that
// cannot be started rather than play it with half its scene.
struct ContentReport {
    std::vector<std::string> problems;
    std::array<bool, kMissionCount> startable{};

    bool ok() const { return problems.empty(); }
    // False for a number outside 1..kMissionCount.
    bool CanStart(int mission) const;
    int StartableCount() const;
};

// The texts of the five data files, for checking a data set that is not on disk.
struct DataTexts {
    std::string maps, missions, enemies, weapons, hitzones;
};

// The game's content: the map areas, the missions, the enemy types, the weapons and the hit
// zones, each loaded by its own reader and checked against each other. Checking resolves each
// mission's player start to a position, so the scene builder reads places straight from the
// sets. This is the one loader of the data: the game, the bot and the content checker all
// read through it.
class ContentSet {
public:
    // Enemies stand within these distances of the player's start: closer is a brawl the
    // weapons are not made for, farther is beyond the sniper rifles' reach.
    static constexpr float kNearestEnemy = 15.0f;
    static constexpr float kFarthestEnemy = 200.0f;

    // Reads maps.json, missions.json, enemies.json, weapons.json and hitzones.json of dataDir.
    static ContentSet Load(const std::string& dataDir);
    // The same from texts, reported under the files' own names.
    static ContentSet Parse(const DataTexts& texts);

    const MapSet& maps() const { return maps_; }
    const MissionSet& missions() const { return missions_; }
    const EnemyTypes& enemyTypes() const { return enemyTypes_; }
    const WeaponTable& weapons() const { return weapons_; }
    const HitZoneTable& hitZones() const { return hitZones_; }
    // The store's catalogue, the "shop" section of weapons.json.
    const ShopTable& shop() const { return shop_; }
    const ContentReport& report() const { return report_; }

private:
    ContentSet() = default;
    void Check(DataFile& mapsFile, DataFile& missionsFile);
    bool CheckMission(int n, DataFile& missionsFile);

    MapSet maps_;
    MissionSet missions_;
    EnemyTypes enemyTypes_;
    WeaponTable weapons_;
    HitZoneTable hitZones_;
    ShopTable shop_;
    ContentReport report_;
};

}  // namespace data
