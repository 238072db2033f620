/*
 * Keeps one process-wide table of classes, each with its own optional dump and reset and a list of
 * registered members. Registration finds or creates a class's entry by name, so hand-made entries
 * and single members may arrive in either order; dumps and resets then walk the table.
 */
#include "platform/core/ClassState.h"

#include <algorithm>
#include <vector>

namespace hw {
namespace {
struct MemberEntry {
    std::string name;
    ClassState::DumpFn dump;
    ClassState::ResetFn reset;
};
struct Entry {
    std::string name;
    ClassState::DumpFn dump;
    ClassState::ResetFn reset;
    std::vector<MemberEntry> members;
};
// Filled from static initialisers, so made on first use.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
// The reference holds only until another class is added, since the vector may then move its
// entries.
Entry& EntryFor(std::string_view className) {
    for (auto& e : Entries())
        if (e.name == className) return e;
    Entries().push_back({std::string(className), nullptr, nullptr, {}});
    return Entries().back();
}
nlohmann::ordered_json DumpEntry(const Entry& e) {
    // Members are written into the hand-made dump's object, so one with the same name as a key
    // there replaces its value.
    nlohmann::ordered_json out = e.dump ? e.dump() : nlohmann::ordered_json::object();
    for (auto& m : e.members) out[m.name] = m.dump();
    return out;
}
}  // namespace

void ClassState::Register(const std::string& className, DumpFn dump, ResetFn reset) {
    Entry& e = EntryFor(className);
    // Registering a class again replaces these two and leaves its members alone.
    e.dump = std::move(dump);
    e.reset = std::move(reset);
}

void ClassState::AddMember(const char* className, const char* name, DumpFn dump, ResetFn reset) {
    EntryFor(className).members.push_back({name, std::move(dump), std::move(reset)});
}

nlohmann::ordered_json ClassState::DumpAll() {
    // By class name: the entries come in the order their files were linked, which is no order.
    std::vector<const Entry*> byName;
    for (auto& e : Entries()) byName.push_back(&e);
    std::stable_sort(byName.begin(), byName.end(), [](const Entry* a, const Entry* b) { return a->name < b->name; });
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Entry* e : byName) out[e->name] = DumpEntry(*e);
    return out;
}

nlohmann::ordered_json ClassState::Dump(std::string_view className) {
    for (auto& e : Entries())
        if (e.name == className) return DumpEntry(e);
    return nullptr;
}

void ClassState::ResetAll() {
    for (auto& e : Entries()) {
        if (e.reset) e.reset();
        // Constants have a null reset and are passed over.
        for (auto& m : e.members)
            if (m.reset) m.reset();
    }
}

}  // namespace hw
