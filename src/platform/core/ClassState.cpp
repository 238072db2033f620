#include "platform/core/ClassState.h"

#include <vector>

namespace hw {
namespace {
struct Entry {
    std::string name;
    ClassState::DumpFn dump;
    ClassState::ResetFn reset;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

void ClassState::Register(const std::string& className, DumpFn dump, ResetFn reset) {
    for (auto& e : Entries())
        if (e.name == className) {
            e.dump = std::move(dump);
            e.reset = std::move(reset);
            return;
        }
    Entries().push_back({className, std::move(dump), std::move(reset)});
}

nlohmann::ordered_json ClassState::DumpAll() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto& e : Entries())
        if (e.dump) out[e.name] = e.dump();
    return out;
}

void ClassState::ResetAll() {
    for (auto& e : Entries())
        if (e.reset) e.reset();
}

}  // namespace hw
