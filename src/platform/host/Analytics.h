#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace hw {

// Analytics events: a name and parameters, sent to one sink. On desktop the sink appends one
// JSON object a line to analytics.jsonl in the data directory; tests use a memory sink.
using AnalyticsValue = std::variant<int, float, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParams params;
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Send(const AnalyticsEvent& event) = 0;
};

class JsonLinesAnalyticsSink : public AnalyticsSink {
public:
    explicit JsonLinesAnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {}
    void Send(const AnalyticsEvent& event) override;

private:
    std::filesystem::path file_;
};

class MemoryAnalyticsSink : public AnalyticsSink {
public:
    void Send(const AnalyticsEvent& event) override { events.push_back(event); }
    std::vector<AnalyticsEvent> events;
};

class Analytics {
public:
    static void CustomEvent(const std::string& name, const AnalyticsParams& params = {});
    // Replaces the sink; null goes back to the data directory's file.
    static void SetSink(std::shared_ptr<AnalyticsSink> sink);
    static AnalyticsSink& sink();
};

}  // namespace hw
