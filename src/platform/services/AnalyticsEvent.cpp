#include "platform/services/AnalyticsEvent.h"

#include <chrono>
#include <cstdio>

namespace services {
namespace {

const char* KindName(LevelEventKind kind) {
    switch (kind) {
        case LevelEventKind::Start:
            return "level_start";
        case LevelEventKind::Complete:
            return "level_complete";
        case LevelEventKind::Fail:
            return "level_fail";
    }
    return "level_start";
}

void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

std::string IsoUtc(engine::Clock::TimePoint t) {
    using namespace std::chrono;
    const auto secs = floor<seconds>(t);
    const auto dayPoint = floor<days>(secs);
    const year_month_day ymd{dayPoint};
    const hh_mm_ss<seconds> hms{secs - dayPoint};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
    return buffer;
}

}  // namespace

std::string AnalyticsEvent::ToJson() const {
    std::string out = "{\"event\":\"";
    out += KindName(kind);
    out += "\",\"scene\":";
    AppendJsonString(out, scene);
    out += ",\"mission\":" + std::to_string(mission) + ",\"time\":\"" + IsoUtc(time) + "\"}";
    return out;
}

}  // namespace services
