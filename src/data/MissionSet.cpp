/*
 * Turns the mission records into a MissionSet, one Mission for each entry of the list, with a
 * small reader for each nested part. No reader returns a failure: a problem is reported on the
 * node it concerns and reading goes on. Load finds out which record a problem belongs to by
 * comparing the number of messages before and after reading it, so a record must be read
 * completely before the next one begins.
 */
#include "data/MissionSet.h"

#include <algorithm>

namespace data {

namespace {

// A name of something the mission refers to; an empty text names nothing.
std::string Name(const DataNode& n, const char* what) {
    std::string name = n.String("");
    // IsText limits this message to a value that is a text but empty; a value of another kind does
    // not get it.
    if (n.IsText() && name.empty()) n.Problem(std::string("expected the name of ") + what);
    return name;
}

void ReadObjective(const DataNode& n, std::string& out) {
    out = n.String("");
    if (n.IsText() && out.empty()) n.Problem("expected an objective, found an empty text");
    // The size is in bytes: 60 passes, 61 is reported, and the text is kept uncut. The 60 in the
    // message is written by hand and must change together with kMaxObjectiveLength.
    if (out.size() > MissionSet::kMaxObjectiveLength)
        n.Problem("is " + std::to_string(out.size()) +
                  " characters long; an objective line holds at most 60");
}

// Fills one of two forms. A text sets only start and leaves position and yaw at their defaults; an
// object sets position and yaw and leaves start empty, which is how the two are told apart later.
void ReadStart(const DataNode& n, PlayerPlacement& p) {
    if (n.IsText()) {
        p.start = n.String("");
        if (p.start.empty()) n.Problem("expected the name of a player start of the map area");
        return;
    }
    if (!n.ExpectObject("a player start of the map area, or {pos, yaw}")) return;
    n.AllowOnly({"pos", "yaw"});
    p.position = n["pos"].Vec3({0, 0, 0});
    p.yaw = n["yaw"].Float(0, -360, 360);
}

void ReadFinalShot(const DataNode& n, FinalShotObject& f) {
    if (!n.ExpectObject("a final-shot object {banner, marker, markerHeight}")) return;
    n.AllowOnly({"banner", "marker", "markerHeight"});
    f.banner = n["banner"].String("FINAL SHOT");
    if (n["banner"].IsText() && f.banner.empty()) n["banner"].Problem("expected a banner text");
    f.markerColour = n["marker"].Colour(f.markerColour);
    f.markerHeight = n["markerHeight"].Float(f.markerHeight, 0.5f, 10.0f);
}

void ReadEnemies(const DataNode& n, int mission, std::vector<EnemySpawn>& out) {
    for (const DataNode& enemy : n.Items()) {
        if (!enemy.ExpectObject("an enemy {post, type}")) continue;
        enemy.AllowOnly({"post", "type"});
        EnemySpawn spawn{Name(enemy["post"], "an enemy post of the map area"),
                         Name(enemy["type"], "an enemy type")};
        // Searches the enemies kept so far, so the second user of a post gets the report, not the
        // first. It is still added below, and empty posts are exempt because two unnamed ones
        // would otherwise count as the same post.
        const bool taken = std::any_of(out.begin(), out.end(),
                                       [&](const EnemySpawn& s) { return s.post == spawn.post; });
        if (taken && !spawn.post.empty())
            enemy["post"].Problem("\"" + spawn.post + "\" already holds an enemy of mission " +
                                  std::to_string(mission));
        out.push_back(std::move(spawn));
    }
    if (out.size() > 32) n.Problem("holds " + std::to_string(out.size()) + " enemies; at most 32");
}

Mission ReadMission(const DataNode& n, int number) {
    Mission m;
    if (!n.ExpectObject("a mission record")) return m;
    n.AllowOnly({"area", "sky", "block", "barrels", "playerHitPoints", "enemyHitPoints", "reward",
                 "stars", "start", "objectives", "finalShot", "enemies"});
    MissionScene& s = m.scene;
    // The position in the list becomes the enum value, so these names must stay in the order of
    // MapArea, and those of the next line in the order of Sky: "night" is 1, Sky::Night.
    s.area = static_cast<MapArea>(n["area"].Choice({"chapter1", "chapter2", "chapter3"}, 0));
    s.sky = static_cast<Sky>(n["sky"].Choice({"day", "night"}, 0));
    s.block = Name(n["block"], "a blocking object of the map area");
    s.barrels = Name(n["barrels"], "a barrel group of the map area");
    s.playerHitPoints = n["playerHitPoints"].Int(300, 1, 1000000);
    m.enemyHitPoints = n["enemyHitPoints"].Float(100.0f, 1.0f, 100000.0f);

    const DataNode reward = n["reward"];
    if (reward.ExpectObject("a reward {cash, gold}")) {
        reward.AllowOnly({"cash", "gold"});
        m.reward.cash = reward["cash"].Int(0, 0, 1000000);
        m.reward.gold = reward["gold"].Int(0, 0, 1000000);
    }
    const DataNode stars = n["stars"];
    if (stars.ExpectObject("the star bars {headShots, healthPercent}")) {
        stars.AllowOnly({"headShots", "healthPercent"});
        m.headShotsForStarTwo = stars["headShots"].Int(0, 0, 32);
        m.healthPercentForStarThree = stars["healthPercent"].Int(50, 0, 100);
    }
    ReadStart(n["start"], m.start);
    const DataNode objectives = n["objectives"];
    std::vector<DataNode> lines = objectives.Items(2);
    // With any other number of lines both objectives stay empty.
    if (lines.size() == 2) {
        ReadObjective(lines[0], m.objective2);
        ReadObjective(lines[1], m.objective3);
    }
    ReadFinalShot(n["finalShot"], m.finalShot);
    // Must run before the check below, which needs the final enemy count: with 5 enemies kept, a
    // bar of 5 passes and 6 is reported.
    ReadEnemies(n["enemies"], number, m.enemies);
    // A star-two bar above the enemy count can never be met.
    if (m.headShotsForStarTwo > static_cast<int>(m.enemies.size()))
        stars["headShots"].Problem("asks for more head shots than mission " +
                                   std::to_string(number) + " has enemies");
    return m;
}

}  // namespace

// The pointer leads into the missions vector, so it holds only until that vector grows or the set
// goes away.
const Mission* MissionSet::Find(int n) const {
    if (n < 1 || n > count()) return nullptr;
    return &missions[static_cast<std::size_t>(n - 1)];
}

MissionSet MissionSet::Load(DataFile& file) {
    MissionSet set;
    // A file that could not be read or parsed has said so once; reading on would only add a
    // "missing" for every part of it.
    if (!file.ok()) {
        set.faulty = true;
        return set;
    }
    DataProblems& problems = file.problems();
    DataNode root = file.Root();
    std::size_t before = problems.messages().size();
    if (root.ExpectObject("an object with \"missions\"")) root.AllowOnly({"missions"});
    std::vector<DataNode> records = root["missions"].Items();
    if (root["missions"].IsArray() && records.empty())
        root["missions"].Problem("expected at least one mission");
    // Settled before any record is read, so a problem inside a record flags that mission alone and
    // not the whole set.
    set.faulty = problems.messages().size() > before;
    for (std::size_t i = 0; i < records.size(); ++i) {
        before = problems.messages().size();
        // A faulty record is added too; leaving it out would shift the number of every later
        // mission.
        set.missions.push_back(ReadMission(records[i], static_cast<int>(i + 1)));
        set.missions.back().faulty = problems.messages().size() > before;
    }
    return set;
}

}  // namespace data
