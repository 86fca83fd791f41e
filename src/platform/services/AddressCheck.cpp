/*
 * Vets addresses by their text alone, and escapes text for use inside a query. CheckAddress
 * applies the general tests first, then those of the scheme; the first test that fails supplies
 * the reason.
 */
#include "platform/services/AddressCheck.h"

#include <cctype>

namespace services {
namespace {

constexpr size_t kMaxAddressLength = 4096;

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, hence the cast through unsigned char.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::optional<std::string> CheckAddress(std::string_view address) {
    if (address.empty()) return "the address is empty";
    if (address.size() > kMaxAddressLength) return "the address is too long";
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F) return "the address holds a space or a control character";
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos) return "the address has no scheme";
    // Lowercased so that "HTTPS:" passes like "https:".
    const std::string scheme = Lower(address.substr(0, colon));
    const std::string_view rest = address.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (rest.substr(0, 2) != "//") return "a web address needs //host";
        // The search starts after the slashes: in "//host/x" it stops at 6, and 6 - 2 gives the
        // four letters of "host". With no delimiter the count stays huge and substr cuts it at the
        // end.
        const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        if (authority.empty()) return "a web address needs a host";
        return std::nullopt;
    }
    if (scheme == "mailto") {
        const std::string_view recipient = rest.substr(0, rest.find('?'));
        if (recipient.find('@') == std::string_view::npos)
            return "a mail address needs a recipient";
        return std::nullopt;
    }
    return "only http, https and mailto addresses are opened, not " + scheme + ":";
}

std::string EscapeQueryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first, then low: '/' is 0x2F and becomes "%2F".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace services
