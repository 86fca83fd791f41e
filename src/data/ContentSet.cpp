/*
 * Loads the five data files, checks them against each other and records which missions can start.
 * Load and Parse both fill the four tables first, then hand the map and mission files to Check,
 * which builds those two sets, runs CheckMission for each mission number and gathers the messages.
 * The tables must come first because CheckMission looks enemy types up in them. CheckMission also
 * writes: it copies a named start's position and yaw into the mission. The two DataFile objects
 * live just for the call, so their messages are copied into the report.
 */
#include "data/ContentSet.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace data {

namespace {

// The area other than home that has a named thing, to tell a designer where the name they
// used actually lives.
template <typename Find>
const AreaMap* OtherAreaWith(const MapSet& maps, MapArea home, Find find) {
    // Areas are tried in the order the set holds them and the first match wins. The result points
    // into maps, and is null when no area but home passes find.
    for (const AreaMap& a : maps.areas)
        if (a.area != home && find(a)) return &a;
    return nullptr;
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// An empty directory stays empty, which keeps the file names relative to the working directory; a
// slash added to it would point at the root. Testing for empty first also keeps back() off an
// empty string. "data" becomes "data/", and "data/" is left as it is.
std::string Directory(const std::string& dataDir) {
    return dataDir.empty() || dataDir.back() == '/' ? dataDir : dataDir + "/";
}

}  // namespace

bool ContentReport::CanStart(int mission) const {
    // The range test comes first because it guards the index: mission 1 reads slot 0, while 0 or
    // kMissionCount + 1 gives false without touching the array.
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
    const std::string dir = Directory(dataDir);
    ContentSet set;
    set.enemyTypes_ = EnemyTypes::Load(dir + "enemies.json");
    set.weapons_ = WeaponTable::Load(dir + "weapons.json");
    set.hitZones_ = HitZoneTable::Load(dir + "hitzones.json");
    // A second reader of weapons.json, so one fault of that file can arrive from both tables;
    // Check drops the repeat.
    set.shop_ = ShopTable::Load(dir + "weapons.json");
    DataFile maps = DataFile::Load(dir + "maps.json");
    DataFile missions = DataFile::Load(dir + "missions.json");
    set.Check(maps, missions);
    return set;
}

ContentSet ContentSet::Parse(const DataTexts& texts) {
    ContentSet set;
    set.enemyTypes_ = EnemyTypes::Parse(texts.enemies, "enemies.json");
    set.weapons_ = WeaponTable::Parse(texts.weapons, "weapons.json");
    set.hitZones_ = HitZoneTable::Parse(texts.hitzones, "hitzones.json");
    // Needs the same name as the weapons table: messages begin with it, and Check recognises a
    // repeat by comparing whole messages.
    set.shop_ = ShopTable::Parse(texts.weapons, "weapons.json");
    DataFile maps = DataFile::Parse(texts.maps, "maps.json");
    DataFile missions = DataFile::Parse(texts.missions, "missions.json");
    set.Check(maps, missions);
    return set;
}

void ContentSet::Check(DataFile& mapsFile, DataFile& missionsFile) {
    // Missions are read before maps because MapSet::Load takes them as input.
    missions_ = MissionSet::Load(missionsFile);
    maps_ = MapSet::Load(mapsFile, missions_);

    const int count = missions_.count();
    DataNode list = missionsFile.Root()["missions"];
    if (!missions_.faulty && count < kMissionCount)
        list.Problem("holds " + std::to_string(count) + " missions; the game offers " +
                     std::to_string(kMissionCount) + ", so missions " + std::to_string(count + 1) +
                     " to " + std::to_string(kMissionCount) + " cannot be started");
    // Placed on the first surplus record: index kMissionCount counts from zero, so it is mission
    // kMissionCount + 1. Recorded before the loop below, it does not count against the playable
    // missions, since CheckMission looks at the problems added during its own run.
    if (count > kMissionCount)
        list[static_cast<std::size_t>(kMissionCount)].Problem(
            "the game offers " + std::to_string(kMissionCount) + " missions; mission " +
            std::to_string(kMissionCount + 1) + " and later would never be played");

    // A table the game cannot play around refuses every mission: each would be played
    // unarmed, or with enemies no shot can hurt or head-shoot.
    const bool shared = weapons_.refused() || hitZones_.refused() || enemyTypes_.refused();
    // CheckMission stands left of the && so that it runs even when a shared table is refused;
    // otherwise its messages and the resolved player starts would be lost.
    for (int n = 1; n <= kMissionCount; ++n)
        report_.startable[static_cast<std::size_t>(n - 1)] =
            CheckMission(n, missionsFile) && !shared;

    // Must follow the loop, because CheckMission is still adding to the missions file until then.
    for (const std::string& m : mapsFile.problems().messages())
        report_.problems.push_back(m);
    for (const std::string& m : missionsFile.problems().messages())
        report_.problems.push_back(m);
    // The weapons and the store read one file: a fault of the file itself is said once.
    for (const auto* table :
         {&enemyTypes_.problems(), &weapons_.problems(), &hitZones_.problems(), &shop_.problems()})
        for (const std::string& m : *table)
            if (std::find(report_.problems.begin(), report_.problems.end(), m) ==
                report_.problems.end())
                report_.problems.push_back(m);
}

// Cross-checks mission n against its map area and the enemy types; true when it can start.
// Its own faults were reported where they were found.
bool ContentSet::CheckMission(int n, DataFile& missionsFile) {
    // Refused before the list is indexed, so a short or faulty set never reaches missions[i].
    if (n > missions_.count() || missions_.faulty) return false;
    const std::size_t i = static_cast<std::size_t>(n - 1);
    Mission& mission = missions_.missions[i];
    const MissionScene& scene = mission.scene;
    const AreaMap& area = maps_.Area(scene.area);
    if (!area.present) return false;
    // The file record and the loaded mission are matched by index, so both must keep the same
    // order. Messages for mission 3 are placed under missions[2].
    const DataNode record = missionsFile.Root()["missions"][i];
    // The count taken here is compared at the end: a higher one means this call found a fault in
    // this mission.
    const std::size_t before = missionsFile.problems().messages().size();
    const std::string name = "mission " + std::to_string(n);
    const std::string home(AreaName(scene.area));
    // A name that belongs to another area, or to none, said so that the designer knows which
    // of the two files to correct.
    auto misplaced = [&](const std::string& what, const char* kind, const AreaMap* other) {
        return other != nullptr
                   ? Quoted(what) + " is " + kind + " of " + std::string(AreaName(other->area)) +
                         ", but " + name + " plays in " + home
                   : Quoted(what) + " is not " + kind + " of " + home + ", where " + name +
                         " plays";
    };

    // An object found in no area at all is reported once, by the map, as missing.
    const bool block = area.FindBlock(scene.block) != nullptr;
    // A name found nowhere, or left empty, adds no message here, but block stays false and the
    // mission is still refused at the end.
    if (!block && !scene.block.empty())
        if (const AreaMap* other = OtherAreaWith(maps_, scene.area, [&](const AreaMap& a) {
                return a.FindBlock(scene.block) != nullptr;
            }))
            record["block"].Problem(misplaced(scene.block, "a blocking object", other));
    const bool barrels = area.FindBarrelGroup(scene.barrels) != nullptr;
    if (!barrels && !scene.barrels.empty())
        if (const AreaMap* other = OtherAreaWith(maps_, scene.area, [&](const AreaMap& a) {
                return a.FindBarrelGroup(scene.barrels) != nullptr;
            }))
            record["barrels"].Problem(misplaced(scene.barrels, "a barrel group", other));

    PlayerPlacement& player = mission.start;
    // With no start named, the position the mission was loaded with is used as it stands; with one
    // named, placed turns true once the area has it.
    bool placed = player.start.empty();
    if (!player.start.empty()) {
        if (const PlayerStart* start = area.FindStart(player.start)) {
            // player refers into missions_, so this is what readers of the set see later.
            player.position = start->position;
            player.yaw = start->yaw;
            placed = true;
        } else {
            record["start"].Problem(
                misplaced(player.start, "a player start",
                          OtherAreaWith(maps_, scene.area, [&](const AreaMap& a) {
                              return a.FindStart(player.start) != nullptr;
                          })));
        }
    }

    for (std::size_t j = 0; j < mission.enemies.size(); ++j) {
        const EnemySpawn& enemy = mission.enemies[j];
        const DataNode at = record["enemies"][j];
        if (!enemy.type.empty() && !enemyTypes_.Has(enemy.type))
            at["type"].Problem(Quoted(enemy.type) + " is not one of the types of enemies.json");
        if (enemy.post.empty()) continue;  // reported when loaded
        const EnemyPost* post = area.FindPost(enemy.post);
        if (post == nullptr) {
            at["post"].Problem(misplaced(enemy.post, "an enemy post",
                                         OtherAreaWith(maps_, scene.area, [&](const AreaMap& a) {
                                             return a.FindPost(enemy.post) != nullptr;
                                         })));
            continue;
        }
        // With the start unresolved there is no position to measure from, and a distance message
        // would only mislead. The type and post checks above have run by then.
        if (!placed) continue;
        // Straight-line distance, height included, with both limits allowed. A start at (0, 0, 0)
        // and a post at (9, 0, 12) are exactly 15 apart and pass; a post at (3, 0, 4) is 5 away
        // and is reported.
        const float d = glm::length(post->position - player.position);
        if (d < kNearestEnemy || d > kFarthestEnemy) {
            std::ostringstream what;
            what << Quoted(enemy.post) << " is " << std::lround(d)
                 << " m from the player's start; enemies stand 15 to 200 m away";
            at["post"].Problem(what.str());
        }
    }
    // Faults found while loading count through the faulty flags, those found here through the
    // message count. block and barrels are tested by themselves because a name missing from every
    // area adds no message in this call.
    return !mission.faulty && !maps_.faulty && !maps_.AreaFaulty(scene.area) && block && barrels &&
           missionsFile.problems().messages().size() == before;
}

}  // namespace data
