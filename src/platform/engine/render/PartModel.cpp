/*
 * Lays a list of simple solids into one MeshBuilder and their colours into one ColorPalette, then
 * pairs the finished mesh with a material that has the palette as its texture. The builder carries
 * the current palette cell and placement as state, so both are set before each solid is added.
 * Extent works from the part list alone and needs no built model.
 */
#include "platform/engine/render/PartModel.h"

#include <algorithm>

#include "platform/engine/render/ColorPalette.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshBuilder.h"

namespace engine {

const std::vector<const char*>& PartModel::ShapeNames() {
    static const std::vector<const char*> names{"box", "tube", "sphere", "cylinder", "capsule"};
    return names;
}

PartModel PartModel::Build(const std::string& name, const std::vector<ModelPart>& parts,
                           const std::function<Vec4(const Vec4&)>& tint, int roundSides,
                           float smallestPart) {
    MeshBuilder builder(name);
    ColorPalette palette;
    // Turns the builder's +Y (the axis of its blocks' tapers and its round solids) onto +Z.
    const Mat4 yToZ = glm::mat4_cast(math::Euler(90.0f, 0.0f, 0.0f));
    for (const ModelPart& p : parts) {
        // The cell is taken before the size test, so a part too small to build still claims its
        // place and the palettes of near and far models match.
        builder.SetUv(palette.Cell(tint ? tint(p.color) : p.color));
        if (std::max({p.size.x, p.size.y, p.size.z}) < smallestPart) continue;
        const Mat4 place = MeshBuilder::Place(p.position, p.rotation);
        const float taper = std::max(p.taper, 0.0f);
        switch (p.shape) {
            case PartShape::Box:
                builder.SetPlacement(place * yToZ);
                // Y and Z swap because yToZ turns the block afterwards: size (1, 2, 3) is built as
                // 1 by 3 by 2 and ends up 2 high and 3 long.
                builder.Box(Vec3{0.0f}, Vec3{p.size.x, p.size.z, p.size.y}, Vec2{taper});
                break;
            case PartShape::Tube:
                builder.SetPlacement(place * yToZ);
                // A frustum grows from its base, so starting half a length back centres it on the
                // part's position.
                builder.Frustum(Vec3{0.0f, -p.size.z * 0.5f, 0.0f}, p.size.z, p.size.x * 0.5f,
                                p.size.x * 0.5f * taper, roundSides);
                break;
            case PartShape::Sphere:
                builder.SetPlacement(place);
                builder.Ellipsoid(Vec3{0.0f}, p.size * 0.5f, roundSides);
                break;
            case PartShape::Cylinder:
                builder.SetPlacement(place);
                builder.Frustum(Vec3{0.0f, -p.size.y * 0.5f, 0.0f}, p.size.y, p.size.x * 0.5f,
                                p.size.x * 0.5f * taper, roundSides);
                break;
            case PartShape::Capsule:
                builder.SetPlacement(place);
                builder.Capsule(Vec3{0.0f}, p.size.x * 0.5f, p.size.y, roundSides);
                break;
        }
    }
    PartModel out;
    out.mesh = builder.Build();
    out.material = std::make_shared<Material>(name);
    out.material->mainTexture = palette.MakeTexture(name + " palette");
    return out;
}

void PartModel::Extent(const std::vector<ModelPart>& parts, float* front, float* back) {
    // Starting at 0 keeps the model's origin in the range: one box from z 1 to 2 gives front 2 and
    // back 0, and no parts give 0 and 0.
    float f = 0.0f, b = 0.0f;
    for (const ModelPart& p : parts) {
        const float length =
            p.shape == PartShape::Cylinder || p.shape == PartShape::Capsule ? p.size.x : p.size.z;
        f = std::max(f, p.position.z + length * 0.5f);
        b = std::min(b, p.position.z - length * 0.5f);
    }
    *front = f;
    *back = b;
}

}  // namespace engine
