/*
 * Appends a batch to a file as text built up beforehand, one line for each event.
 */
#include "platform/services/AnalyticsSink.h"

#include <fstream>

namespace services {

bool JsonLinesSink::Write(const std::vector<AnalyticsEvent>& batch, std::string& error) {
    std::string text;
    for (const AnalyticsEvent& e : batch)
        text += e.ToJson() + "\n";
    std::error_code ec;
    // The error code is not read: a directory that could not be made shows up as a failed open
    // below.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (!out) {
        error = "cannot open " + file_.string() + " for appending";
        return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushed before the test, so that errors in buffered data count too.
    out.flush();
    if (!out) {
        error = "cannot write " + file_.string();
        return false;
    }
    return true;
}

}  // namespace services
