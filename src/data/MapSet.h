#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataFile.h"
#include "data/MissionScene.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/SurfacePattern.h"

namespace data {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Plane };
// What a bullet strikes or a boot treads on: picks the impact's sound, dust and decal, and the
// sound of a footstep.
enum class Surface { Concrete, Metal, Wood, Dirt, Sandbag, Glass, Water, Grass };
// Where an enemy post stands; the enemy kit picks stance and cover behaviour from it.
enum class PostKind { Rooftop, Window, Tower, Cover, Ground };

std::string_view ShapeKindName(ShapeKind kind);
std::string_view SurfaceName(Surface surface);
std::string_view PostKindName(PostKind kind);

// One solid of a map, already expanded from its repeat. size is the full extent along the
// shape's own axes: a box's edges; a sphere's diameter on all three; a capsule's or cylinder's
// diameter on x and z and its height on y; a plane's x and z (y is not used). rotation is in
// Euler degrees, applied z, then x, then y.
struct Shape {
    std::string name;
    ShapeKind kind = ShapeKind::Box;
    engine::Vec3 position{0.0f};
    engine::Vec3 size{1.0f};
    engine::Vec3 rotation{0.0f};
    engine::Vec4 colour{1.0f};
    int layer = 0;
    std::string tag = "Untagged";
    bool collider = true;
    bool visible = true;
    Surface surface = Surface::Concrete;
    // How it looks beyond its colour: a painted pattern repeated every tile metres (0: the
    // pattern's own size), a gloss 0..1, a glow of its own for lit windows (glowShare of
    // the shapes of that style glow, picked by name), and the colour of the light a lamp
    // throws from its top (black for none).
    engine::SurfacePattern texture = engine::SurfacePattern::None;
    float tile = 0.0f;
    float gloss = 0.0f;
    engine::Vec3 glow{0.0f};
    float glowShare = 1.0f;
    engine::Vec3 lamp{0.0f};
};

// A named object made of shapes that the scene switches on and off as a whole: a blocking
// object or a barrel group.
struct ShapeGroup {
    std::string name;
    std::vector<Shape> shapes;
};

// Where one enemy stands, facing yaw degrees about the up axis (0 looks along +z, 90 along +x).
struct EnemyPost {
    std::string name;
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;
    PostKind kind = PostKind::Ground;
};

// Where the player may start, feet on position, facing yaw.
struct PlayerStart {
    std::string name;
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;
};

// One map area: its fixed geometry, its blocking objects and barrel groups (switched on per
// mission), and the named places where enemies and the player stand.
struct AreaMap {
    MapArea area = MapArea::Chapter1;
    bool present = false;  // the file describes this area
    std::string title;
    std::vector<Shape> shapes;
    std::vector<ShapeGroup> blocks;
    std::vector<ShapeGroup> barrelGroups;
    std::vector<EnemyPost> posts;
    std::vector<PlayerStart> starts;

    const EnemyPost* FindPost(std::string_view name) const;
    const PlayerStart* FindStart(std::string_view name) const;
    const ShapeGroup* FindBlock(std::string_view name) const;
    const ShapeGroup* FindBarrelGroup(std::string_view name) const;
};

struct MissionSet;

// The three map areas of the mission scene as read from maps.json. Loading never fails: every
// wrong value is reported to the file's problems and replaced by a safe one, and the areas
// whose description had a problem are flagged so that their missions are refused. The
// missions are read first, so that a missing area or object names the missions that need it.
struct MapSet {
    std::array<AreaMap, 3> areas;
    std::array<bool, 3> areaFaulty{};
    bool faulty = false;  // a problem outside any one area (the file itself, its styles)

    const AreaMap& Area(MapArea area) const { return areas[static_cast<std::size_t>(area)]; }
    bool AreaFaulty(MapArea area) const { return areaFaulty[static_cast<std::size_t>(area)]; }

    static MapSet Load(DataFile& file, const MissionSet& missions);
};

}  // namespace data
