#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

// Whether an address may be handed to the browser or the mail client: http, https and mailto
// only, with a host or a recipient, no spaces or control characters (they are percent-encoded
// in a real address), and of a sane length. Returns why not, or nothing when it may.
std::optional<std::string> CheckAddress(std::string_view address);

// Percent-encodes a text for a query value the way form data is written (a space becomes
// "+"); letters, digits and "-_.~" stay as they are.
std::string EscapeQueryValue(std::string_view text);

}  // namespace services
