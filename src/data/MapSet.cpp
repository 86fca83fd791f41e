/*
 * Reads the map areas from JSON and sorts the problems it meets by what they concern. Load builds
 * one ShapeReader from the shared styles, then ReadArea fills each area through it, where one
 * entry may expand into several shapes. Faults are reported through the nodes and reading goes on,
 * mostly with a fallback value, so one run can show many of them. Load tells whose fault it was by
 * counting messages before and after each part, so the order of its steps matters: styles and
 * names, then the areas, then the objects that missions need.
 */
#include "data/MapSet.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "data/MissionSet.h"
#include "data/PhysicsLayers.h"

namespace data {

namespace {

// The index of a name must equal its ShapeKind value: Choice gives an index that is cast to the
// enum, and Nth goes back from the enum to the name. The same holds for the two lists below with
// Surface and PostKind. A name moved or inserted in only one of the two places would give shapes
// the wrong kind.
const std::initializer_list<std::string_view> kShapeKinds = {"box", "sphere", "capsule", "cylinder",
                                                             "plane"};
const std::initializer_list<std::string_view> kSurfaces = {"concrete", "metal", "wood",  "dirt",
                                                           "sandbag",  "glass", "water", "grass"};
const std::initializer_list<std::string_view> kPostKinds = {"rooftop", "window", "tower", "cover",
                                                            "ground"};

// A map larger than this is a typing error, not a design.
constexpr float kWorldLimit = 2000.0f;
// One repeated shape may not expand beyond this many copies: a slip of the keyboard in a
// count must not build a million objects.
constexpr int kMaxCopies = 512;

// Returns the first match or null. The pointer aims into items and is lost once that vector grows.
template <typename T>
const T* FindNamed(const std::vector<T>& items, std::string_view name) {
    auto it = std::find_if(items.begin(), items.end(), [&](const T& t) { return t.name == name; });
    return it == items.end() ? nullptr : &*it;
}

// There is no range check: index must lie within the list.
std::string_view Nth(std::initializer_list<std::string_view> names, int index) {
    return *(names.begin() + index);
}

// Reads shapes. A shape takes each field from itself, else from its named style, else a
// default; the styles are read once, so a wrong value in a style is reported once.
class ShapeReader {
public:
    // Each style becomes a partly filled Shape plus a note of which required fields it gave. An
    // entry that is no object is not kept, so a shape naming it is told that the style is unknown.
    explicit ShapeReader(const DataNode& styles) {
        for (const std::string& name : styles.Keys()) {
            DataNode node = styles[name];
            if (!node.ExpectObject("a style {shape, size, colour, surface, ...}")) continue;
            // No name, pos or repeat here: those belong to a single shape.
            node.AllowOnly({"shape", "size", "rot", "colour", "layer", "tag", "collider", "visible",
                            "surface", "texture", "tile", "gloss", "glow", "glowShare", "lamp"});
            Style style;
            style.name = name;
            ReadFields(node, style.base, style.given);
            styles_.push_back(std::move(style));
        }
    }

    // Builds the shape in layers: a copy of the style's first, then the fields of this node over
    // it. Given is merged the same way, so a required field is asked for only if neither layer had
    // it. A style with a size and a shape with a colour yield both, and neither is reported.
    void Read(const DataNode& node, std::vector<Shape>& out) const {
        if (!node.ExpectObject("a shape {name, shape, pos, size, ...}")) return;
        node.AllowOnly({"name", "style", "shape", "pos", "size", "rot", "colour", "layer", "tag",
                        "collider", "visible", "surface", "texture", "tile", "gloss", "glow",
                        "glowShare", "lamp", "repeat"});
        Shape s;
        Given given;
        if (node.Has("style")) {
            std::string styleName = node["style"].String("");
            const Style* style = FindNamed(styles_, styleName);
            if (style != nullptr) {
                s = style->base;
                given = style->given;
            } else if (!styleName.empty()) {
                // An empty name, which is also the fallback of the String call above, gets no
                // message here.
                node["style"].Problem("unknown style \"" + styleName + "\"");
            }
        }
        ReadFields(node, s, given);
        s.name = node["name"].String("shape");
        s.position = ReadPosition(node["pos"]);
        // Required, from the shape or its style; reading the absent value reports it.
        if (!given.kind) node["shape"].Choice(kShapeKinds, 0);
        if (!given.size) node["size"].Vec3({1, 1, 1});
        if (!given.colour) node["colour"].Colour({1, 1, 1, 1});
        if (!given.surface) node["surface"].Choice(kSurfaces, 0);
        // Checked only now, since the kind may come from the style and the size from the shape.
        // The fallback of 1, 1, 1 fits every kind.
        if (!SizeFitsKind(s.size, s.kind, node["size"])) s.size = engine::Vec3{1, 1, 1};
        Repeat(node, s, out);
    }

    // Also used for posts and starts. The limit holds for each axis by itself, and one axis beyond
    // it resets the whole position to the origin. The messages here and in ReadSize spell out
    // 2000, so they must follow a change of kWorldLimit.
    static engine::Vec3 ReadPosition(const DataNode& node) {
        engine::Vec3 p = node.Vec3({0, 0, 0});
        if (std::abs(p.x) > kWorldLimit || std::abs(p.y) > kWorldLimit ||
            std::abs(p.z) > kWorldLimit) {
            node.Problem("expected a position within 2000 m of the origin");
            return {0, 0, 0};
        }
        return p;
    }

private:
    struct Given {
        bool kind = false, size = false, colour = false, surface = false;
    };
    struct Style {
        std::string name;
        Shape base;
        Given given;
    };

    // Reads the fields this node gives into s; the others keep their value.
    static void ReadFields(const DataNode& node, Shape& s, Given& given) {
        // Each field is guarded by Has, so an absent one neither overwrites what the style gave
        // nor gets reported as missing.
        if (node.Has("shape")) {
            s.kind = static_cast<ShapeKind>(node["shape"].Choice(kShapeKinds, 0));
            given.kind = true;
        }
        if (node.Has("size")) {
            s.size = ReadSize(node["size"]);
            given.size = true;
        }
        if (node.Has("rot")) s.rotation = node["rot"].Vec3({0, 0, 0});
        if (node.Has("colour")) {
            s.colour = node["colour"].Colour({0.5f, 0.5f, 0.5f, 1.0f});
            given.colour = true;
        }
        if (node.Has("layer")) s.layer = ReadLayer(node["layer"]);
        if (node.Has("tag")) s.tag = node["tag"].String("Untagged");
        if (node.Has("collider")) s.collider = node["collider"].Bool(true);
        if (node.Has("visible")) s.visible = node["visible"].Bool(true);
        if (node.Has("surface")) {
            s.surface = static_cast<Surface>(node["surface"].Choice(kSurfaces, 0));
            given.surface = true;
        }
        if (node.Has("texture")) s.texture = ReadTexture(node["texture"]);
        if (node.Has("tile")) s.tile = node["tile"].Float(0.0f, 0.05f, 100.0f);
        if (node.Has("gloss")) s.gloss = node["gloss"].Float(0.0f, 0.0f, 1.0f);
        if (node.Has("glow")) s.glow = engine::Vec3(node["glow"].Colour({0, 0, 0, 1}));
        if (node.Has("glowShare")) s.glowShare = node["glowShare"].Float(1.0f, 0.0f, 1.0f);
        if (node.Has("lamp")) s.lamp = engine::Vec3(node["lamp"].Colour({0, 0, 0, 1}));
    }

    // A pattern the renderer paints; a name it does not know is reported with the list and
    // the shape keeps its plain colour.
    static engine::SurfacePattern ReadTexture(const DataNode& node) {
        const std::string name = node.String("none");
        if (auto pattern = engine::SurfacePatternNamed(name)) return *pattern;
        std::string list;
        // Lists the patterns by casting 0 up to kSurfacePatternCount - 1, so the enumerators must
        // run from 0 without gaps.
        for (int i = 0; i < engine::kSurfacePatternCount; ++i)
            list += (list.empty() ? "" : ", ") +
                    std::string(engine::SurfacePatternName(static_cast<engine::SurfacePattern>(i)));
        node.Problem("unknown texture \"" + name + "\"; expected one of " + list);
        return engine::SurfacePattern::None;
    }

    // A plane's y is unused and may be 0; every other extent is above 0.
    static engine::Vec3 ReadSize(const DataNode& node) {
        const engine::Vec3 fallback{1, 1, 1};
        engine::Vec3 v = node.Vec3(fallback);
        // The first half is a negated test, so a NaN extent fails it as well. A height of 0 passes
        // here whatever the kind, because the kind may not be known yet; SizeFitsKind settles
        // that.
        if (!(v.x > 0 && v.y >= 0 && v.z > 0) || v.x > kWorldLimit || v.y > kWorldLimit ||
            v.z > kWorldLimit) {
            node.Problem("expected sizes above 0 and up to 2000 m");
            return fallback;
        }
        return v;
    }

    // Reports the first rule broken. Comparisons are exact: [2, 2, 2] is a sphere, [2, 3, 2] a
    // capsule, and [2, 1, 2] a cylinder but too low for a capsule. The message goes to place, the
    // shape's own size, even if the size came from the style.
    static bool SizeFitsKind(engine::Vec3 v, ShapeKind kind, const DataNode& place) {
        const char* fault = nullptr;
        if (kind != ShapeKind::Plane && v.y <= 0)
            fault = "only a plane may have a height of 0";
        else if (kind == ShapeKind::Sphere && !(v.x == v.y && v.y == v.z))
            fault = "a sphere takes one diameter three times, [d, d, d]";
        else if ((kind == ShapeKind::Capsule || kind == ShapeKind::Cylinder) && v.x != v.z)
            fault = "a capsule or cylinder takes [diameter, height, diameter]";
        else if (kind == ShapeKind::Capsule && v.y < v.x)
            fault = "a capsule is at least as tall as it is wide";
        if (fault != nullptr) place.Problem(fault);
        return fault == nullptr;
    }

    static int ReadLayer(const DataNode& node) {
        if (node.IsText()) {
            std::string name = node.String("world");
            if (auto layer = layers::Named(name)) return *layer;
            std::string list;
            for (const auto& n : layers::kNamed)
                list += (list.empty() ? "" : ", ") + std::string(n.name);
            node.Problem("unknown layer \"" + name + "\"; expected 0 to 31 or one of " + list);
            return layers::kWorld;
        }
        return node.Int(layers::kWorld, 0, layers::kCount - 1);
    }

    // "repeat" is one {count, step} or a list of up to three of them for rows, grids and
    // stacks. The copies are named name_1, name_2, ... in order, first axis fastest.
    static void Repeat(const DataNode& node, const Shape& shape, std::vector<Shape>& out) {
        struct Axis {
            int count;
            engine::Vec3 step;
        };
        std::vector<Axis> axes;
        if (node.Has("repeat")) {
            DataNode r = node["repeat"];
            std::vector<DataNode> items = r.IsArray() ? r.Items() : std::vector<DataNode>{r};
            if (items.size() > 3) {
                // The surplus is reported and the first three are still used.
                r.Problem("expected at most three repeats");
                items.erase(items.begin() + 3, items.end());
            }
            for (const DataNode& item : items) {
                if (!item.ExpectObject("a repeat {count, step}")) continue;
                item.AllowOnly({"count", "step"});
                axes.push_back({item["count"].Int(1, 1, kMaxCopies), item["step"].Vec3({0, 0, 0})});
            }
        }
        // The product is checked before the first copy is made. Counts of 20 and 30 give 600,
        // above 512, so the shape is placed once, as if it had no repeat.
        long long copies = 1;
        for (const Axis& a : axes)
            copies *= a.count;
        if (copies > kMaxCopies) {
            node["repeat"].Problem("expands to " + std::to_string(copies) +
                                   " copies; at most 512 are allowed");
            axes.clear();
        }
        // Without an axis the shape keeps its plain name. A single axis of count 1 still goes the
        // other way and gives name_1.
        if (axes.empty()) {
            out.push_back(shape);
            return;
        }
        // index holds the place on each axis and counts like an odometer. Counts of 3 and 2 give
        // (0,0), (1,0), (2,0), (0,1), (1,1), (2,1), named _1 to _6.
        std::vector<int> index(axes.size(), 0);
        for (long long n = 1; n <= copies; ++n) {
            Shape copy = shape;
            copy.name = shape.name + "_" + std::to_string(n);
            // The offset is index times step from the original position, not a running sum from
            // copy to copy, so rounding does not build up along a row.
            for (std::size_t k = 0; k < axes.size(); ++k)
                copy.position += static_cast<float>(index[k]) * axes[k].step;
            out.push_back(std::move(copy));
            // Adds one to the first axis; an axis that reaches its count goes back to 0 and
            // carries into the next, otherwise the loop stops. The test of k must come first:
            // after the last copy every axis carries and k runs past the end.
            for (std::size_t k = 0; k < axes.size() && ++index[k] == axes[k].count; ++k)
                index[k] = 0;
        }
    }

    std::vector<Style> styles_;
};

std::string MissionList(const std::vector<int>& missions) {
    std::string out;
    for (int m : missions)
        out += (out.empty() ? "" : ", ") + std::to_string(m);
    return out;
}

// The missions whose scene passes test.
template <typename Test>
std::vector<int> MissionsWhere(const MissionSet& missions, Test test) {
    std::vector<int> users;
    for (int m = 1; m <= missions.count(); ++m)
        if (test(missions.missions[static_cast<std::size_t>(m - 1)].scene)) users.push_back(m);
    return users;
}

// The named objects of one kind in an area ("blocks" or "barrels"): each must be one the
// mission scene holds a reference for, and a name stands in one area only (the scene has one
// object of each name).
void ReadGroups(const DataNode& node, MapArea area, const ShapeReader& reader,
                std::span<const std::string_view> known, const char* what,
                std::array<AreaMap, 3>& areas, std::vector<ShapeGroup> AreaMap::*groups) {
    std::vector<ShapeGroup>& out = areas[static_cast<std::size_t>(area)].*groups;
    // The section is optional: an absent one gives no names and no message here.
    std::vector<std::string> names = node.exists() ? node.Keys() : std::vector<std::string>{};
    for (const std::string& name : names) {
        DataNode group = node[name];
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            group.Problem(std::string("not a ") + what + " of the mission scene");
            continue;
        }
        // Of the other areas only those read earlier hold groups yet, so when two areas use one
        // name the later gets the message and goes without the group.
        const AreaMap* other = nullptr;
        for (const AreaMap& a : areas)
            if (a.area != area && FindNamed(a.*groups, name) != nullptr) other = &a;
        if (other != nullptr) {
            group.Problem(std::string("is also a ") + what + " of " +
                          std::string(AreaName(other->area)) + "; a name stands in one area");
            continue;
        }
        ShapeGroup g;
        g.name = name;
        for (const DataNode& shape : group.Items())
            reader.Read(shape, g.shapes);
        // The group is kept even without shapes, so ReportMissing does not report its name as
        // well.
        if (g.shapes.empty()) group.Problem(std::string("a ") + what + " needs at least one shape");
        out.push_back(std::move(g));
    }
}

// The objects the missions of an area switch on that no area has: one message for each,
// naming the missions that need it. They refuse only those missions, not the whole area.
std::size_t ReportMissing(const DataNode& node, MapArea area, const MissionSet& missions,
                          const std::array<AreaMap, 3>& areas,
                          std::vector<ShapeGroup> AreaMap::*groups,
                          std::string MissionScene::*name) {
    std::vector<std::string> missing;
    for (const Mission& m : missions.missions) {
        // name picks the block or barrels field of the scene and must be of the same kind as
        // groups.
        const std::string& wanted = m.scene.*name;
        if (m.scene.area != area || wanted.empty()) continue;
        bool anywhere = false;
        for (const AreaMap& a : areas)
            anywhere = anywhere || FindNamed(a.*groups, wanted) != nullptr;
        if (!anywhere && std::find(missing.begin(), missing.end(), wanted) == missing.end())
            missing.push_back(wanted);
    }
    for (const std::string& wanted : missing)
        node.Problem("missing " + wanted + ", needed by missions " +
                     MissionList(MissionsWhere(missions, [&](const MissionScene& s) {
                         return s.area == area && s.*name == wanted;
                     })));
    return missing.size();
}

// Reads one area.
void ReadArea(const DataNode& node, const ShapeReader& reader, std::array<AreaMap, 3>& areas,
              MapArea which) {
    AreaMap& area = areas[static_cast<std::size_t>(which)];
    // Set before the object check: an entry of the wrong type counts as present, and the
    // areaFaulty flag then rests on its message.
    area.present = true;
    if (!node.ExpectObject("a map area {title, shapes, blocks, barrels, posts, starts}")) return;
    node.AllowOnly({"title", "shapes", "blocks", "barrels", "posts", "starts"});
    area.title = node["title"].String(std::string(AreaName(area.area)));
    for (const DataNode& shape : node["shapes"].Items())
        reader.Read(shape, area.shapes);
    if (area.shapes.empty()) node["shapes"].Problem("a map area needs at least one shape");
    ReadGroups(node["blocks"], which, reader, kBlockNames, "blocking object", areas,
               &AreaMap::blocks);
    ReadGroups(node["barrels"], which, reader, kBarrelGroupNames, "barrel group", areas,
               &AreaMap::barrelGroups);
    DataNode posts = node["posts"];
    for (const std::string& name : posts.Keys()) {
        DataNode p = posts[name];
        if (!p.ExpectObject("an enemy post {pos, yaw, kind}")) continue;
        p.AllowOnly({"pos", "yaw", "kind"});
        // A post with a fault in one field is still added to the area. Index 4 in kPostKinds is
        // ground.
        area.posts.push_back({name, ShapeReader::ReadPosition(p["pos"]),
                              p["yaw"].Float(0, -360, 360),
                              static_cast<PostKind>(p["kind"].Choice(kPostKinds, 4))});
    }
    if (area.posts.empty()) posts.Problem("a map area needs at least one enemy post");
    DataNode starts = node["starts"];
    for (const std::string& name : starts.Keys()) {
        DataNode s = starts[name];
        if (!s.ExpectObject("a player start {pos, yaw}")) continue;
        s.AllowOnly({"pos", "yaw"});
        area.starts.push_back(
            {name, ShapeReader::ReadPosition(s["pos"]), s["yaw"].Float(0, -360, 360)});
    }
    if (area.starts.empty()) starts.Problem("a map area needs at least one player start");
}

}  // namespace

std::string_view ShapeKindName(ShapeKind kind) {
    return Nth(kShapeKinds, static_cast<int>(kind));
}
std::string_view SurfaceName(Surface surface) {
    return Nth(kSurfaces, static_cast<int>(surface));
}
std::string_view PostKindName(PostKind kind) {
    return Nth(kPostKinds, static_cast<int>(kind));
}

// This and the three lookups below return null for an unknown name. The pointer lasts only while
// the area's vector is unchanged.
const EnemyPost* AreaMap::FindPost(std::string_view name) const {
    return FindNamed(posts, name);
}
const PlayerStart* AreaMap::FindStart(std::string_view name) const {
    return FindNamed(starts, name);
}
const ShapeGroup* AreaMap::FindBlock(std::string_view name) const {
    return FindNamed(blocks, name);
}
const ShapeGroup* AreaMap::FindBarrelGroup(std::string_view name) const {
    return FindNamed(barrelGroups, name);
}

MapSet MapSet::Load(DataFile& file, const MissionSet& missions) {
    MapSet set;
    // Set for absent areas too, and before reading, because ReadGroups tells the areas apart by
    // this field.
    for (MapArea a : kMapAreas)
        set.areas[static_cast<std::size_t>(a)].area = a;
    // A file that could not be read or parsed has said so once; reading on would only add a
    // "missing" for every part of it.
    if (!file.ok()) {
        set.faulty = true;
        set.areaFaulty.fill(true);
        return set;
    }
    DataProblems& problems = file.problems();
    DataNode root = file.Root();
    // Messages from here to the next count concern the file as a whole: unknown members, styles
    // and unknown area names. They set faulty but not areaFaulty.
    std::size_t before = problems.messages().size();
    root.AllowOnly({"styles", "areas"});
    // Styles are optional, so an absent section is handed on as an empty node instead of being
    // looked up.
    DataNode styles = root.Has("styles") ? root["styles"] : DataNode(nullptr, "styles", nullptr);
    ShapeReader reader(styles);
    DataNode areas = root["areas"];
    for (const std::string& name : areas.Keys())
        if (!AreaNamed(name))
            areas[name].Problem("not a map area; expected chapter1, chapter2 or chapter3");
    set.faulty = problems.messages().size() > before;

    std::array<std::size_t, 3> found{};
    for (MapArea a : kMapAreas) {
        std::size_t i = static_cast<std::size_t>(a);
        // Counted anew for each area, so 3 messages before and 5 after mean 2 of its own.
        before = problems.messages().size();
        if (areas.Has(AreaName(a))) {
            ReadArea(areas[AreaName(a)], reader, set.areas, a);
        } else if (areas.exists()) {
            // If the whole section is absent, no message is added for each area; the areas still
            // end up faulty because present stays false.
            areas.Problem("missing " + std::string(AreaName(a)) + ", the map area of missions " +
                          MissionList(MissionsWhere(
                              missions, [&](const MissionScene& s) { return s.area == a; })));
        }
        found[i] = problems.messages().size() - before;
    }
    // A second pass, since ReportMissing looks through all the areas and they must have been read
    // by then. Its messages come after found was counted, so a missing object leaves areaFaulty
    // alone.
    for (MapArea a : kMapAreas) {
        std::size_t i = static_cast<std::size_t>(a);
        if (set.areas[i].present) {
            DataNode node = areas[AreaName(a)];
            ReportMissing(node["blocks"], a, missions, set.areas, &AreaMap::blocks,
                          &MissionScene::block);
            ReportMissing(node["barrels"], a, missions, set.areas, &AreaMap::barrelGroups,
                          &MissionScene::barrels);
        }
        set.areaFaulty[i] = found[i] > 0 || !set.areas[i].present;
    }
    return set;
}

}  // namespace data
