/*
 * Escapes markup characters in a single pass into a new string, so an ampersand it writes is not
 * escaped again.
 */
#include "data/SvgText.h"

namespace data {

std::string SvgText(std::string_view text) {
    std::string out;
    // A minimum, since each escape adds three to five characters.
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            // Apostrophes pass unchanged, so attributes need double quotes.
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace data
