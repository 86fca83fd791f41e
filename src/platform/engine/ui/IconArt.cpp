/*
 * Describes the engine's icons as lists of simple shapes in a unit square, with y growing
 * downwards. Small helpers fill in the primitives, one builder per icon arranges them back to
 * front, and Build picks the builder for an enum value. IconArt runs Build over the whole enum on
 * its first call and from then on hands out references into that table. The order within a list
 * matters, since later shapes cover earlier ones. A new icon needs a case in Build and in
 * IconName, and kLastIcon must stay the last enumerator.
 */
#include "platform/engine/ui/IconArt.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

using Kind = IconShape::Kind;

// These helpers fill IconShape by position (kind, points, radius, width, start, end, colour), so
// reordering its fields means changing them too.
IconShape Circle(Vec2 c, float r, Vec4 color) {
    return {Kind::Circle, {c}, r, 0, 0, 360, color};
}
// The band lies inside r: r 0.5 and w 0.05 cover 0.45 to 0.5 from the centre. Angles may leave
// 0..360 so that from stays below to when an arc crosses the top, as in 270 to 450 or -22 to 22.
IconShape Ring(Vec2 c, float r, float w, Vec4 color, float from = 0.0f, float to = 360.0f) {
    return {Kind::Ring, {c}, r, w, from, to, color};
}
// The points must go round a convex outline in order; a concave figure has to be split into
// several shapes, as Star and Energy do.
IconShape Poly(std::vector<Vec2> points, Vec4 color) {
    return {Kind::Polygon, std::move(points), 0, 0, 0, 360, color};
}
// lo is the top-left corner and hi the bottom-right one; the corners are listed clockwise on
// screen.
IconShape Box(Vec2 lo, Vec2 hi, Vec4 color) {
    return Poly({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, color);
}
IconShape Line(Vec2 a, Vec2 b, float w, Vec4 color) {
    return {Kind::Line, {a, b}, 0, w, 0, 360, color};
}

// The point at a clockwise angle from the top, on a circle.
Vec2 OnCircle(Vec2 c, float r, float degrees) {
    // Because y grows downwards, the cosine is negated: 0 degrees gives (0, -1), straight up, and
    // 90 gives (1, 0), to the right.
    const float a = degrees * math::kDeg2Rad;
    return c + Vec2{std::sin(a), -std::cos(a)} * r;
}

// Shape colours are multiplied by the image's colour, so white parts take the tint exactly and
// dark ones stay dark under it.
const Vec4 kWhite{1.0f};
const Vec4 kDark{0.15f, 0.15f, 0.18f, 1.0f};

// The light box is inset by 0.05 on every side, which leaves the green one showing as the note's
// border.
std::vector<IconShape> Cash() {
    const Vec4 green{0.30f, 0.68f, 0.32f, 1.0f};
    const Vec4 light{0.62f, 0.88f, 0.60f, 1.0f};
    return {Box({0.05f, 0.25f}, {0.95f, 0.75f}, green), Box({0.1f, 0.3f}, {0.9f, 0.7f}, light),
            Circle({0.5f, 0.5f}, 0.15f, green), Circle({0.2f, 0.5f}, 0.05f, green),
            Circle({0.8f, 0.5f}, 0.05f, green)};
}

std::vector<IconShape> Gold() {
    return {Circle({0.5f, 0.5f}, 0.45f, {1.0f, 0.80f, 0.20f, 1.0f}),
            Ring({0.5f, 0.5f}, 0.36f, 0.06f, {0.85f, 0.58f, 0.10f, 1.0f}),
            Circle({0.38f, 0.36f}, 0.07f, {1.0f, 0.95f, 0.70f, 1.0f})};
}

// The bolt is concave, so it is two triangles. They overlap between y 0.44 and 0.56 to join
// without a seam.
std::vector<IconShape> Energy() {
    const Vec4 blue{0.30f, 0.80f, 1.0f, 1.0f};
    return {Poly({{0.62f, 0.04f}, {0.50f, 0.56f}, {0.24f, 0.56f}}, blue),
            Poly({{0.50f, 0.44f}, {0.76f, 0.44f}, {0.38f, 0.96f}}, blue)};
}

// The neck is painted after the body and reaches 0.02 below its top (0.31 against 0.62 - 0.33 =
// 0.29), so no gap shows between them.
std::vector<IconShape> Grenade() {
    const Vec4 olive{0.36f, 0.45f, 0.20f, 1.0f};
    const Vec4 grey{0.60f, 0.62f, 0.60f, 1.0f};
    return {Circle({0.5f, 0.62f}, 0.33f, olive),
            Line({0.5f, 0.36f}, {0.5f, 0.88f}, 0.04f, {0.25f, 0.32f, 0.14f, 1.0f}),
            Line({0.24f, 0.62f}, {0.76f, 0.62f}, 0.04f, {0.25f, 0.32f, 0.14f, 1.0f}),
            Box({0.40f, 0.14f}, {0.60f, 0.31f}, grey),
            Line({0.60f, 0.18f}, {0.80f, 0.36f}, 0.06f, grey),
            Ring({0.30f, 0.18f}, 0.09f, 0.03f, grey)};
}

// The handle is the upper half of a ring, from the left (270) over the top to the right (450). The
// case starts at the height of the ring's centre, so the handle's ends meet its top edge.
std::vector<IconShape> HealthKit() {
    const Vec4 red{0.86f, 0.16f, 0.16f, 1.0f};
    return {Ring({0.5f, 0.22f}, 0.14f, 0.05f, kDark, 270.0f, 450.0f),
            Box({0.08f, 0.22f}, {0.92f, 0.88f}, {0.95f, 0.95f, 0.95f, 1.0f}),
            Box({0.42f, 0.33f}, {0.58f, 0.77f}, red), Box({0.28f, 0.47f}, {0.72f, 0.63f}, red)};
}

std::vector<IconShape> Star() {
    const Vec4 yellow{1.0f, 0.84f, 0.15f, 1.0f};
    // The centre sits a little low because a five-pointed star reaches further up than down: the
    // top point lands at y 0.06 and the two lowest at about 0.93, nearly equal margins.
    const Vec2 c{0.5f, 0.54f};
    std::array<Vec2, 5> outer, inner;
    for (int i = 0; i < 5; ++i) {
        outer[i] = OnCircle(c, 0.48f, 72.0f * static_cast<float>(i));
        // Inner corners lie halfway between the points, 36 degrees on, so point i stands between
        // inner corners i - 1 and i.
        inner[i] = OnCircle(c, 0.19f, 72.0f * static_cast<float>(i) + 36.0f);
    }
    // A star is not convex: a pentagon in the middle and one triangle per point.
    std::vector<IconShape> shapes{Poly({inner.begin(), inner.end()}, yellow)};
    // Adding 4 modulo 5 steps one back without going negative: for i = 0 it picks inner[4], at 324
    // degrees, to the left of the top point.
    for (int i = 0; i < 5; ++i)
        shapes.push_back(Poly({inner[(i + 4) % 5], outer[i], inner[i]}, yellow));
    return shapes;
}

// The body comes after the shackle's legs and covers their lower ends; the keyhole's disc and slot
// overlap so that they read as one hole.
std::vector<IconShape> Lock() {
    const Vec4 steel{0.70f, 0.72f, 0.75f, 1.0f};
    return {Ring({0.5f, 0.44f}, 0.24f, 0.08f, steel, 270.0f, 450.0f),
            Line({0.26f, 0.44f}, {0.26f, 0.5f}, 0.08f, steel),
            Line({0.74f, 0.44f}, {0.74f, 0.5f}, 0.08f, steel),
            Box({0.18f, 0.48f}, {0.82f, 0.94f}, {0.85f, 0.65f, 0.20f, 1.0f}),
            Circle({0.5f, 0.66f}, 0.07f, kDark),
            Box({0.47f, 0.68f}, {0.53f, 0.82f}, kDark)};
}

// Arrows point right and are turned by quarter turns about the centre.
std::vector<IconShape> Arrow(int quarterTurns) {
    // One turn maps (x, y) to (1 - y, x), which keeps points inside the unit square. The tip at
    // (0.94, 0.5) goes to (0.5, 0.94), down; then to (0.06, 0.5), left; then to (0.5, 0.06), up.
    // Build's turn counts rely on this order.
    std::vector<IconShape> shapes{Box({0.08f, 0.40f}, {0.56f, 0.60f}, kWhite),
                                  Poly({{0.52f, 0.14f}, {0.94f, 0.5f}, {0.52f, 0.86f}}, kWhite)};
    for (IconShape& s : shapes)
        for (Vec2& p : s.points)
            for (int t = 0; t < quarterTurns; ++t)
                p = Vec2{1.0f - p.y, p.x};  // clockwise on screen
    return shapes;
}

std::vector<IconShape> Spin() {
    const std::array<Vec4, 2> colors{Vec4{0.95f, 0.30f, 0.25f, 1.0f},
                                     Vec4{1.0f, 0.85f, 0.25f, 1.0f}};
    const Vec2 c{0.5f, 0.54f};
    // The dark disc is 0.04 wider than the slices, so it stays visible as the wheel's rim.
    std::vector<IconShape> shapes{Circle(c, 0.44f, kDark)};
    // Eight slices of 45 degrees; the even count keeps the two colours alternating where the last
    // slice meets the first.
    for (int i = 0; i < 8; ++i) {
        std::vector<Vec2> slice{c};
        // Four steps of 11.25 degrees give five points on the arc, the last shared with the next
        // slice, so neighbours meet exactly.
        for (int k = 0; k <= 4; ++k)
            slice.push_back(
                OnCircle(c, 0.40f, 45.0f * static_cast<float>(i) + 11.25f * static_cast<float>(k)));
        shapes.push_back(Poly(std::move(slice), colors[i % 2]));
    }
    // The hub and the pointer come last, to lie over the slices. The pointer's tip at y 0.18
    // reaches past the wheel's top at 0.10.
    shapes.push_back(Circle(c, 0.08f, kWhite));
    shapes.push_back(Poly({{0.42f, 0.02f}, {0.58f, 0.02f}, {0.5f, 0.18f}}, kWhite));
    return shapes;
}

std::vector<IconShape> Crosshair() {
    // Light strokes on a dark edge: the light reads over a dark street, the edge over a pale
    // sky or a lit wall, where light strokes alone vanish. The edge keeps its own colour
    // whatever the image's tint, so a tinted crosshair keeps it too.
    const Vec4 edge{0.04f, 0.04f, 0.05f, 0.8f};
    constexpr float kStroke = 0.05f, kEdge = 0.035f;
    // The strokes' round ends carry the edge round them; the outer ends stand in from the
    // square's sides by the edge's reach, so it is not cut off there.
    const std::array<std::array<Vec2, 2>, 4> ticks{{{Vec2{0.5f, 0.07f}, Vec2{0.5f, 0.38f}},
                                                    {Vec2{0.5f, 0.62f}, Vec2{0.5f, 0.93f}},
                                                    {Vec2{0.07f, 0.5f}, Vec2{0.38f, 0.5f}},
                                                    {Vec2{0.62f, 0.5f}, Vec2{0.93f, 0.5f}}}};
    std::vector<IconShape> shapes;
    // The dark strokes are 0.05 + 2 * 0.035 = 0.12 wide, so their round ends reach 0.06 beyond the
    // end points and stop 0.01 short of the square's sides. All the edges go in before the light
    // strokes, so none can darken a light one.
    for (const auto& [a, b] : ticks)
        shapes.push_back(Line(a, b, kStroke + 2.0f * kEdge, edge));
    shapes.push_back(Circle({0.5f, 0.5f}, 0.03f + kEdge, edge));
    for (const auto& [a, b] : ticks)
        shapes.push_back(Line(a, b, kStroke, kWhite));
    shapes.push_back(Circle({0.5f, 0.5f}, 0.03f, kWhite));
    return shapes;
}

// Four diagonal strokes stop short of the middle, leaving the aimed point uncovered.
std::vector<IconShape> HitMarker() {
    return {Line({0.12f, 0.12f}, {0.38f, 0.38f}, 0.07f, kWhite),
            Line({0.88f, 0.12f}, {0.62f, 0.38f}, 0.07f, kWhite),
            Line({0.12f, 0.88f}, {0.38f, 0.62f}, 0.07f, kWhite),
            Line({0.88f, 0.88f}, {0.62f, 0.62f}, 0.07f, kWhite)};
}

// The disc touches all four sides, so it fills the image's rect from edge to edge.
std::vector<IconShape> Disc() {
    return {Circle({0.5f, 0.5f}, 0.5f, kWhite)};
}

// The darker head and point are laid down first and slightly larger; the red ones on top leave
// them showing as a rim, 0.32 - 0.26 = 0.06 wide round the head.
std::vector<IconShape> WheelPointer() {
    const Vec4 red{0.88f, 0.14f, 0.12f, 1.0f};
    const Vec4 rim{0.55f, 0.06f, 0.05f, 1.0f};
    return {
        Poly({{0.14f, 0.34f}, {0.86f, 0.34f}, {0.5f, 1.0f}}, rim),
        Circle({0.5f, 0.32f}, 0.32f, rim), Poly({{0.2f, 0.36f}, {0.8f, 0.36f}, {0.5f, 0.92f}}, red),
        Circle({0.5f, 0.32f}, 0.26f, red), Circle({0.5f, 0.32f}, 0.1f, {1.0f, 0.92f, 0.6f, 1.0f})};
}

std::vector<IconShape> Scope() {
    const Vec4 black{0.0f, 0.0f, 0.0f, 1.0f};
    const Vec4 reticle{0.0f, 0.0f, 0.0f, 0.85f};
    // The ring reaches past the square's corners (0.707 from the centre), so the lens's
    // outside is black all the way to the image's edges.
    return {Ring({0.5f, 0.5f}, 0.75f, 0.28f, black),
            Ring({0.5f, 0.5f}, 0.475f, 0.012f, {0.08f, 0.08f, 0.08f, 1.0f}),
            Line({0.03f, 0.5f}, {0.44f, 0.5f}, 0.006f, reticle),
            Line({0.56f, 0.5f}, {0.97f, 0.5f}, 0.006f, reticle),
            Line({0.5f, 0.03f}, {0.5f, 0.44f}, 0.006f, reticle),
            Line({0.5f, 0.56f}, {0.5f, 0.97f}, 0.006f, reticle),
            Circle({0.5f, 0.5f}, 0.004f, {0.85f, 0.1f, 0.1f, 1.0f})};
}

// The shape's points are empty, so code that walks icon art must look at the kind before reading
// points[0].
std::vector<IconShape> Vignette() {
    // One smooth ramp rather than many flat bands: shown faintly over a dark street, a band's
    // edge reads as a line, and a painter tests every band at every sample.
    IconShape shade{Kind::EdgeShade, {}, 0, 0, 0, 360, kWhite};
    shade.width = 0.3f;  // how far in from each edge the shade reaches
    return {shade};
}

// The arc spans 22 degrees either side of the top. The kite's inner corner sits on the band's
// inner edge (0.47 - 0.05 = 0.42) and its tip at 0.5 stands 0.03 outside the arc, on the square's
// side.
std::vector<IconShape> HitArc() {
    const Vec2 c{0.5f, 0.5f};
    return {Ring(c, 0.47f, 0.05f, kWhite, -22.0f, 22.0f),
            Poly({OnCircle(c, 0.47f, -7.0f), OnCircle(c, 0.5f, 0.0f), OnCircle(c, 0.47f, 7.0f),
                  OnCircle(c, 0.42f, 0.0f)},
                 kWhite)};
}

// The ticks run from 0.44 to 0.2 from the centre, crossing the ring's band, and stop well clear of
// the dot.
std::vector<IconShape> Fire() {
    const Vec2 c{0.5f, 0.5f};
    return {Ring(c, 0.33f, 0.075f, kWhite),
            Line({0.5f, 0.06f}, {0.5f, 0.3f}, 0.075f, kWhite),
            Line({0.5f, 0.7f}, {0.5f, 0.94f}, 0.075f, kWhite),
            Line({0.06f, 0.5f}, {0.3f, 0.5f}, 0.075f, kWhite),
            Line({0.7f, 0.5f}, {0.94f, 0.5f}, 0.075f, kWhite),
            Circle(c, 0.07f, kWhite)};
}

// The tube runs 0.04 into the eyepiece and 0.06 into the objective, so the separate convex parts
// read as one body; the two stacked boxes form the turret on top.
std::vector<IconShape> Zoom() {
    return {Box({0.22f, 0.45f}, {0.72f, 0.55f}, kWhite),
            // The small eyepiece on the left, the wide objective on the right.
            Poly({{0.08f, 0.4f},
                  {0.18f, 0.4f},
                  {0.26f, 0.45f},
                  {0.26f, 0.55f},
                  {0.18f, 0.6f},
                  {0.08f, 0.6f}},
                 kWhite),
            Poly({{0.66f, 0.45f},
                  {0.8f, 0.28f},
                  {0.94f, 0.28f},
                  {0.94f, 0.72f},
                  {0.8f, 0.72f},
                  {0.66f, 0.55f}},
                 kWhite),
            Box({0.41f, 0.31f}, {0.53f, 0.45f}, kWhite),
            Box({0.44f, 0.26f}, {0.5f, 0.31f}, kWhite)};
}

// The ring runs clockwise from 40 to 320 degrees, leaving an 80 degree gap at the top for the
// arrow's head.
std::vector<IconShape> Reload() {
    const Vec2 c{0.5f, 0.53f};
    constexpr float kRadius = 0.34f, kWidth = 0.09f, kEnd = 320.0f;
    // The arrow's head sits on the ring's end and points on round it, clockwise.
    const float a = kEnd * math::kDeg2Rad;
    // The head starts from the middle of the band, 0.34 - 0.045 = 0.295 from the centre, not from
    // its outer edge.
    const Vec2 base = OnCircle(c, kRadius - kWidth * 0.5f, kEnd);
    // The clockwise tangent at the ring's end, while out is the radius direction there. At 320
    // degrees along is about (0.77, -0.64), up and to the right, into the gap.
    const Vec2 along{std::cos(a), std::sin(a)};
    const Vec2 out{std::sin(a), -std::cos(a)};
    return {Ring(c, kRadius, kWidth, kWhite, 40.0f, kEnd),
            Poly({base + out * 0.13f, base + along * 0.17f, base - out * 0.13f}, kWhite)};
}

// Limbs meet at shared or nearly shared points, such as the front knee at (0.68, 0.6), so the
// strokes' round ends close the joints. Moving a joint means moving it in each stroke that ends
// there.
std::vector<IconShape> Crouch() {
    // Down on one knee: the front shin upright, the back knee and shin on the ground.
    return {Circle({0.5f, 0.19f}, 0.09f, kWhite),
            Line({0.48f, 0.32f}, {0.44f, 0.58f}, 0.13f, kWhite),
            Line({0.44f, 0.58f}, {0.68f, 0.6f}, 0.11f, kWhite),
            Line({0.68f, 0.6f}, {0.68f, 0.88f}, 0.1f, kWhite),
            Line({0.44f, 0.6f}, {0.38f, 0.86f}, 0.1f, kWhite),
            Line({0.38f, 0.86f}, {0.14f, 0.86f}, 0.08f, kWhite),
            Line({0.48f, 0.38f}, {0.66f, 0.45f}, 0.08f, kWhite),
            Line({0.52f, 0.46f}, {0.92f, 0.36f}, 0.055f, kWhite)};
}

// The lower arrow is the upper one turned by half about the centre, (x, y) to (1 - x, 1 - y). Each
// head overlaps its shaft's end, which hides the round cap.
std::vector<IconShape> Switch() {
    return {Line({0.12f, 0.35f}, {0.64f, 0.35f}, 0.09f, kWhite),
            Poly({{0.6f, 0.2f}, {0.9f, 0.35f}, {0.6f, 0.5f}}, kWhite),
            Line({0.36f, 0.65f}, {0.88f, 0.65f}, 0.09f, kWhite),
            Poly({{0.4f, 0.5f}, {0.4f, 0.8f}, {0.1f, 0.65f}}, kWhite)};
}

std::vector<IconShape> Melee() {
    // Along the knife from the pommel at the bottom left to the point at the top right.
    const Vec2 guard{0.42f, 0.58f};
    // Unit vectors along and across the knife, so the factors below are lengths in the square. The
    // point (0.9, 0.1) lies on the line from guard in this direction; change guard and the blade
    // no longer runs straight on from the grip.
    const Vec2 along = glm::normalize(Vec2{1.0f, -1.0f});
    const Vec2 side{-along.y, along.x};
    // The blade is deeper on one side of the axis (0.12) than on the other (0.07), which gives it
    // a cutting edge and a back.
    return {Poly({guard + side * 0.12f, Vec2{0.9f, 0.1f}, guard - side * 0.07f}, kWhite),
            Line(guard + side * 0.17f, guard - side * 0.17f, 0.08f, kWhite),
            Line(guard - along * 0.05f, guard - along * 0.34f, 0.15f, kWhite)};
}

std::vector<IconShape> FireMode() {
    std::vector<IconShape> shapes;
    // Centres 0.26 apart and rounds 0.15 wide leave gaps of 0.11 between them.
    for (float x : {0.24f, 0.5f, 0.76f}) {
        const float h = 0.075f;  // half a round's width
        shapes.push_back(Poly(
            {{x - h, 0.42f}, {x - h, 0.33f}, {x, 0.16f}, {x + h, 0.33f}, {x + h, 0.42f}}, kWhite));
        // The case begins 0.03 below the bullet's base at 0.42; with both parts white, that gap is
        // what separates them.
        shapes.push_back(Box({x - h, 0.45f}, {x + h, 0.84f}, kWhite));
    }
    return shapes;
}

// The bars mirror each other about x = 0.5.
std::vector<IconShape> Pause() {
    return {Box({0.27f, 0.2f}, {0.42f, 0.8f}, kWhite), Box({0.58f, 0.2f}, {0.73f, 0.8f}, kWhite)};
}

std::vector<IconShape> Sensitivity() {
    std::vector<IconShape> shapes;
    // Row i carries knob i, so the two arrays and the loop's count must change together.
    const float rows[] = {0.26f, 0.5f, 0.74f};
    const float knobs[] = {0.32f, 0.68f, 0.46f};
    for (int i = 0; i < 3; ++i) {
        shapes.push_back(Line({0.12f, rows[i]}, {0.88f, rows[i]}, 0.06f, kWhite));
        shapes.push_back(Circle({knobs[i], rows[i]}, 0.09f, kWhite));
    }
    return shapes;
}

// Ring is the primitive's helper here, so the art for Icon::Ring goes by RimRing. The band lies
// inside its radius of 0.5 and so is not cut off at the square's sides.
std::vector<IconShape> RimRing() {
    return {Ring({0.5f, 0.5f}, 0.5f, 0.05f, kWhite)};
}

// The colours are translucent, so the rim and arrows blend with the pad beneath them and whatever
// lies behind the stick still shows through.
std::vector<IconShape> StickBase() {
    const Vec2 c{0.5f, 0.5f};
    const Vec4 pad{0.1f, 0.12f, 0.15f, 0.5f};
    const Vec4 rim{0.96f, 0.96f, 0.93f, 0.55f};
    const Vec4 arrow{0.96f, 0.96f, 0.93f, 0.45f};
    std::vector<IconShape> shapes{Circle(c, 0.5f, pad), Ring(c, 0.5f, 0.03f, rim),
                                  Ring(c, 0.2f, 0.012f, arrow)};
    // One arrowhead per direction, clockwise from the top. Its tip at 0.44 stays inside the rim,
    // whose inner edge is at 0.47.
    for (float degrees : {0.0f, 90.0f, 180.0f, 270.0f}) {
        const Vec2 tip = OnCircle(c, 0.44f, degrees);
        const Vec2 left = OnCircle(c, 0.37f, degrees - 8.0f);
        const Vec2 right = OnCircle(c, 0.37f, degrees + 8.0f);
        shapes.push_back(Poly({left, tip, right}, arrow));
    }
    return shapes;
}

// The grey ring covers 0.29 to 0.34 from the centre, inside the disc's edge, and marks the grip.
std::vector<IconShape> StickKnob() {
    const Vec2 c{0.5f, 0.5f};
    return {Circle(c, 0.5f, {1.0f, 1.0f, 1.0f, 0.85f}),
            Ring(c, 0.34f, 0.05f, {0.55f, 0.58f, 0.62f, 0.5f})};
}

// Two strokes thick enough to read as a cross on a small round button.
std::vector<IconShape> Close() {
    return {Line({0.2f, 0.2f}, {0.8f, 0.8f}, 0.15f, kWhite),
            Line({0.8f, 0.2f}, {0.2f, 0.8f}, 0.15f, kWhite)};
}

// An enumerator without a case falls through to the empty list and would draw nothing.
std::vector<IconShape> Build(Icon icon) {
    switch (icon) {
        case Icon::None:
            return {};
        case Icon::Cash:
            return Cash();
        case Icon::Gold:
            return Gold();
        case Icon::Energy:
            return Energy();
        case Icon::Grenade:
            return Grenade();
        case Icon::HealthKit:
            return HealthKit();
        case Icon::Star:
            return Star();
        case Icon::Lock:
            return Lock();
        case Icon::ArrowRight:
            return Arrow(0);
        case Icon::ArrowDown:
            return Arrow(1);
        case Icon::ArrowLeft:
            return Arrow(2);
        case Icon::ArrowUp:
            return Arrow(3);
        case Icon::Spin:
            return Spin();
        case Icon::Crosshair:
            return Crosshair();
        case Icon::HitMarker:
            return HitMarker();
        case Icon::Disc:
            return Disc();
        case Icon::WheelPointer:
            return WheelPointer();
        case Icon::Scope:
            return Scope();
        case Icon::Vignette:
            return Vignette();
        case Icon::HitArc:
            return HitArc();
        case Icon::Fire:
            return Fire();
        case Icon::Zoom:
            return Zoom();
        case Icon::Reload:
            return Reload();
        case Icon::Crouch:
            return Crouch();
        case Icon::Switch:
            return Switch();
        case Icon::Melee:
            return Melee();
        case Icon::FireMode:
            return FireMode();
        case Icon::Pause:
            return Pause();
        case Icon::Sensitivity:
            return Sensitivity();
        case Icon::Ring:
            return RimRing();
        case Icon::StickBase:
            return StickBase();
        case Icon::StickKnob:
            return StickKnob();
        case Icon::Close:
            return Close();
    }
    return {};
}

// The enumerators count up from 0 without gaps, so the last one's value plus one sizes the table.
constexpr int kIconCount = static_cast<int>(kLastIcon) + 1;

}  // namespace

// The reference points into a table that lasts until the program's statics are destroyed, so
// callers may keep it. Initialising a function's static is thread-safe in C++, so a first call
// from several threads still builds it once.
const std::vector<IconShape>& IconArt(Icon icon) {
    // Built once: the art is constant, the same for every world.
    static const std::array<std::vector<IconShape>, kIconCount> art = [] {
        std::array<std::vector<IconShape>, kIconCount> all;
        for (int i = 0; i < kIconCount; ++i)
            all[i] = Build(static_cast<Icon>(i));
        return all;
    }();
    const int index = static_cast<int>(icon);
    // A value outside the enum, such as a bad cast, gets entry 0, the empty art of Icon::None.
    return art[index >= 0 && index < kIconCount ? index : 0];
}

// The views refer to string literals and stay valid; an unlisted value reads as "none".
std::string_view IconName(Icon icon) {
    switch (icon) {
        case Icon::None:
            return "none";
        case Icon::Cash:
            return "cash";
        case Icon::Gold:
            return "gold";
        case Icon::Energy:
            return "energy";
        case Icon::Grenade:
            return "grenade";
        case Icon::HealthKit:
            return "health kit";
        case Icon::Star:
            return "star";
        case Icon::Lock:
            return "lock";
        case Icon::ArrowLeft:
            return "arrow left";
        case Icon::ArrowRight:
            return "arrow right";
        case Icon::ArrowUp:
            return "arrow up";
        case Icon::ArrowDown:
            return "arrow down";
        case Icon::Spin:
            return "spin";
        case Icon::Crosshair:
            return "crosshair";
        case Icon::HitMarker:
            return "hit marker";
        case Icon::Disc:
            return "disc";
        case Icon::WheelPointer:
            return "wheel pointer";
        case Icon::Scope:
            return "scope";
        case Icon::Vignette:
            return "vignette";
        case Icon::HitArc:
            return "hit arc";
        case Icon::Fire:
            return "fire";
        case Icon::Zoom:
            return "zoom";
        case Icon::Reload:
            return "reload";
        case Icon::Crouch:
            return "crouch";
        case Icon::Switch:
            return "switch";
        case Icon::Melee:
            return "melee";
        case Icon::FireMode:
            return "fire mode";
        case Icon::Pause:
            return "pause";
        case Icon::Sensitivity:
            return "sensitivity";
        case Icon::Ring:
            return "ring";
        case Icon::StickBase:
            return "stick base";
        case Icon::StickKnob:
            return "stick knob";
        case Icon::Close:
            return "close";
    }
    return "none";
}

}  // namespace engine
