#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ShippedData.h"
#include "data/ContentSet.h"
#include "data/MapPlan.h"
#include "platform/engine/Random.h"

using data::ContentSet;
using nlohmann::json;

namespace {

// Text damage of the kinds a bad save, a bad merge or a careless edit does.
std::string MutateText(std::string text, engine::Random& random) {
    int size = static_cast<int>(text.size());
    int at = random.Range(0, size);
    switch (random.Range(0, 4)) {
        case 0:  // cut short
            return text.substr(0, static_cast<std::size_t>(at));
        case 1:  // one character changed
            text[static_cast<std::size_t>(at)] = "{}[]\",:0-9.eE ax"[random.Range(0, 16)];
            return text;
        case 2:  // a span lost
            return text.erase(static_cast<std::size_t>(at),
                              static_cast<std::size_t>(random.Range(1, 200)));
        default:  // a span doubled
            return text.insert(static_cast<std::size_t>(at),
                               text.substr(static_cast<std::size_t>(at),
                                           static_cast<std::size_t>(random.Range(1, 200))));
    }
}

// Valid JSON with one value somewhere replaced by something of another kind or range, which
// reaches the checks that text damage rarely gets past the parser to.
void MutateValue(json& value, engine::Random& random) {
    json* node = &value;
    for (int depth = 0; depth < 8 && (node->is_object() || node->is_array()) && !node->empty();
         ++depth) {
        if (depth > 1 && random.Range(0, 4) == 0) break;
        auto it = node->begin();
        std::advance(it, random.Range(0, static_cast<int>(node->size())));
        node = &*it;
    }
    const json replacements[] = {
        nullptr, json::array(), json::object(), "x", -1, 0, 1e300, 2147483648.0, 512, true, 3.5, "",
        {1, 2},  {0, 0, 0},     {1e9, 1e9, 1e9}};
    *node = replacements[random.Range(0, static_cast<int>(std::size(replacements)))];
}

// Whatever the damage, checking gives a verdict that holds together: a clean report starts
// every mission, and no problem leaves every mission startable.
void ExpectConsistent(const ContentSet& set, int round, bool drawPlans) {
    const data::ContentReport& r = set.report();
    if (r.ok())
        EXPECT_EQ(r.StartableCount(), data::kMissionCount) << "round " << round;
    else
        EXPECT_LT(r.StartableCount(), data::kMissionCount)
            << "round " << round << ": " << r.problems.front();
    if (!drawPlans) return;
    for (const data::AreaMap& area : set.maps().areas)
        EXPECT_FALSE(data::MapPlan::Svg(area, set.missions()).empty());
}

}  // namespace

TEST(ContentFuzz, DamagedCopiesOfTheShippedFilesNeverCrashTheLoader) {
    // Each area's long list of shapes is cut to its first 20: every kind of shape field still
    // appears, and a round stays cheap enough to run hundreds under the sanitizers.
    json mapsJson = json::parse(ShippedFile("maps.json"));
    for (auto& [name, area] : mapsJson["areas"].items())
        area["shapes"].erase(area["shapes"].begin() + 20, area["shapes"].end());
    const std::string maps = mapsJson.dump(2);
    const std::string missions = ShippedFile("missions.json");
    const json missionsJson = json::parse(missions);
    ASSERT_TRUE(ParseWithShipped(maps, missions).report().ok());
    engine::Random random(20260101);
    for (int round = 0; round < 200; ++round) {
        bool breakMaps = random.Range(0, 2) == 0;
        if (round % 2 == 0) {
            std::string text = MutateText(breakMaps ? maps : missions, random);
            ContentSet set =
                breakMaps ? ParseWithShipped(text, missions) : ParseWithShipped(maps, text);
            ExpectConsistent(set, round, round % 10 == 0);
        } else {
            json a = mapsJson, m = missionsJson;
            MutateValue(breakMaps ? a : m, random);
            ExpectConsistent(ParseWithShipped(a.dump(), m.dump()), round, round % 10 == 1);
        }
    }
}
