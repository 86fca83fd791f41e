#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace data {

// The missions the game offers: level selection shows three chapters of ten, and every
// per-mission array of the mission scene holds this many entries, entry n-1 for mission n.
// How many missions exist is missions.json's to say; a mission the file does not hold cannot
// be started, and the checker says that the file falls short.
inline constexpr int kMissionCount = 30;

// The three map areas of the mission scene. Only one is switched on at a time and they share
// the world origin. They group missions by place, not by the chapters of level selection.
enum class MapArea { Chapter1, Chapter2, Chapter3 };
inline constexpr std::array<MapArea, 3> kMapAreas = {MapArea::Chapter1, MapArea::Chapter2,
                                                     MapArea::Chapter3};

enum class Sky { Day, Night };

// The object name of an area as the scene knows it: "chapter1", "chapter2", "chapter3".
std::string_view AreaName(MapArea area);
std::optional<MapArea> AreaNamed(std::string_view name);

// The blocking objects and barrel groups the mission scene's controller and spawner hold a
// reference for. maps.json says which area each stands in; a name not in these lists could
// never be switched on.
inline constexpr std::array<std::string_view, 11> kBlockNames = {
    "roadblock1", "roadblock2", "blockC2_1", "blockC2_2", "blockC2_3", "blockC2_4",
    "blockC3_1",  "blockC3_2",  "blockC3_3", "blockC3_4", "blockC3_5"};
inline constexpr std::array<std::string_view, 9> kBarrelGroupNames = {
    "barrelsC1", "barrelsC2_1", "barrelsC2_2", "barrelsC2_3", "barrel3_1",
    "barrel3_2", "barrel3_3",   "barrel3_4",   "barrel3_5"};

// What the mission scene switches on for one mission: the map area, the sky, the blocking
// object and the barrel group (both by object name), and the player's hit points, which are
// also the maximum for the health bar and the star-three percentage.
struct MissionScene {
    MapArea area = MapArea::Chapter1;
    Sky sky = Sky::Day;
    std::string block;
    std::string barrels;
    int playerHitPoints = 300;
};

// What a won mission pays, first win or replay alike.
struct MissionReward {
    int cash = 0;
    int gold = 0;
};

}  // namespace data
