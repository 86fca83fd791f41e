/*
 * Holds the scene setup of each mission as a constant table and looks it up by mission number, and
 * converts map areas to and from their object names. A row's place in the table is its mission
 * number, so inserting or moving a row renumbers the missions after it.
 */
#include "data/SceneTable.h"

namespace data {

namespace {

// Shorthands for the table rows, whose values follow the member order of MissionScene: area, sky,
// block, barrels, hit points.
constexpr MapArea C1 = MapArea::Chapter1;
constexpr MapArea C2 = MapArea::Chapter2;
constexpr MapArea C3 = MapArea::Chapter3;
constexpr Sky Day = Sky::Day;
constexpr Sky Night = Sky::Night;

// Mission 1 is the introduction: the player cannot die in it.
constexpr std::array<MissionScene, kMissionCount> kScenes = {{
    {C2, Night, "blockC2_1", "barrelsC2_1", 9999},  // 1
    {C1, Day, "roadblock1", "barrelsC1", 300},     {C2, Day, "blockC2_1", "barrelsC2_1", 300},
    {C2, Night, "blockC2_2", "barrelsC2_2", 300},  {C1, Day, "roadblock1", "barrelsC1", 300},  // 5
    {C2, Day, "blockC2_2", "barrelsC2_2", 300},    {C3, Day, "blockC3_1", "barrel3_1", 300},
    {C1, Day, "roadblock2", "barrelsC1", 300},     {C3, Day, "blockC3_1", "barrel3_1", 300},
    {C1, Night, "roadblock1", "barrelsC1", 300},  // 10
    {C2, Day, "blockC2_3", "barrelsC2_3", 350},    {C1, Day, "roadblock2", "barrelsC1", 350},
    {C2, Night, "blockC2_3", "barrelsC2_3", 450},  {C3, Day, "blockC3_2", "barrel3_2", 350},
    {C1, Night, "roadblock1", "barrelsC1", 350},  // 15
    {C2, Day, "blockC2_4", "barrelsC2_3", 650},    {C3, Day, "blockC3_2", "barrel3_2", 350},
    {C1, Night, "roadblock2", "barrelsC1", 350},   {C2, Night, "blockC2_4", "barrelsC2_3", 500},
    {C3, Day, "blockC3_3", "barrel3_3", 350},  // 20
    {C3, Day, "blockC3_3", "barrel3_3", 400},      {C3, Day, "blockC3_4", "barrel3_4", 400},
    {C1, Day, "roadblock2", "barrelsC1", 400},     {C2, Day, "blockC2_2", "barrelsC2_3", 500},
    {C1, Night, "roadblock2", "barrelsC1", 400},  // 25
    {C3, Day, "blockC3_4", "barrel3_4", 400},      {C1, Night, "roadblock2", "barrelsC1", 400},
    {C2, Night, "blockC2_2", "barrelsC2_3", 500},  {C3, Day, "blockC3_5", "barrel3_5", 400},
    {C3, Day, "blockC3_5", "barrel3_5", 400},  // 30
}};

}  // namespace

// Mission 16 reads row 15: chapter2 by day, blockC2_4, barrelsC2_3 and 650 hit points. The range
// check must come first, since mission 0 would turn into a huge index in the cast.
std::optional<MissionScene> SceneOfMission(int mission) {
    if (mission < 1 || mission > kMissionCount) return std::nullopt;
    return kScenes[static_cast<std::size_t>(mission - 1)];
}

std::string_view AreaName(MapArea area) {
    switch (area) {
        case MapArea::Chapter1:
            return "chapter1";
        case MapArea::Chapter2:
            return "chapter2";
        case MapArea::Chapter3:
            return "chapter3";
    }
    // Reached only by a value that is none of the three enumerators.
    return "chapter1";
}

// The match is exact, including case: "Chapter1" finds nothing.
std::optional<MapArea> AreaNamed(std::string_view name) {
    for (MapArea a : kMapAreas)
        if (AreaName(a) == name) return a;
    return std::nullopt;
}

}  // namespace data
