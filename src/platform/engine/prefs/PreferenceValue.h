#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// One stored value: a 32-bit integer, a 32-bit float or a UTF-8 text. A key holds exactly one
// of them; which one is part of the value.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;

}  // namespace engine
