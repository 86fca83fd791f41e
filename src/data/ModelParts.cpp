/*
 * Builds the parts of a hand-made model from a list node, checking sizes here and leaving the
 * other values to the node's own readers. Reading goes on after a problem, so the caller gets
 * every part that could be kept.
 */
#include "data/ModelParts.h"

#include <cmath>
#include <string>

namespace data {

std::vector<engine::ModelPart> ModelParts::Read(const DataNode& list) {
    std::vector<engine::ModelPart> parts;
    const std::vector<DataNode> items = list.Items();
    if (items.size() > kMaxParts)
        list.Problem("at most " + std::to_string(kMaxParts) + " parts (the rest are left out)");
    for (const DataNode& p : items) {
        // Counts parts kept, not entries seen: of 50 entries with 2 that are no objects, the other
        // 48 all get in.
        if (parts.size() >= kMaxParts) break;
        if (!p.ExpectObject("a model part")) continue;
        p.AllowOnly({"shape", "position", "size", "rotation", "taper", "color"});
        engine::ModelPart part;
        part.shape = static_cast<engine::PartShape>(
            p["shape"].Choice({"box", "tube", "sphere", "cylinder", "capsule"}, 0));
        part.position = p["position"].Vec3(part.position);
        const engine::Vec3 size = p["size"].Vec3(part.size);
        // One bad side rejects the whole size: 1, 0, 2 leaves all three at the part's default.
        bool sizeOk = true;
        for (int i = 0; i < 3; ++i)
            sizeOk = sizeOk && std::isfinite(size[i]) && size[i] > 0.0f && size[i] <= kMaxSize;
        if (sizeOk)
            part.size = size;
        else
            p["size"].Problem("three sizes above 0 and at most " +
                              std::to_string(static_cast<int>(kMaxSize)) + " metres");
        if (p.Has("rotation")) part.rotation = p["rotation"].Vec3(part.rotation);
        if (p.Has("taper")) part.taper = p["taper"].Float(part.taper, 0.0f, 4.0f);
        if (p.Has("color")) part.color = p["color"].Colour(part.color);
        parts.push_back(part);
    }
    return parts;
}

}  // namespace data
