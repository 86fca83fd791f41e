/*
 * Checks the game's data files as one set: the shipped files must load without a problem, and
 * broken copies must give the expected messages and refuse the right missions. The usual path
 * parses a shipped text to JSON, edits it, dumps it back to text and reads it again through
 * ContentSet, whose report then holds the problems and answers CanStart and StartableCount. Faults
 * a parsed document cannot hold, such as a repeated name or a cut-off file, are made in the text
 * itself. The tests start from the shipped files, so a change to those can change the messages,
 * indexes and mission numbers expected here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ShippedData.h"
#include "data/ContentSet.h"

using data::ContentSet;
using nlohmann::json;

namespace {

// Every line gets its own line break, the last one included, and an empty list gives an empty
// text. Besides printing failures, the result lets a test search all messages with a single find.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

}  // namespace

TEST(ContentSet, TheShippedDataPassesAndEveryMissionCanStart) {
    ContentSet set = ContentSet::Load(FS_DATA_DIR);
    EXPECT_TRUE(set.report().ok()) << Join(set.report().problems);
    EXPECT_EQ(set.report().StartableCount(), data::kMissionCount);
    // Mission numbers run from 1 to 30, so 0 and 31 are the nearest numbers outside the range.
    EXPECT_FALSE(set.report().CanStart(0));
    EXPECT_FALSE(set.report().CanStart(31));

    // Each mission's start is resolved to a place in its own area.
    const data::Mission& first = *set.missions().Find(1);
    // Mission 1 plays in chapter2, so its start is looked up among that area's starts. The name
    // stands in start.start, the place it was resolved to in start.position.
    const data::AreaMap& chapter2 = set.maps().Area(data::MapArea::Chapter2);
    // The ASSERT ends the test on null, before the next line follows the same pointer.
    ASSERT_NE(chapter2.FindStart(first.start.start), nullptr);
    EXPECT_EQ(first.start.position, chapter2.FindStart(first.start.start)->position);
}

// What the shipped missions promise the player: a gentle first mission, then enemies, enemy
// health and the star-three bar that never fall from one mission to the next; objectives that
// differ from mission to mission; enough posts in every area for its largest group.
TEST(ContentSet, TheShippedMissionsGrowHarderAndTheirTextsDiffer) {
    ContentSet set = ContentSet::Load(FS_DATA_DIR);
    const data::MissionSet& m = set.missions();
    // The lines below follow the pointers Find returns for missions 1 to 30 without checking them,
    // so a wrong count has to end the test here.
    ASSERT_EQ(m.count(), 30);
    EXPECT_LE(m.Find(1)->enemies.size(), 2u);
    EXPECT_GE(m.Find(30)->enemies.size(), 10u);
    std::set<std::string> texts;
    for (int n = 1; n <= 30; ++n) {
        const data::Mission& now = *m.Find(n);
        // The texts go into the set before mission 1 is skipped for having no earlier mission to
        // compare with, so its two lines count towards the 60 as well.
        texts.insert(now.objective2);
        texts.insert(now.objective3);
        if (n == 1) continue;
        const data::Mission& before = *m.Find(n - 1);
        EXPECT_GE(now.enemies.size(), before.enemies.size()) << "mission " << n;
        EXPECT_GE(now.enemyHitPoints, before.enemyHitPoints) << "mission " << n;
        // The star-three bar is compared from mission 3 on, first 3 against 2. How mission 2's bar
        // stands to mission 1's is left open.
        if (n > 2) {
            EXPECT_GE(now.healthPercentForStarThree, before.healthPercentForStarThree)
                << "mission " << n;
        }
    }
    // Thirty missions with two lines each make 60 texts, and the set keeps equal ones once: a
    // single repeated line, even within one mission, gives 59. Only objective2 and objective3 are
    // gathered.
    EXPECT_EQ(texts.size(), 60u) << "every objective line is its own";
    for (const data::AreaMap& area : set.maps().areas)
        EXPECT_GE(area.posts.size(), 12u) << data::AreaName(area.area);
}

// One broken data set each: the exact messages, and which missions the game then refuses.
TEST(ContentSet, BrokenDataSetsGiveOneMessagePerFaultAndRefuseTheirMissions) {
    const json maps = json::parse(ShippedFile("maps.json"));
    const json missions = json::parse(ShippedFile("missions.json"));
    struct Case {
        const char* what;
        // Gets both documents, so a case can damage either one, and changes them in place.
        std::function<void(json& maps, json& missions)> breakIt;
        std::vector<std::string> messages;
        std::vector<int> refused;  // empty: every mission
    };
    // Takes the mission number counted from 1, while the array counts from 0: mission(m, 2) is
    // missions[1], the index the messages show. The return type has to say json&, since a deduced
    // one would be a copy and the edit would be lost.
    const auto mission = [](json& m, int n) -> json& { return m["missions"][n - 1]; };
    // How far a refusal reaches depends on where the fault lies. One inside a mission refuses that
    // mission; one in an area's posts or shapes refuses the ten missions played there; a missing
    // block or barrel group refuses only the missions that need it; a broken style refuses all
    // thirty. When a mission is removed, the last number is refused, whichever entry went, because
    // the later ones move up.
    const std::vector<Case> cases = {
        {"a mission removed from the end",
         [](json&, json& m) { m["missions"].erase(29); },
         {"missions.json: missions: holds 29 missions; the game offers 30, so missions 30 to 30 "
          "cannot be started"},
         {30}},
        {"a mission removed from the middle: the later ones move up, each still whole",
         [](json&, json& m) { m["missions"].erase(4); },
         {"missions.json: missions: holds 29 missions; the game offers 30, so missions 30 to 30 "
          "cannot be started"},
         {30}},
        {"a mission more than the game offers",
         [](json&, json& m) { m["missions"].push_back(m["missions"][29]); },
         {"missions.json: missions[30]: the game offers 30 missions; mission 31 and later would "
          "never be played"},
         {-1}},
        {"an unknown post",
         [&](json&, json& m) { mission(m, 2)["enemies"][0]["post"] = "c1_nowhere"; },
         {"missions.json: missions[1].enemies[0].post: \"c1_nowhere\" is not an enemy post of "
          "chapter1, where mission 2 plays"},
         {2}},
        {"a post of another area",
         [&](json&, json& m) { mission(m, 2)["enemies"][0]["post"] = "c3_crane_west"; },
         {"missions.json: missions[1].enemies[0].post: \"c3_crane_west\" is an enemy post of "
          "chapter3, but mission 2 plays in chapter1"},
         {2}},
        {"a missing block",
         [](json& a, json&) { a["areas"]["chapter2"]["blocks"].erase("blockC2_3"); },
         {"maps.json: areas.chapter2.blocks: missing blockC2_3, needed by missions 11, 13"},
         {11, 13}},
        {"a missing barrel group",
         [](json& a, json&) { a["areas"]["chapter3"]["barrels"].erase("barrel3_5"); },
         {"maps.json: areas.chapter3.barrels: missing barrel3_5, needed by missions 29, 30"},
         {29, 30}},
        {"a block in two areas",
         [](json& a, json&) {
             // The block is copied, so chapter1 still has it. The message falls on chapter3's
             // copy, and only the chapter3 missions are refused; those of chapter1 must still
             // start.
             a["areas"]["chapter3"]["blocks"]["roadblock2"] =
                 a["areas"]["chapter1"]["blocks"]["roadblock2"];
         },
         {"maps.json: areas.chapter3.blocks.roadblock2: is also a blocking object of chapter1; a "
          "name stands in one area"},
         {7, 9, 14, 17, 20, 21, 22, 26, 29, 30}},
        {"a mission's block in another area",
         [&](json&, json& m) { mission(m, 2)["block"] = "blockC2_1"; },
         {"missions.json: missions[1].block: \"blockC2_1\" is a blocking object of chapter2, but "
          "mission 2 plays in chapter1"},
         {2}},
        {"an unknown barrel group",
         [](json& a, json&) { a["areas"]["chapter1"]["barrels"]["barrelsC9"] = json::array(); },
         {"maps.json: areas.chapter1.barrels.barrelsC9: not a barrel group of the mission scene"},
         {2, 5, 8, 10, 12, 15, 18, 23, 25, 27}},
        {"a missing map area",
         [](json& a, json&) { a["areas"].erase("chapter1"); },
         {"maps.json: areas: missing chapter1, the map area of missions 2, 5, 8, 10, 12, 15, 18, "
          "23, 25, 27"},
         {2, 5, 8, 10, 12, 15, 18, 23, 25, 27}},
        {"a start of another area",
         [&](json&, json& m) { mission(m, 1)["start"] = "c1_south"; },
         {"missions.json: missions[0].start: \"c1_south\" is a player start of chapter1, but "
          "mission 1 plays in chapter2"},
         {1}},
        {"an enemy out of range",
         [&](json&, json& m) {
             // A start may be an object with its own place instead of a name. From z -250 the
             // gatehouse enemy is 290 m away, past the limit of 200 m, although his post is a
             // valid one of the area.
             mission(m, 1)["start"] = {{"pos", {0, 0, -250}}, {"yaw", 0}};
         },
         {"missions.json: missions[0].enemies[0].post: \"c2_gatehouse_roof\" is 290 m from the "
          "player's start; enemies stand 15 to 200 m away"},
         {1}},
        {"an enemy type nobody knows",
         [&](json&, json& m) { mission(m, 3)["enemies"][1]["type"] = "ninja"; },
         {"missions.json: missions[2].enemies[1].type: \"ninja\" is not one of the types of "
          "enemies.json"},
         {3}},
        {"a missing final-shot object",
         [&](json&, json& m) { mission(m, 7).erase("finalShot"); },
         {"missions.json: missions[6].finalShot: expected a final-shot object {banner, marker, "
          "markerHeight}, found nothing"},
         {7}},
        {"a misspelt field",
         [](json& a, json&) { a["areas"]["chapter1"]["posts"]["c1_car_1"]["yaww"] = 10; },
         {"maps.json: areas.chapter1.posts.c1_car_1.yaww: unknown field; expected one of pos, "
          "yaw, kind"},
         {2, 5, 8, 10, 12, 15, 18, 23, 25, 27}},
        {"a misspelt mission field",
         [&](json&, json& m) { mission(m, 4)["skye"] = "day"; },
         {"missions.json: missions[3].skye: unknown field; expected one of area, sky, block, "
          "barrels, playerHitPoints, enemyHitPoints, reward, stars, start, objectives, "
          "finalShot, enemies"},
         {4}},
        {"a texture the renderer cannot paint",
         [](json& a, json&) { a["styles"]["brick"]["texture"] = "marble"; },
         {"maps.json: styles.brick.texture: unknown texture \"marble\"; expected one of none, "
          "brick, plaster, concrete, asphalt, corrugated, rust, glass, wood, sand, foliage, hull, "
          "deck, shutter, grass, dirt, sandbag"},
         {}},
        {"a pattern repeating every 0 m",
         [](json& a, json&) { a["areas"]["chapter3"]["shapes"][0]["tile"] = 0; },
         {"maps.json: areas.chapter3.shapes[0].tile: expected a number from 0.05 to 100, found 0"},
         {7, 9, 14, 17, 20, 21, 22, 26, 29, 30}},
        {"a glow that is no colour",
         [](json& a, json&) { a["styles"]["window"]["glow"] = "yellow"; },
         {"maps.json: styles.window.glow: expected a colour [r, g, b] or [r, g, b, a] of numbers "
          "0..1, found \"yellow\""},
         {}},
        {"a star-two bar above the enemy count",
         [&](json&, json& m) { mission(m, 1)["stars"]["headShots"] = 2; },
         {"missions.json: missions[0].stars.headShots: asks for more head shots than mission 1 "
          "has enemies"},
         {1}},
    };
    for (const Case& c : cases) {
        // Fresh copies for each case keep one case's damage out of the next.
        json a = maps, m = missions;
        c.breakIt(a, m);
        // Dumped back to text, so that the damage goes through the same reading as a file's
        // contents. The maps text comes first, the missions text second.
        ContentSet set = ParseWithShipped(a.dump(), m.dump());
        // The whole list is compared, so a follow-on message, a missing one or a different order
        // fails the case too.
        EXPECT_EQ(set.report().problems, c.messages) << c.what;
        for (int n = 1; n <= data::kMissionCount; ++n) {
            // An empty list stands for every mission, so a case that refuses none needs a number
            // no mission has: with {-1} the search fails for each n from 1 to 30, and all of them
            // must start.
            bool refused = c.refused.empty() ||
                           std::find(c.refused.begin(), c.refused.end(), n) != c.refused.end();
            // Checked both ways: the fault must stop the listed missions and leave the others
            // playable.
            EXPECT_EQ(set.report().CanStart(n), !refused) << c.what << ", mission " << n;
        }
    }
}

TEST(ContentSet, AFileThatIsNotJsonIsOneMessageAndRefusesEverything) {
    std::string missions = ShippedFile("missions.json");
    // Cut after 200 characters, the text ends in the middle of the JSON and cannot be parsed. That
    // must be the only problem, with no further message about the missions that could not be read.
    ContentSet set = ParseWithShipped(ShippedFile("maps.json"), missions.substr(0, 200));
    ASSERT_EQ(set.report().problems.size(), 1u) << Join(set.report().problems);
    // With a start position of 0, rfind can match only at the front, so this checks the prefix.
    // The line number and the wording after it are left open.
    EXPECT_EQ(set.report().problems[0].rfind("missions.json: line ", 0), 0u)
        << set.report().problems[0];
    EXPECT_EQ(set.report().StartableCount(), 0);

    // A directory that does not exist must give a set with a report, not an exception. At least
    // five problems are asked for, one for each file, which leaves room for others that follow
    // from them.
    ContentSet none = ContentSet::Load("/nonexistent/data");
    EXPECT_GE(none.report().problems.size(), 5u) << Join(none.report().problems);
    for (const char* file :
         {"maps.json", "missions.json", "enemies.json", "weapons.json", "hitzones.json"})
        EXPECT_NE(Join(none.report().problems).find(std::string(file) + ": cannot be read"),
                  std::string::npos)
            << file;
    EXPECT_EQ(none.report().StartableCount(), 0);
}

// Repeats expand into named copies along their steps, and a shape takes what it does not say
// from its style.
TEST(ContentSet, ShapesRepeatAlongTheirStepsAndFallBackOnTheirStyle) {
    json a = json::parse(ShippedFile("maps.json"));
    // The style gives its layer by name and the shape below by number; both forms are accepted.
    // The shape itself names no size, colour or surface, so those can only come from here.
    a["styles"]["test_crate"] = {{"shape", "box"},
                                 {"size", {1, 1, 1}},
                                 {"colour", {0.5, 0.4, 0.3}},
                                 {"surface", "wood"},
                                 {"layer", "props"}};
    // Replaces all shapes of the area, so the count and indexes below see nothing but this grid.
    // The repeats multiply: 3 copies along x times 2 along y make 6.
    a["areas"]["chapter1"]["shapes"] =
        json::array({{{"name", "grid"},
                      {"style", "test_crate"},
                      {"pos", {1, 0.5, 2}},
                      {"layer", 3},
                      {"repeat", json::array({{{"count", 3}, {"step", {2, 0, 0}}},
                                              {{"count", 2}, {"step", {0, 1, 0}}}})}}});
    ContentSet set = ParseWithShipped(a.dump(), ShippedFile("missions.json"));
    ASSERT_TRUE(set.report().ok()) << Join(set.report().problems);
    const auto& shapes = set.maps().Area(data::MapArea::Chapter1).shapes;
    ASSERT_EQ(shapes.size(), 6u);
    EXPECT_EQ(shapes[0].name, "grid_1");
    EXPECT_EQ(shapes[5].name, "grid_6");
    // The first repeat runs fastest. Index 2 is the third copy along x in the lower row: x is 1 +
    // 2 * 2 = 5, height 0.5. Index 5 is the same column one step up, at 0.5 + 1 = 1.5. Names count
    // from 1, so index 5 is grid_6.
    EXPECT_EQ(shapes[2].position, engine::Vec3(5, 0.5f, 2));
    EXPECT_EQ(shapes[5].position, engine::Vec3(5, 1.5f, 2));
    EXPECT_EQ(shapes[0].surface, data::Surface::Wood);
    EXPECT_EQ(shapes[0].layer, 3) << "the shape's own value wins over its style's";
}

TEST(ContentSet, ShapeSizesMustFitTheirKind) {
    json a = json::parse(ShippedFile("maps.json"));
    // A reference into the document, so assigning to it replaces the area's shapes in the text
    // that is dumped later.
    auto& shapes = a["areas"]["chapter1"]["shapes"];
    // One fault per shape, each otherwise complete: a sphere twice as high as wide, a capsule 2
    // wide but 1 tall, a box of height 0, and two repeats that multiply to 100 * 100 = 10000
    // copies. The middle number of a size is the height.
    shapes = json::array({
        {{"name", "ball"},
         {"shape", "sphere"},
         {"pos", {0, 1, 0}},
         {"size", {1, 2, 1}},
         {"colour", {1, 1, 1}},
         {"surface", "metal"}},
        {{"name", "pole"},
         {"shape", "capsule"},
         {"pos", {0, 1, 0}},
         {"size", {2, 1, 2}},
         {"colour", {1, 1, 1}},
         {"surface", "metal"}},
        {{"name", "slab"},
         {"shape", "box"},
         {"pos", {0, 1, 0}},
         {"size", {2, 0, 2}},
         {"colour", {1, 1, 1}},
         {"surface", "metal"}},
        {{"name", "many"},
         {"shape", "box"},
         {"pos", {0, 1, 0}},
         {"size", {1, 1, 1}},
         {"colour", {1, 1, 1}},
         {"surface", "metal"},
         {"repeat", json::array({{{"count", 100}, {"step", {1, 0, 0}}},
                                 {{"count", 100}, {"step", {0, 0, 1}}}})}},
    });
    ContentSet set = ParseWithShipped(a.dump(), ShippedFile("missions.json"));
    const std::vector<std::string> expected = {
        "maps.json: areas.chapter1.shapes[0].size: a sphere takes one diameter three times, [d, "
        "d, d]",
        "maps.json: areas.chapter1.shapes[1].size: a capsule is at least as tall as it is wide",
        "maps.json: areas.chapter1.shapes[2].size: only a plane may have a height of 0",
        "maps.json: areas.chapter1.shapes[3].repeat: expands to 10000 copies; at most 512 are "
        "allowed",
    };
    // Exactly these messages, in the order of the shapes; one fault must not draw a second
    // message.
    EXPECT_EQ(set.report().problems, expected);
    // Four entries remain, as many as were written: faulty shapes are not dropped, and the
    // oversized repeat is not expanded.
    EXPECT_EQ(set.maps().Area(data::MapArea::Chapter1).shapes.size(), 4u);
    // Mission 2 plays in chapter1, the damaged area.
    EXPECT_FALSE(set.report().CanStart(2));
}

// Faults that would leave the player unarmed or unable to hit: each is named with its file and
// place, and the game refuses every mission rather than play it broken. A wrong value that a
// default can stand in for is reported (the checker fails on it) but refuses nothing.
TEST(ContentSet, FaultsThatLeaveThePlayerUnarmedOrUnableToHitRefuseEveryMission) {
    struct Case {
        const char* what;
        // Says which text the case damages, as a pointer to a member, so that one loop serves the
        // weapons, hit zones and enemies.
        std::string data::DataTexts::*file;
        std::function<void(json&)> breakIt;
        std::string message;
        // True when no mission may start. False when the fault is reported but all thirty missions
        // still start.
        bool refusesAll;
    };
    using data::DataTexts;
    // Finds a weapon by name, so the edit does not depend on its place in the list, though the
    // expected messages do name that place. The reference lets a case edit the document itself.
    const auto weaponNamed = [](json& w, const char* name) -> json& {
        for (json& entry : w["weapons"])
            if (entry["name"] == name) return entry;
        // Without a match there is no entry to return; the exception fails the test and carries
        // the weapon's name.
        throw std::runtime_error(name);
    };
    // A misspelt field in weapons.json refuses nothing, unlike one in maps.json or missions.json
    // in the table further up. Edits by index rely on the shipped order: erase(5) takes out the
    // sixth weapon, which has number 6, and zones[0] is the NeckHead zone.
    const std::vector<Case> cases = {
        {"no weapons", &DataTexts::weapons, [](json& w) { w["weapons"] = json::array(); },
         "weapons.json: weapons: no weapons: the player would enter every mission unarmed", true},
        {"shots that strike nothing", &DataTexts::weapons,
         [&](json& w) { weaponNamed(w, "MP5")["bulletLayers"] = json::array(); },
         "weapons.json: weapons[0].bulletLayers: the shots of MP5 would never strike an enemy: "
         "the layers must include 13 (enemy)",
         true},
        {"a gun gone", &DataTexts::weapons, [](json& w) { w["weapons"].erase(5); },
         "weapons.json: weapons: no gun with weapon number 6; a player who equips it would carry "
         "nothing",
         true},
        {"a sniper rifle numbered as a rifle", &DataTexts::weapons,
         [&](json& w) { weaponNamed(w, "MSR")["number"] = 3; },
         "weapons.json: weapons[9].number: expected a whole number from 6 to 10, found 3", true},
        {"a misspelt tuning field", &DataTexts::weapons,
         [&](json& w) { weaponNamed(w, "M4")["fireRat"] = 0.1; },
         "weapons.json: weapons[2].fireRat: a known weapon field (this name is not one)", false},
        {"the head zone gone", &DataTexts::hitzones, [](json& h) { h["zones"].erase(0); },
         "hitzones.json: zones: no zone for the NeckHead part: no head shot could ever count",
         true},
        {"a head that counts no head shots", &DataTexts::hitzones,
         [](json& h) { h["zones"][0]["headShot"] = false; },
         "hitzones.json: zones: the NeckHead zone does not count head shots (\"headShot\": true)",
         true},
        {"a part the soldier lacks", &DataTexts::hitzones,
         [](json& h) { h["zones"][1]["part"] = "Tail"; },
         "hitzones.json: zones[1].part: \"Tail\" is not a part of the soldier; his parts are "
         "NeckHead, Chest, Hips, LeftArm, RightArm, LeftLeg, RightLeg",
         true},
        {"an accuracy in words", &DataTexts::enemies,
         [](json& e) { e["types"][0]["accuracy"] = "high"; },
         "enemies.json: types[0].accuracy: expected a number, found \"high\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataTexts texts = ShippedTexts();
        // The dot binds tighter than .*, so c.file is read first and then picks that text out of
        // texts.
        json file = json::parse(texts.*c.file);
        c.breakIt(file);
        texts.*c.file = file.dump();
        ContentSet set = ContentSet::Parse(texts);
        const std::vector<std::string>& problems = set.report().problems;
        // Here the message need only be among the problems, since one fault may lead to others:
        // renaming a zone's part to "Tail" also takes the zone away from its former part.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.message), problems.end())
            << Join(problems);
        EXPECT_EQ(set.report().StartableCount(), c.refusesAll ? 0 : data::kMissionCount);
    }
}

// A name given twice in any file: one of the two values would be ignored without a word.
TEST(ContentSet, ANameGivenTwiceInAnyFileRefusesEveryMission) {
    // Each member must stand in its shipped file exactly as written here, spaces included. The
    // test edits text because a parsed object holds a name only once, so the repeat could not be
    // built there.
    const std::vector<std::pair<std::string data::DataTexts::*, std::string>> cases = {
        {&data::DataTexts::weapons, R"("kind": "sniper")"},
        {&data::DataTexts::hitzones, R"("damageMultiplier": 1.0)"},
        {&data::DataTexts::enemies, R"("accuracy": 0.3)"},
        {&data::DataTexts::missions, R"("playerHitPoints": 300)"},
        {&data::DataTexts::maps, R"("title": "Town street")"},
    };
    for (const auto& [file, member] : cases) {
        SCOPED_TRACE(member);
        data::DataTexts texts = ShippedTexts();
        std::string& text = texts.*file;
        const auto at = text.find(member);
        // A shipped file whose value or spacing has changed ends the test here; insert at npos
        // would throw.
        ASSERT_NE(at, std::string::npos);
        // Puts the member in front of itself, giving "kind": "sniper", "kind": "sniper" for the
        // first case. Equal values do not excuse the repeat.
        text.insert(at, member + ", ");
        ContentSet set = ContentSet::Parse(texts);
        // The place in the message differs from file to file, so only the wording they share is
        // searched for.
        EXPECT_NE(Join(set.report().problems).find("is given twice in one object; give it once"),
                  std::string::npos)
            << Join(set.report().problems);
        EXPECT_EQ(set.report().StartableCount(), 0);
    }
}

// An enemy type the missions name but enemies.json no longer has: each mission that fields
// one is refused, with the place of every such enemy named.
TEST(ContentSet, AMissingEnemyTypeRefusesTheMissionsThatFieldIt) {
    data::DataTexts texts = ShippedTexts();
    json enemies = json::parse(texts.enemies);
    enemies["types"].erase(2);  // "heavy"
    texts.enemies = enemies.dump();
    ContentSet set = ContentSet::Parse(texts);
    // The heavies are counted in the undamaged set, so the expected numbers do not depend on what
    // reading the damaged one makes of an unknown type.
    const ContentSet shipped = ContentSet::Load(FS_DATA_DIR);
    int messages = 0;
    // Each problem that names the type adds 1, as the comparison converts to 0 or 1.
    for (const std::string& p : set.report().problems)
        messages +=
            p.find("\"heavy\" is not one of the types of enemies.json") != std::string::npos;
    int heavies = 0;
    for (int n = 1; n <= data::kMissionCount; ++n) {
        const auto& group = shipped.missions().Find(n)->enemies;
        const int count = static_cast<int>(
            std::count_if(group.begin(), group.end(),
                          [](const data::EnemySpawn& e) { return e.type == "heavy"; }));
        heavies += count;
        // A mission without a heavy has to start although the type list is damaged.
        EXPECT_EQ(set.report().CanStart(n), count == 0) << "mission " << n;
    }
    // If no shipped mission fielded a heavy, 0 messages would match 0 heavies and the test would
    // pass with nothing checked.
    EXPECT_GT(heavies, 0);
    // One message for every heavy, not one for each mission or one for the type as a whole.
    EXPECT_EQ(messages, heavies);
}
