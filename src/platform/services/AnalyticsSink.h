#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/AnalyticsEvent.h"

namespace services {

// Where the analytics service delivers its batches.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // Delivers the whole batch, or nothing and false with a reason.
    virtual bool Write(const std::vector<AnalyticsEvent>& batch, std::string& error) = 0;
};

// Appends each event as a line of JSON to a file (analytics.jsonl in the data directory),
// creating the directory when needed.
class JsonLinesSink : public AnalyticsSink {
public:
    explicit JsonLinesSink(std::filesystem::path file) : file_(std::move(file)) {}
    bool Write(const std::vector<AnalyticsEvent>& batch, std::string& error) override;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

// Keeps what it is given, for tests; can be told to fail as a full disk would.
class RecordingSink : public AnalyticsSink {
public:
    std::vector<AnalyticsEvent> events;
    int batches = 0;
    bool fail = false;

    bool Write(const std::vector<AnalyticsEvent>& batch, std::string& error) override {
        if (fail) {
            error = "refused";
            return false;
        }
        events.insert(events.end(), batch.begin(), batch.end());
        ++batches;
        return true;
    }
};

}  // namespace services
