/*
 * Writes an analytics event as one JSON object. ToJson lets the ad kind decide both the event's
 * name and its middle field, and passes scene and detail through AppendJsonString, so quotes or
 * line breaks in them cannot break the line.
 */
#include "platform/services/AnalyticsEvent.h"

#include "platform/engine/time/Culture.h"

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

const char* AdName(AdEventKind kind) {
    switch (kind) {
        // ToJson does not call this for None; the case keeps the switch complete.
        case AdEventKind::None:
        case AdEventKind::Shown:
            return "ad_shown";
        case AdEventKind::Finished:
            return "ad_finished";
        case AdEventKind::Skipped:
            return "ad_skipped";
        case AdEventKind::Failed:
            return "ad_failed";
        case AdEventKind::RewardPaid:
            return "reward_paid";
    }
    return "ad_shown";
}

// Bytes are read as unsigned: as negative chars, those of UTF-8 text would fall below 0x20 and be
// escaped instead of copied.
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

}  // namespace

std::string AnalyticsEvent::ToJson() const {
    std::string out = "{\"event\":\"";
    out += ad == AdEventKind::None ? KindName(kind) : AdName(ad);
    out += "\",\"scene\":";
    AppendJsonString(out, scene);
    if (ad == AdEventKind::None) {
        out += ",\"mission\":" + std::to_string(mission);
    } else {
        // A reward with detail "gold+10" gives "reward":"gold+10"; other ad events put the
        // placement under "ad".
        out += ad == AdEventKind::RewardPaid ? ",\"reward\":" : ",\"ad\":";
        AppendJsonString(out, detail);
    }
    out += ",\"time\":\"" + engine::Culture::FormatIso8601Utc(time) + "\"}";
    return out;
}

}  // namespace services
