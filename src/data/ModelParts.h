#pragma once

#include <vector>

#include "data/DataFile.h"
#include "platform/engine/render/PartModel.h"

namespace data {

// The solids of a hand-made model as the data files write them: a list of
// {"shape", "position", "size", "rotation", "taper", "color"}, in the model's own axes with
// its front along +z, sizes in metres. A part that is wrong is reported with its JSON path;
// a wrong value falls back to its default and the part is kept, a part that is no object is
// left out.
class ModelParts {
public:
    // The most parts one model may have: enough for any gun, few enough for a phone.
    static constexpr std::size_t kMaxParts = 48;
    // The longest side a part may have, in metres.
    static constexpr float kMaxSize = 3.0f;

    static std::vector<engine::ModelPart> Read(const DataNode& list);
};

}  // namespace data
