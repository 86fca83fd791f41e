#include "data/ContentSet.h"

#include <cmath>
#include <sstream>

namespace data {

namespace {

// The area other than home that has a post or start of this name, to tell a designer where
// the name they used actually lives.
template <typename Find>
const AreaMap* OtherAreaWith(const MapSet& maps, MapArea home, Find find) {
    for (const AreaMap& a : maps.areas)
        if (a.area != home && find(a)) return &a;
    return nullptr;
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

}  // namespace

bool ContentReport::CanStart(int mission) const {
    return mission >= 1 && mission <= kMissionCount &&
           startable[static_cast<std::size_t>(mission - 1)];
}

int ContentReport::StartableCount() const {
    int n = 0;
    for (bool s : startable)
        n += s ? 1 : 0;
    return n;
}

ContentSet ContentSet::Load(const std::string& dataDir) {
    std::string dir = dataDir.empty() || dataDir.back() == '/' ? dataDir : dataDir + "/";
    DataFile maps = DataFile::Load(dir + "maps.json");
    DataFile missions = DataFile::Load(dir + "missions.json");
    return Check(maps, missions);
}

ContentSet ContentSet::Parse(std::string_view mapsText, std::string_view missionsText) {
    DataFile maps = DataFile::Parse(mapsText, "maps.json");
    DataFile missions = DataFile::Parse(missionsText, "missions.json");
    return Check(maps, missions);
}

ContentSet ContentSet::Check(DataFile& mapsFile, DataFile& missionsFile) {
    ContentSet set;
    set.maps_ = MapSet::Load(mapsFile);
    set.missions_ = MissionSet::Load(missionsFile);
    const MapSet& maps = set.maps_;
    MissionSet& missions = set.missions_;
    DataNode root = missionsFile.Root();

    for (int n = 1; n <= kMissionCount; ++n) {
        std::size_t i = static_cast<std::size_t>(n - 1);
        MissionScene scene = *SceneOfMission(n);
        const AreaMap& area = maps.Area(scene.area);
        bool sound = missions.complete[i] && !missions.missionFaulty[i] && !missions.faulty &&
                     !maps.faulty && !maps.AreaFaulty(scene.area) &&
                     area.FindBlock(scene.block) != nullptr &&
                     area.FindBarrelGroup(scene.barrels) != nullptr;
        const std::string mission = "mission " + std::to_string(n);
        const std::string home(AreaName(scene.area));
        // A name that belongs to another area, or to none, said so that the designer knows
        // which of the two files to correct.
        auto misplaced = [&](const std::string& name, const char* kind, const AreaMap* other) {
            return other != nullptr ? Quoted(name) + " is " + kind + " of " +
                                          std::string(AreaName(other->area)) + ", but " + mission +
                                          " plays in " + home
                                    : Quoted(name) + " is not " + kind + " of " + home +
                                          ", where " + mission + " plays";
        };
        std::size_t before = missionsFile.problems().messages().size();
        // Cross-checks need the mission's entries and its area; their own faults are reported
        // where they were found.
        if (!missions.complete[i] || !area.present) {
            set.report_.startable[i] = false;
            continue;
        }

        const std::vector<EnemySpawn>& group = missions.spawnLevels[i];
        if (static_cast<int>(group.size()) != missions.Levels_TotalEnemies[i])
            root["spawnLevels"][i].Problem(
                "holds " + std::to_string(group.size()) + " enemies, but Levels_TotalEnemies[" +
                std::to_string(i) + "] is " + std::to_string(missions.Levels_TotalEnemies[i]));

        PlayerPlacement& player = missions.PlayerPositions[i];
        bool placed = player.start.empty();
        if (!player.start.empty()) {
            DataNode at = root["PlayerPositions"][i]["start"];
            if (const PlayerStart* start = area.FindStart(player.start)) {
                player.position = start->position;
                player.yaw = start->yaw;
                placed = true;
            } else {
                at.Problem(misplaced(player.start, "a player start",
                                     OtherAreaWith(maps, scene.area, [&](const AreaMap& a) {
                                         return a.FindStart(player.start) != nullptr;
                                     })));
            }
        }

        for (std::size_t j = 0; j < group.size(); ++j) {
            const std::string& name = group[j].post;
            if (name.empty()) continue;  // reported when loaded
            DataNode at = root["spawnLevels"][i][j]["post"];
            const EnemyPost* post = area.FindPost(name);
            if (post == nullptr) {
                at.Problem(misplaced(name, "an enemy post",
                                     OtherAreaWith(maps, scene.area, [&](const AreaMap& a) {
                                         return a.FindPost(name) != nullptr;
                                     })));
                continue;
            }
            if (!placed) continue;
            float d = glm::length(post->position - player.position);
            if (d < kNearestEnemy || d > kFarthestEnemy) {
                std::ostringstream what;
                what << Quoted(name) << " is " << std::lround(d)
                     << " m from the player's start; enemies stand 15 to 200 m away";
                at.Problem(what.str());
            }
        }
        if (missionsFile.problems().messages().size() > before) sound = false;
        set.report_.startable[i] = sound;
    }

    for (const std::string& m : mapsFile.problems().messages())
        set.report_.problems.push_back(m);
    for (const std::string& m : missionsFile.problems().messages())
        set.report_.problems.push_back(m);
    return set;
}

}  // namespace data
