#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "ShippedData.h"
#include "data/ContentSet.h"

using data::ContentSet;
using nlohmann::json;

namespace {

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
    EXPECT_FALSE(set.report().CanStart(0));
    EXPECT_FALSE(set.report().CanStart(31));

    // Each mission's start is resolved to a place in its own area.
    const data::MissionSet& m = set.missions();
    const data::AreaMap& chapter2 = set.maps().Area(data::MapArea::Chapter2);
    ASSERT_NE(chapter2.FindStart(m.PlayerPositions[0].start), nullptr);
    EXPECT_EQ(m.PlayerPositions[0].position,
              chapter2.FindStart(m.PlayerPositions[0].start)->position);
    EXPECT_EQ(m.level_hitPoints[0], m.level_hitPoints[1]);
}

// What the shipped missions promise the player: a gentle first mission, then enemies, enemy
// health and the star-three bar that never fall from one mission to the next; objectives that
// differ from mission to mission; enough posts in every area for its largest group.
TEST(ContentSet, TheShippedMissionsGrowHarderAndTheirTextsDiffer) {
    ContentSet set = ContentSet::Load(FS_DATA_DIR);
    const data::MissionSet& m = set.missions();
    EXPECT_LE(m.Levels_TotalEnemies[0], 2);
    EXPECT_GE(m.Levels_TotalEnemies[29], 10);
    std::set<std::string> texts;
    for (std::size_t i = 0; i < 30; ++i) {
        texts.insert(m.mission2_strs[i]);
        texts.insert(m.mission3_strs[i]);
        if (i == 0) continue;
        EXPECT_GE(m.Levels_TotalEnemies[i], m.Levels_TotalEnemies[i - 1]) << "mission " << i + 1;
        EXPECT_GE(m.level_hitPoints[i + 1], m.level_hitPoints[i]) << "mission " << i + 1;
        if (i > 1) {
            EXPECT_GE(m.Health_Ps_ForStar_Three[i], m.Health_Ps_ForStar_Three[i - 1])
                << "mission " << i + 1;
        }
    }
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
        std::function<void(json& maps, json& missions)> breakIt;
        std::vector<std::string> messages;
        std::vector<int> refused;  // empty: every mission
    };
    const std::vector<Case> cases = {
        {"an array of 29 entries",
         [](json&, json& m) { m["Levels_TotalEnemies"].erase(29); },
         {"missions.json: Levels_TotalEnemies: expected 30 entries, found 29"},
         {}},
        {"a group of the wrong size",
         [](json&, json& m) { m["spawnLevels"][4].erase(0); },
         {"missions.json: spawnLevels[4]: holds 2 enemies, but Levels_TotalEnemies[4] is 3"},
         {5}},
        {"an unknown post",
         [](json&, json& m) { m["spawnLevels"][1][0]["post"] = "c1_nowhere"; },
         {"missions.json: spawnLevels[1][0].post: \"c1_nowhere\" is not an enemy post of "
          "chapter1, where mission 2 plays"},
         {2}},
        {"a post of another area",
         [](json&, json& m) { m["spawnLevels"][1][0]["post"] = "c3_crane_west"; },
         {"missions.json: spawnLevels[1][0].post: \"c3_crane_west\" is an enemy post of "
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
        {"a block in the wrong area",
         [](json& a, json&) {
             a["areas"]["chapter3"]["blocks"]["roadblock2"] =
                 a["areas"]["chapter1"]["blocks"]["roadblock2"];
         },
         {"maps.json: areas.chapter3.blocks.roadblock2: belongs to chapter1, not chapter3"},
         {7, 9, 14, 17, 20, 21, 22, 26, 29, 30}},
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
         [](json&, json& m) {
             m["PlayerPositions"][0] = {{"start", "c1_south"}};
         },
         {"missions.json: PlayerPositions[0].start: \"c1_south\" is a player start of chapter1, "
          "but mission 1 plays in chapter2"},
         {1}},
        {"an enemy out of range",
         [](json&, json& m) {
             m["PlayerPositions"][0] = {{"pos", {0, 0, -250}}, {"yaw", 0}};
         },
         {"missions.json: spawnLevels[0][0].post: \"c2_gatehouse_roof\" is 290 m from the "
          "player's start; enemies stand 15 to 200 m away"},
         {1}},
        {"an enemy type nobody knows",
         [](json&, json& m) { m["spawnLevels"][2][1]["type"] = "ninja"; },
         {"missions.json: spawnLevels[2][1].type: \"ninja\" is not one of the enemyTypes"},
         {3}},
        {"a missing final-shot object",
         [](json&, json& m) { m["FinalSniper_Triggers"][6] = nullptr; },
         {"missions.json: FinalSniper_Triggers[6]: expected a final-shot object {banner, marker, "
          "markerHeight}, found nothing"},
         {7}},
        {"a misspelt field",
         [](json& a, json&) { a["areas"]["chapter1"]["posts"]["c1_car_1"]["yaww"] = 10; },
         {"maps.json: areas.chapter1.posts.c1_car_1.yaww: unknown field; expected one of pos, "
          "yaw, kind"},
         {2, 5, 8, 10, 12, 15, 18, 23, 25, 27}},
        {"a star-two bar above the enemy count",
         [](json&, json& m) { m["HeadShots_ForStar_Two"][0] = 2; },
         {"missions.json: HeadShots_ForStar_Two[0]: asks for more head shots than mission 1 has "
          "enemies"},
         {1}},
    };
    for (const Case& c : cases) {
        json a = maps, m = missions;
        c.breakIt(a, m);
        ContentSet set = ContentSet::Parse(a.dump(), m.dump());
        EXPECT_EQ(set.report().problems, c.messages) << c.what;
        for (int n = 1; n <= data::kMissionCount; ++n) {
            bool refused = c.refused.empty() ||
                           std::find(c.refused.begin(), c.refused.end(), n) != c.refused.end();
            EXPECT_EQ(set.report().CanStart(n), !refused) << c.what << ", mission " << n;
        }
    }
}

TEST(ContentSet, AFileThatIsNotJsonIsOneMessageAndRefusesEverything) {
    std::string missions = ShippedFile("missions.json");
    ContentSet set = ContentSet::Parse(ShippedFile("maps.json"), missions.substr(0, 200));
    ASSERT_EQ(set.report().problems.size(), 1u) << Join(set.report().problems);
    EXPECT_EQ(set.report().problems[0].rfind("missions.json: line ", 0), 0u)
        << set.report().problems[0];
    EXPECT_EQ(set.report().StartableCount(), 0);

    ContentSet none = ContentSet::Load("/nonexistent/data");
    EXPECT_EQ(none.report().problems.size(), 2u) << Join(none.report().problems);
    EXPECT_EQ(none.report().StartableCount(), 0);
}

// Repeats expand into named copies along their steps, and a shape takes what it does not say
// from its style.
TEST(ContentSet, ShapesRepeatAlongTheirStepsAndFallBackOnTheirStyle) {
    json a = json::parse(ShippedFile("maps.json"));
    a["styles"]["test_crate"] = {{"shape", "box"},
                                 {"size", {1, 1, 1}},
                                 {"colour", {0.5, 0.4, 0.3}},
                                 {"surface", "wood"},
                                 {"layer", "props"}};
    a["areas"]["chapter1"]["shapes"] =
        json::array({{{"name", "grid"},
                      {"style", "test_crate"},
                      {"pos", {1, 0.5, 2}},
                      {"layer", 3},
                      {"repeat", json::array({{{"count", 3}, {"step", {2, 0, 0}}},
                                              {{"count", 2}, {"step", {0, 1, 0}}}})}}});
    ContentSet set = ContentSet::Parse(a.dump(), ShippedFile("missions.json"));
    ASSERT_TRUE(set.report().ok()) << Join(set.report().problems);
    const auto& shapes = set.maps().Area(data::MapArea::Chapter1).shapes;
    ASSERT_EQ(shapes.size(), 6u);
    EXPECT_EQ(shapes[0].name, "grid_1");
    EXPECT_EQ(shapes[5].name, "grid_6");
    EXPECT_EQ(shapes[2].position, engine::Vec3(5, 0.5f, 2));
    EXPECT_EQ(shapes[5].position, engine::Vec3(5, 1.5f, 2));
    EXPECT_EQ(shapes[0].surface, data::Surface::Wood);
    EXPECT_EQ(shapes[0].layer, 3) << "the shape's own value wins over its style's";
}

TEST(ContentSet, ShapeSizesMustFitTheirKind) {
    json a = json::parse(ShippedFile("maps.json"));
    auto& shapes = a["areas"]["chapter1"]["shapes"];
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
    ContentSet set = ContentSet::Parse(a.dump(), ShippedFile("missions.json"));
    const std::vector<std::string> expected = {
        "maps.json: areas.chapter1.shapes[0].size: a sphere takes one diameter three times, [d, "
        "d, d]",
        "maps.json: areas.chapter1.shapes[1].size: a capsule is at least as tall as it is wide",
        "maps.json: areas.chapter1.shapes[2].size: only a plane may have a height of 0",
        "maps.json: areas.chapter1.shapes[3].repeat: expands to 10000 copies; at most 512 are "
        "allowed",
    };
    EXPECT_EQ(set.report().problems, expected);
    EXPECT_EQ(set.maps().Area(data::MapArea::Chapter1).shapes.size(), 4u);
    EXPECT_FALSE(set.report().CanStart(2));
}
