/*
 * Reads a sound name from a data node and accepts it only if the engine's list of generated sounds
 * contains it.
 */
#include "data/SoundName.h"

#include <algorithm>
#include <vector>

#include "platform/engine/audio/GeneratedSounds.h"

namespace data {

std::string SoundName(const DataNode& n) {
    if (!n.exists()) return {};
    std::string name = n.String("");
    std::vector<std::string> known = engine::GeneratedSounds::Names();
    // An empty string skips the lookup and is returned without a report from here.
    if (!name.empty() && std::find(known.begin(), known.end(), name) == known.end()) {
        n.Problem("the name of a generated sound");
        return {};
    }
    return name;
}

}  // namespace data
