/*
 * Builds the whole drawing as one SVG string. Svg first gathers which missions use each post and
 * start, then finds the bounds of the content and from them a View, which turns world metres into
 * pixels for all later drawing. The helpers above it return pieces of markup or text. SVG paints
 * in document order, so the order of the appends is the order of the layers: shapes, barrels,
 * blocks, posts, starts, then title and legend.
 */
#include "data/MapPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "data/SvgText.h"

namespace data {

namespace {

constexpr float kMargin = 20.0f;         // metres around the content
constexpr float kLongestSide = 1600.0f;  // pixels

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

// Each channel is clamped before scaling, so a value above 1 still gives two digits, and the seven
// characters and the closing zero fit buf. 0.5 gives 127.5, rounded to 128, which is 80 in hex.
// The alpha is dropped.
std::string Hex(const engine::Vec4& c) {
    auto byte = [](float f) {
        return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255));
    };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

std::string Missions(const std::vector<int>& missions) {
    std::string out;
    for (int m : missions)
        out += (out.empty() ? "" : ",") + std::to_string(m);
    return out;
}

const char* PostColour(PostKind kind) {
    switch (kind) {
        case PostKind::Rooftop:
            return "#e03030";
        case PostKind::Window:
            return "#f0a000";
        case PostKind::Tower:
            return "#b040e0";
        case PostKind::Cover:
            return "#20b0b0";
        case PostKind::Ground:
            return "#f0f020";
    }
    return "#ffffff";
}

// World metres to plan pixels: x east to the right, z north up.
struct View {
    // minX and maxZ form the top left corner. SVG's y grows downwards, so Y measures from maxZ:
    // with maxZ 120 and scale 8, z 20 lands at 800.
    float minX, maxZ, scale;
    float X(float x) const { return (x - minX) * scale; }
    float Y(float z) const { return (maxZ - z) * scale; }
};

// One footprint: the shape seen from above, turned by its yaw (a shape's tilt about x or z
// is not drawn).
std::string Footprint(const Shape& s, const View& v, const std::string& style) {
    // The size holds full extents, so half of it is taken off the centre. SVG's positive angles
    // turn clockwise on screen, which on this plan is from north towards east, so the yaw is
    // passed on without a change of sign.
    float cx = v.X(s.position.x), cy = v.Y(s.position.z);
    float w = s.size.x * v.scale, h = s.size.z * v.scale;
    std::string transform = s.rotation.y != 0.0f ? " transform=\"rotate(" + Num(s.rotation.y) +
                                                       " " + Num(cx) + " " + Num(cy) + ")\""
                                                 : "";
    if (s.kind == ShapeKind::Box || s.kind == ShapeKind::Plane)
        return "<rect x=\"" + Num(cx - w / 2) + "\" y=\"" + Num(cy - h / 2) + "\" width=\"" +
               Num(w) + "\" height=\"" + Num(h) + "\"" + transform + " " + style + "/>\n";
    return "<ellipse cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" rx=\"" + Num(w / 2) +
           "\" ry=\"" + Num(h / 2) + "\"" + transform + " " + style + "/>\n";
}

// paint-order puts the black outline behind the fill, so it does not eat into the letters. Only
// text passes through SvgText; colour goes into the markup as given.
std::string Label(float x, float y, std::string_view text, const char* colour, int size = 10) {
    return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-size=\"" + std::to_string(size) +
           "\" fill=\"" + colour +
           "\" stroke=\"#000\" stroke-width=\"2.5\" paint-order=\"stroke\">" + SvgText(text) +
           "</text>\n";
}

}  // namespace

std::string MapPlan::Svg(const AreaMap& area, const MissionSet& missions) {
    // Which missions of this area use each post and each start; explicit start positions are
    // drawn as unnamed starts.
    std::map<std::string, std::vector<int>> postMissions, startMissions;
    std::vector<std::pair<PlayerPlacement, int>> explicitStarts;
    // Missions are numbered from 1, and Find must answer for each number up to count().
    for (int n = 1; n <= missions.count(); ++n) {
        const Mission& mission = *missions.Find(n);
        if (mission.scene.area != area.area) continue;
        for (const EnemySpawn& e : mission.enemies)
            postMissions[e.post].push_back(n);
        const PlayerPlacement& p = mission.start;
        if (p.start.empty())
            explicitStarts.push_back({p, n});
        else
            startMissions[p.start].push_back(n);
    }

    // Pointers, so that the sort below leaves the order of area.shapes alone.
    std::vector<const Shape*> shapes;
    for (const Shape& s : area.shapes)
        shapes.push_back(&s);
    // The bounds start inside out, so the first point sets all four, and minX above maxX
    // afterwards means that nothing was included.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    // p is a centre and r its reach in metres along both axes: a 10 by 4 box at x 30 claims 25 to
    // 35.
    auto include = [&](engine::Vec3 p, float r) {
        minX = std::min(minX, p.x - r);
        maxX = std::max(maxX, p.x + r);
        minZ = std::min(minZ, p.z - r);
        maxZ = std::max(maxZ, p.z + r);
    };
    // Ground and water planes reach far beyond what stands on them; the plan frames the rest.
    for (const Shape* s : shapes)
        if (s->kind != ShapeKind::Plane)
            include(s->position, 0.5f * std::max(s->size.x, s->size.z));
    for (const EnemyPost& p : area.posts)
        include(p.position, 0);
    for (const PlayerStart& p : area.starts)
        include(p.position, 0);
    // With nothing to frame, the bounds collapse to the origin. The margins then leave 40 by 40
    // metres, so the division for the scale does not meet a zero.
    if (minX > maxX) minX = maxX = minZ = maxZ = 0;
    minX -= kMargin;
    maxX += kMargin;
    minZ -= kMargin;
    maxZ += kMargin;
    // The longer side fills kLongestSide: content of 160 by 60 metres grows to 200 by 100 with the
    // margins, which gives a scale of 8 and a picture of 1600 by 800.
    View v{minX, maxZ, kLongestSide / std::max(maxX - minX, maxZ - minZ)};
    float width = (maxX - minX) * v.scale, height = (maxZ - minZ) * v.scale;

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) +
                      "\" height=\"" + Num(height + 40) +
                      "\" font-family=\"DejaVu Sans, sans-serif\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#203020\"/>\n";

    // Ground first, then by the height of the top, so roofs cover what stands below them.
    std::stable_sort(shapes.begin(), shapes.end(), [](const Shape* a, const Shape* b) {
        // position.y is the centre, so a box at 3 with height 6 has its top at 6. Equal tops keep
        // their order from area.shapes, because the sort is stable.
        auto top = [](const Shape* s) {
            return s->kind == ShapeKind::Plane ? -1e9f : s->position.y + 0.5f * s->size.y;
        };
        return top(a) < top(b);
    });
    for (const Shape* s : shapes) {
        if (!s->visible) continue;
        svg += Footprint(*s, v,
                         "fill=\"" + Hex(s->colour) +
                             "\" stroke=\"#000\" stroke-opacity=\"0.35\" stroke-width=\"0.6\"");
    }
    for (const ShapeGroup& g : area.barrelGroups)
        for (const Shape& s : g.shapes)
            svg += Footprint(s, v, "fill=\"#ff2010\" stroke=\"#fff\" stroke-width=\"0.8\"");
    for (const ShapeGroup& g : area.blocks) {
        for (const Shape& s : g.shapes)
            svg += Footprint(
                s, v,
                "fill=\"none\" stroke=\"#ff8000\" stroke-width=\"2\" stroke-dasharray=\"6 3\"");
        // A group is labelled once, at its first shape; an empty one has no position to take.
        if (!g.shapes.empty())
            svg += Label(v.X(g.shapes[0].position.x) + 4, v.Y(g.shapes[0].position.z) - 4, g.name,
                         "#ffb060");
    }

    for (const EnemyPost& p : area.posts) {
        float x = v.X(p.position.x), y = v.Y(p.position.z);
        // Yaw 0 points north and 90 east, hence the sine for x and the minus before the cosine for
        // y. The line is drawn first so that the dot covers its inner end.
        float a = p.yaw * engine::math::kDeg2Rad;
        svg += "<line x1=\"" + Num(x) + "\" y1=\"" + Num(y) + "\" x2=\"" +
               Num(x + 12 * std::sin(a)) + "\" y2=\"" + Num(y - 12 * std::cos(a)) + "\" stroke=\"" +
               PostColour(p.kind) + "\" stroke-width=\"2\"/>\n";
        svg += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"5\" fill=\"" +
               PostColour(p.kind) + "\" stroke=\"#000\"/>\n";
        std::string text =
            p.name + " (" + std::string(PostKindName(p.kind)) + ", " + Num(p.position.y) + " m)";
        auto used = postMissions.find(p.name);
        if (used != postMissions.end()) text += " m" + Missions(used->second);
        svg += Label(x + 7, y + 4, text, "#ffffff");
    }
    auto arrow = [&](engine::Vec3 pos, float yaw, const std::string& text) {
        float x = v.X(pos.x), y = v.Y(pos.z);
        float a = yaw * engine::math::kDeg2Rad;
        // along runs in the facing direction and across to its right, both in pixels. At yaw 90
        // the tip at(14, 0) lies 14 pixels east of the start.
        auto at = [&](float along, float across) {
            return Num(x + along * std::sin(a) + across * std::cos(a)) + "," +
                   Num(y - along * std::cos(a) + across * std::sin(a));
        };
        svg += "<polygon points=\"" + at(14, 0) + " " + at(-6, 7) + " " + at(-6, -7) +
               "\" fill=\"#30a0ff\" stroke=\"#fff\" stroke-width=\"1.5\"/>\n";
        svg += Label(x + 10, y + 16, text, "#a0d0ff");
    };
    for (const PlayerStart& s : area.starts) {
        std::string text = "START " + s.name;
        auto used = startMissions.find(s.name);
        if (used != startMissions.end()) text += " m" + Missions(used->second);
        arrow(s.position, s.yaw, text);
    }
    for (const auto& [p, n] : explicitStarts)
        arrow(p.position, p.yaw, "START m" + std::to_string(n));

    // Title, a 50 m scale bar and the legend along the bottom.
    float base = height + 28;
    svg += Label(10, 20, std::string(AreaName(area.area)) + ": " + area.title, "#ffffff", 16);
    svg += "<rect x=\"0\" y=\"" + Num(height) + "\" width=\"" + Num(width) +
           "\" height=\"40\" fill=\"#101810\"/>\n";
    svg += "<line x1=\"10\" y1=\"" + Num(base) + "\" x2=\"" + Num(10 + 50 * v.scale) + "\" y2=\"" +
           Num(base) + "\" stroke=\"#fff\" stroke-width=\"3\"/>\n";
    svg += Label(14 + 50 * v.scale, base + 4, "50 m   north is up", "#ffffff");
    // The legend starts clear of the scale bar, whose length follows the scale: at scale 8 the bar
    // ends at 410, the first dot stands at 600 and the next at 690.
    float x = 200 + 50 * v.scale;
    // The kinds are listed by hand, so a new PostKind needs an entry here as well as in
    // PostColour.
    for (PostKind k : {PostKind::Rooftop, PostKind::Window, PostKind::Tower, PostKind::Cover,
                       PostKind::Ground}) {
        svg += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(base) + "\" r=\"5\" fill=\"" +
               PostColour(k) + "\"/>\n";
        svg += Label(x + 8, base + 4, PostKindName(k), "#ffffff");
        x += 90;
    }
    svg += Label(x, base + 4, "dashed orange: blocking objects   red: barrels   blue: starts",
                 "#ffffff");
    svg += "</svg>\n";
    return svg;
}

}  // namespace data
