/*
 * Turns a written mission list into the numbers to play. The text is cut at commas, and each piece
 * is either one number or a range that is opened out in place. The first bad piece ends the parse
 * and discards the missions gathered so far, so a caller never gets half a list.
 */
#include "autoplay/MissionList.h"

#include <charconv>

#include "data/MissionScene.h"

namespace autoplay {

namespace {

// A mission number 1..30 with nothing else around it, or 0.
int MissionNumber(std::string_view text) {
    int n = 0;
    // The whole text must be consumed, so "3x", " 3" and "+3" all give 0, as does a number too
    // large for an int.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return 0;
    return n >= 1 && n <= data::kMissionCount ? n : 0;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

}  // namespace

MissionListParse ParseMissionList(std::string_view text) {
    MissionListParse r;
    const std::string range = "1 to " + std::to_string(data::kMissionCount);
    if (text.empty()) {
        r.error = "the mission list is empty; give missions like 1-30, 3 or 1-5,9";
        return r;
    }
    std::size_t start = 0;
    // The <= matters for a trailing comma: after "3," start equals the size, 2, and the empty last
    // entry is refused instead of ignored.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (item.empty()) {
            r.error = "an empty entry in the mission list " + Quoted(text);
            r.missions.clear();
            return r;
        }
        // Only the first dash splits. "1-5-9" leaves "5-9" as the upper end, which is no number,
        // and "-5" has an empty lower end; both are refused.
        const std::size_t dash = item.find('-');
        if (dash == std::string_view::npos) {
            const int n = MissionNumber(item);
            if (n == 0) {
                r.error = Quoted(item) + " is not a mission number from " + range;
                r.missions.clear();
                return r;
            }
            r.missions.push_back(n);
        } else {
            const int first = MissionNumber(item.substr(0, dash));
            const int last = MissionNumber(item.substr(dash + 1));
            if (first == 0 || last == 0) {
                r.error = Quoted(item) + " is not a range of missions from " + range;
                r.missions.clear();
                return r;
            }
            // Equal ends pass: "4-4" gives mission 4 once.
            if (last < first) {
                r.error = "the range " + Quoted(item) + " runs downwards; write it as " +
                          std::to_string(last) + "-" + std::to_string(first);
                r.missions.clear();
                return r;
            }
            for (int n = first; n <= last; ++n)
                r.missions.push_back(n);
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return r;
}

}  // namespace autoplay
