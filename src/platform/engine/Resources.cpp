/*
 * Keeps the object builders in a map by path, where registering a path again replaces its builder.
 */
#include "platform/engine/Resources.h"

namespace engine {

void Resources::Register(std::string path, Builder builder) {
    builders_[std::move(path)] = std::move(builder);
}

bool Resources::Has(std::string_view path) const {
    return builders_.find(path) != builders_.end();
}

// The pointer leads into the map and stays valid while other paths are registered.
const Resources::Builder* Resources::Find(std::string_view path) const {
    auto it = builders_.find(path);
    return it == builders_.end() ? nullptr : &it->second;
}

}  // namespace engine
