#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace data {

// The number of missions; every per-mission array holds exactly this many entries, entry n-1
// for mission n.
inline constexpr int kMissionCount = 30;

// The three map areas of the mission scene. Only one is switched on at a time and they share
// the world origin. They group missions by place, not by the chapters of level selection.
enum class MapArea { Chapter1, Chapter2, Chapter3 };
inline constexpr std::array<MapArea, 3> kMapAreas = {MapArea::Chapter1, MapArea::Chapter2,
                                                     MapArea::Chapter3};

enum class Sky { Day, Night };

// What the mission scene switches on for one mission: the map area, the sky, the blocking
// object and the barrel group (both by object name), and the player's hit points, which are
// also the maximum for the health bar and the star-three percentage.
struct MissionScene {
    MapArea area;
    Sky sky;
    std::string_view block;
    std::string_view barrels;
    int playerHitPoints;
};

// The scene of mission n, or nothing for a number outside 1..kMissionCount.
std::optional<MissionScene> SceneOfMission(int mission);

// The object name of an area as the scene knows it: "chapter1", "chapter2", "chapter3".
std::string_view AreaName(MapArea area);
std::optional<MapArea> AreaNamed(std::string_view name);

// Every blocking object and barrel group of the scene and the area it stands in. A name not
// in these lists is not part of the scene.
struct AreaObject {
    std::string_view name;
    MapArea area;
};
inline constexpr std::array<AreaObject, 11> kBlocks = {{
    {"roadblock1", MapArea::Chapter1},
    {"roadblock2", MapArea::Chapter1},
    {"blockC2_1", MapArea::Chapter2},
    {"blockC2_2", MapArea::Chapter2},
    {"blockC2_3", MapArea::Chapter2},
    {"blockC2_4", MapArea::Chapter2},
    {"blockC3_1", MapArea::Chapter3},
    {"blockC3_2", MapArea::Chapter3},
    {"blockC3_3", MapArea::Chapter3},
    {"blockC3_4", MapArea::Chapter3},
    {"blockC3_5", MapArea::Chapter3},
}};
inline constexpr std::array<AreaObject, 9> kBarrelGroups = {{
    {"barrelsC1", MapArea::Chapter1},
    {"barrelsC2_1", MapArea::Chapter2},
    {"barrelsC2_2", MapArea::Chapter2},
    {"barrelsC2_3", MapArea::Chapter2},
    {"barrel3_1", MapArea::Chapter3},
    {"barrel3_2", MapArea::Chapter3},
    {"barrel3_3", MapArea::Chapter3},
    {"barrel3_4", MapArea::Chapter3},
    {"barrel3_5", MapArea::Chapter3},
}};

}  // namespace data
