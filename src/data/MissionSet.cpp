#include "data/MissionSet.h"

#include <algorithm>
#include <functional>

namespace data {

MissionSet MissionSet::Load(DataFile& file) {
    MissionSet set;
    set.level_hitPoints.fill(100.0f);
    if (!file.ok()) {
        set.faulty = true;
        set.missionFaulty.fill(true);
        return set;
    }
    DataProblems& problems = file.problems();
    DataNode root = file.Root();
    auto count = [&] { return problems.messages().size(); };

    std::size_t before = count();
    root.AllowOnly({"enemyTypes", "Levels_TotalEnemies", "spawnLevels", "PlayerPositions",
                    "FinalSniper_Triggers", "mission2_strs", "mission3_strs",
                    "HeadShots_ForStar_Two", "Health_Ps_ForStar_Three", "level_hitPoints"});
    DataNode types = root["enemyTypes"];
    for (const std::string& name : types.Keys()) {
        if (types[name].String("").empty()) types[name].Problem("expected a short description");
        set.enemyTypes.push_back(name);
    }
    if (types.exists() && set.enemyTypes.empty()) types.Problem("expected at least one type");
    set.faulty = count() > before;

    using EntryReader = std::function<void(const DataNode& entry, std::size_t index)>;
    set.complete.fill(true);
    // Reads one 30-entry array. A wrong length is one fault of the whole file (the entries can
    // no longer be matched to missions); an entry's problems are faults of its mission.
    auto readArray = [&](std::string_view key, const EntryReader& read) {
        before = count();
        std::vector<DataNode> entries = root[key].Items(kMissionCount);
        if (count() > before) set.faulty = true;
        for (std::size_t i = 0; i < static_cast<std::size_t>(kMissionCount); ++i) {
            if (i >= entries.size()) {
                set.complete[i] = false;
                continue;
            }
            before = count();
            read(entries[i], i);
            if (count() > before) set.missionFaulty[i] = true;
        }
    };
    auto readText = [&](std::array<std::string, kMissionCount>& out) {
        return [&out](const DataNode& e, std::size_t i) {
            out[i] = e.String("");
            if (e.IsText() && out[i].empty())
                e.Problem("expected an objective, found an empty text");
            if (out[i].size() > kMaxObjectiveLength)
                e.Problem("is " + std::to_string(out[i].size()) +
                          " characters long; an objective line holds at most 60");
        };
    };

    readArray("Levels_TotalEnemies", [&](const DataNode& e, std::size_t i) {
        set.Levels_TotalEnemies[i] = e.Int(0, 0, 32);
    });
    readArray("spawnLevels", [&](const DataNode& e, std::size_t i) {
        for (const DataNode& enemy : e.Items()) {
            if (!enemy.ExpectObject("an enemy {post, type}")) continue;
            enemy.AllowOnly({"post", "type"});
            EnemySpawn spawn{enemy["post"].String(""), enemy["type"].String("")};
            if (enemy["type"].IsText() && std::find(set.enemyTypes.begin(), set.enemyTypes.end(),
                                                    spawn.type) == set.enemyTypes.end())
                enemy["type"].Problem("\"" + spawn.type + "\" is not one of the enemyTypes");
            bool taken = std::any_of(set.spawnLevels[i].begin(), set.spawnLevels[i].end(),
                                     [&](const EnemySpawn& s) { return s.post == spawn.post; });
            if (taken && !spawn.post.empty())
                enemy["post"].Problem("\"" + spawn.post + "\" already holds an enemy of mission " +
                                      std::to_string(i + 1));
            set.spawnLevels[i].push_back(std::move(spawn));
        }
    });
    readArray("PlayerPositions", [&](const DataNode& e, std::size_t i) {
        if (!e.ExpectObject("a player position {start} or {pos, yaw}")) return;
        e.AllowOnly({"start", "pos", "yaw"});
        PlayerPlacement& p = set.PlayerPositions[i];
        if (e.Has("start") == e.Has("pos")) {
            e.Problem("expected either a \"start\" of the map area or a \"pos\" and a \"yaw\"");
        } else if (e.Has("start")) {
            p.start = e["start"].String("");
        } else {
            p.position = e["pos"].Vec3({0, 0, 0});
            p.yaw = e["yaw"].Float(0, -360, 360);
        }
    });
    readArray("FinalSniper_Triggers", [&](const DataNode& e, std::size_t i) {
        if (!e.ExpectObject("a final-shot object {banner, marker, markerHeight}")) return;
        e.AllowOnly({"banner", "marker", "markerHeight"});
        FinalShotObject& f = set.FinalSniper_Triggers[i];
        f.banner = e["banner"].String("FINAL SHOT");
        if (e["banner"].IsText() && f.banner.empty()) e["banner"].Problem("expected a banner text");
        f.markerColour = e["marker"].Colour(f.markerColour);
        f.markerHeight = e["markerHeight"].Float(f.markerHeight, 0.5f, 10.0f);
    });
    readArray("mission2_strs", readText(set.mission2_strs));
    readArray("mission3_strs", readText(set.mission3_strs));
    readArray("HeadShots_ForStar_Two", [&](const DataNode& e, std::size_t i) {
        set.HeadShots_ForStar_Two[i] = e.Int(0, 0, 32);
    });
    readArray("Health_Ps_ForStar_Three", [&](const DataNode& e, std::size_t i) {
        set.Health_Ps_ForStar_Three[i] = e.Int(50, 0, 100);
    });
    readArray("level_hitPoints", [&](const DataNode& e, std::size_t i) {
        set.level_hitPoints[i + 1] = e.Float(100.0f, 1.0f, 100000.0f);
    });
    set.level_hitPoints[0] = set.level_hitPoints[1];

    // A star-two threshold above the enemy count can never be met.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMissionCount); ++i) {
        if (!set.complete[i] || set.missionFaulty[i]) continue;
        if (set.HeadShots_ForStar_Two[i] > set.Levels_TotalEnemies[i]) {
            root["HeadShots_ForStar_Two"][i].Problem("asks for more head shots than mission " +
                                                     std::to_string(i + 1) + " has enemies");
            set.missionFaulty[i] = true;
        }
    }
    return set;
}

}  // namespace data
