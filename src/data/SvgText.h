#pragma once

#include <string>
#include <string_view>

namespace data {

// Text made safe to stand inside an SVG (XML) element or a double-quoted attribute: the
// designer drawings and the balance report both write names and titles into their plots.
std::string SvgText(std::string_view text);

}  // namespace data
