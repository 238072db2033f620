/*
 * Builds each event and passes it to one process-wide sink, made on first use if none was set; the
 * file sink opens its file anew for each event.
 */
#include "platform/host/Analytics.h"

#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/util/Log.h"
#include "platform/util/Paths.h"

namespace hw {
namespace {
// A function-local static is built at the first call, so static initialization order does not
// matter.
std::shared_ptr<AnalyticsSink>& Slot() {
    static std::shared_ptr<AnalyticsSink> sink;
    return sink;
}
}  // namespace

void JsonLinesAnalyticsSink::Send(const AnalyticsEvent& event) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Each value keeps its own type: the int 3 becomes 3, the string "3" stays quoted. A repeated
    // name keeps its last value.
    for (auto& param : event.params) std::visit([&](auto& x) { params[param.first] = x; }, param.second);
    nlohmann::ordered_json line = {{"time", std::time(nullptr)}, {"event", event.name}, {"params", params}};
    std::ofstream out(file_, std::ios::app);
    if (!out) {
        // Analytics never stop the game; a lost event is only logged.
        Log::Error("cannot append to " + file_.string());
        return;
    }
    out << line.dump() << '\n';
}

void Analytics::SetSink(std::shared_ptr<AnalyticsSink> sink) { Slot() = std::move(sink); }

AnalyticsSink& Analytics::sink() {
    if (!Slot()) Slot() = std::make_shared<JsonLinesAnalyticsSink>(Paths::DataDir() / "analytics.jsonl");
    return *Slot();
}

void Analytics::CustomEvent(const std::string& name, const AnalyticsParams& params) { sink().Send({name, params}); }

}  // namespace hw
