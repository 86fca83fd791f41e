#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Material;
class Mesh;

// The solids a part of a hand-made model can be, in the model's own axes (+Z forward, the
// way a barrel points):
//   box      a block of size, its front (+Z) end scaled by taper across X and Y
//   tube     a round rod along Z, size.x across and size.z long, its front end taper times
//            as wide (0 for a point)
//   sphere   an ellipsoid size across
//   cylinder a round rod along Y, size.x across and size.y high, its top taper times as wide
//   capsule  a rod with round ends along Y, size.x across and size.y long
enum class PartShape { Box, Tube, Sphere, Cylinder, Capsule };

// One solid of a model: its shape, centre, size, turn (Euler degrees, applied after the
// shape is laid out) and colour.
struct ModelPart {
    PartShape shape = PartShape::Box;
    Vec3 position{0.0f};
    Vec3 size{0.05f};
    Vec3 rotation{0.0f};
    float taper = 1.0f;
    Vec4 color{0.2f, 0.2f, 0.2f, 1.0f};
};

// A model put together from parts: one mesh coloured from one palette texture, so the whole
// model is one draw.
struct PartModel {
    // Round parts of a gun are seen from a hand's length away: twelve sides keep a barrel round
    // there, and a whole gun stays a few hundred triangles.
    static constexpr int kRoundSides = 12;

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;

    // The names of the shapes as data files write them, in PartShape's order.
    static const std::vector<const char*>& ShapeNames();
    // Builds the model. tint, when given, changes each part's colour as it is laid into the
    // palette (a display stand lifts dark steel that would vanish in its light). The material
    // is lit and named after the model. A far stand-in of the same parts: fewer roundSides,
    // and parts whose largest size is under smallestPart metres left out; its palette is laid
    // out as the full model's, so it draws with the same material.
    static PartModel Build(const std::string& name, const std::vector<ModelPart>& parts,
                           const std::function<Vec4(const Vec4&)>& tint = {},
                           int roundSides = kRoundSides, float smallestPart = 0.0f);
    // The model's extent along Z, front and back, as the parts' sizes say (a turned part is
    // taken at its unturned length).
    static void Extent(const std::vector<ModelPart>& parts, float* front, float* back);
};

}  // namespace engine
