/*
 * Keeps the table of keys and controller buttons behind each driving control, in memory and in a
 * JSON file. Of, Bind, ResetToDefaults and AreDefaults call Load first, which reads the file once
 * per data folder and falls back to kDefaults; Labels gets there through Of. Parse checks a whole
 * text before it hands over a table. A change is made in g.table, written by Save and undone from
 * a copy when the write fails. Key::Unknown marks an empty slot.
 */
#include "state/ControlBindings.h"

#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/ClassState.h"
#include "platform/core/KeyNames.h"
#include "platform/util/FreshFile.h"
#include "platform/util/JsonText.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "platform/util/TextFile.h"

namespace {

using hw::Key;
using Table = std::array<ControlBindings::Slots, ControlBindings::kControls>;

// The keys the HUD has always answered to; Start pauses on a controller, P on a keyboard.
constexpr Table kDefaults{{
    {Key::Right, Key::D, Key::PadA},
    {Key::Left, Key::A, Key::PadLeft},
    {Key::Down, Key::S, Key::PadRight},
    {Key::Space, Key::Shift, Key::PadRightShoulder},
    {Key::P, Key::Unknown, Key::PadStart},
}};
// The order follows DrivingControl, because its value indexes this list and the tables alike: 1 is
// TiltBack and "tiltBack". Parse looks these names up in the file, so renaming one makes it refuse
// files saved under the old name.
constexpr const char* kNames[] = {"gas", "tiltBack", "tiltForward", "turbo", "pause"};

struct State {
    Table table = kDefaults;
    // The data folder the table was read for, empty until the first Load. Reset empties it again,
    // which makes the next use read the file.
    std::optional<std::filesystem::path> loadedFrom;
};
State g;

nlohmann::ordered_json Dump() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (int c = 0; c < ControlBindings::kControls; ++c) {
        nlohmann::ordered_json slots = nlohmann::ordered_json::array();
        // Lists all three slots, empty ones included, unlike Save. The table is shown as it
        // stands, without a Load.
        for (Key k : g.table[std::size_t(c)]) slots.push_back(hw::KeyName(k));
        out[kNames[c]] = slots;
    }
    return out;
}

}  // namespace

HW_CLASS_STATE(ControlBindings, Dump, ControlBindings::Reset)

void ControlBindings::Reset() { g = {}; }

std::filesystem::path ControlBindings::File() { return hw::Paths::DataDir() / kFileName; }

const char* ControlBindings::Name(DrivingControl c) { return kNames[int(c)]; }

const ControlBindings::Slots& ControlBindings::Default(DrivingControl c) { return kDefaults[std::size_t(c)]; }

const ControlBindings::Slots& ControlBindings::Of(DrivingControl c) {
    Load();
    return g.table[std::size_t(c)];
}

bool ControlBindings::CanBind(int slot, Key key) {
    if (key == Key::Unknown || key == Key::Escape || key == Key::PadB || key == Key::F3 || key == Key::F11 ||
        key == Key::F12)
        return false;
    // Both sides must agree: slot 2 takes only controller buttons, other slots only keyboard keys.
    // The slot's range is not checked here; Bind tests it first and Parse loops over valid slots.
    return (slot == kPadSlot) == hw::IsPadKey(key);
}

bool ControlBindings::Parse(const std::string& text, Table& out, std::string& problem) {
    std::optional<nlohmann::json> doc = hw::ParseJsonText(text, problem);
    if (!doc) return false;
    if (!doc->is_object()) {
        problem = "not a JSON object";
        return false;
    }
    // Filled aside and copied to `out` at the very end, so a refused text leaves the caller's
    // table untouched.
    Table t{};
    for (int c = 0; c < kControls; ++c) {
        const char* name = kNames[c];
        auto it = doc->find(name);
        auto wrong = [&](const std::string& what) {
            problem = std::string("\"") + name + "\" " + what;
            return false;
        };
        // The order of the tests matters: indexing by name throws on a value that is not an
        // object, so the type and presence checks come before each lookup.
        if (it == doc->end() || !it->is_object() || !it->contains("keys") || !(*it)["keys"].is_array() ||
            (*it)["keys"].size() > 2 || !it->contains("pad") || !(*it)["pad"].is_string())
            return wrong("must be {\"keys\": [up to two key names], \"pad\": \"a controller button's name\"}");
        std::vector<std::string> names;
        for (const nlohmann::json& k : (*it)["keys"]) {
            if (!k.is_string()) return wrong("must name its keys in strings");
            names.push_back(k.get<std::string>());
        }
        // Fills a short list up with empty names so that the button lands at index 2, which is
        // kPadSlot. One key "D" becomes "D", an empty name, then the button.
        names.resize(2);
        names.push_back((*it)["pad"].get<std::string>());
        for (int s = 0; s < kSlots; ++s) {
            if (names[std::size_t(s)].empty()) continue;
            Key k = hw::KeyFromName(names[std::size_t(s)]);
            if (k == Key::Unknown) return wrong("names a key there is none of: \"" + names[std::size_t(s)] + "\"");
            if (!CanBind(s, k)) return wrong(std::string("cannot hold ") + hw::KeyName(k) + " there");
            t[std::size_t(c)][std::size_t(s)] = k;
        }
    }
    // A key pressing two controls at once is no binding the page could have made.
    for (int c = 0; c < kControls; ++c)
        for (int s = 0; s < kSlots; ++s) {
            // Each slot is compared with every slot but itself. Empty slots are passed over, since
            // several may be empty at once.
            Key k = t[std::size_t(c)][std::size_t(s)];
            for (int d = 0; k != Key::Unknown && d < kControls; ++d)
                for (int r = 0; r < kSlots; ++r)
                    if ((d != c || r != s) && t[std::size_t(d)][std::size_t(r)] == k) {
                        problem = std::string(hw::KeyName(k)) + " is bound twice";
                        return false;
                    }
        }
    out = t;
    return true;
}

void ControlBindings::Load() {
    // Asked every frame by the level's keys: the folder's path is compared, not made.
    if (g.loadedFrom && g.loadedFrom->native() == hw::Paths::DataDir().native()) return;
    // Noted before the file is read, so a missing or damaged file is not tried and logged again on
    // every frame.
    g.loadedFrom = hw::Paths::DataDir();
    const std::filesystem::path file = File();
    g.table = kDefaults;
    std::error_code ec;
    // With an error code this call does not throw; a folder that cannot be examined counts as
    // having no file, and the defaults stay.
    if (!std::filesystem::exists(file, ec)) return;
    std::string problem;
    Table read{};
    // Five short lines: far larger is not a file of ours.
    std::optional<std::string> text = hw::ReadTextFile(file, problem, std::size_t(1) << 16);
    if (text && Parse(*text, read, problem)) {
        g.table = read;
        return;
    }
    hw::Log::Error(file.string() + ": " + problem + "; the controls are the defaults; " + hw::SetAsideDamaged(file));
}

bool ControlBindings::Save() {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (int c = 0; c < kControls; ++c) {
        const Slots& s = g.table[std::size_t(c)];
        nlohmann::ordered_json keys = nlohmann::ordered_json::array();
        // Empty key slots are left out, so a key held only in slot 1 is read back into slot 0 by
        // Parse.
        for (int i = 0; i < kPadSlot; ++i)
            if (s[std::size_t(i)] != Key::Unknown) keys.push_back(hw::KeyName(s[std::size_t(i)]));
        doc[kNames[c]] = {{"keys", keys}, {"pad", hw::KeyName(s[kPadSlot])}};
    }
    std::string error;
    if (hw::ReplaceFile(File(), doc.dump(1) + '\n', error)) return true;
    hw::Log::Error(error + "; the controls stay as they were");
    return false;
}

ControlBindings::BindResult ControlBindings::Bind(DrivingControl c, int slot, Key key) {
    Load();
    if (slot < 0 || slot >= kSlots || !CanBind(slot, key)) return {Outcome::NotBindable};
    for (int d = 0; d < kControls; ++d)
        for (Key held : g.table[std::size_t(d)])
            if (held == key && d != int(c)) return {Outcome::Taken, DrivingControl(d)};
    const Table before = g.table;
    Slots& mine = g.table[std::size_t(c)];
    // Clears the key from this control's other slot, or Parse would find it bound twice. With
    // Right and D held, putting D in slot 0 leaves D and an empty slot 1.
    for (Key& held : mine)
        if (held == key) held = Key::Unknown;
    mine[std::size_t(slot)] = key;
    // All or nothing: a change the file does not take is not made.
    if (Save()) return {Outcome::Bound};
    g.table = before;
    return {Outcome::NotStored};
}

bool ControlBindings::ResetToDefaults() {
    Load();
    const Table before = g.table;
    g.table = kDefaults;
    if (Save()) return true;
    g.table = before;
    return false;
}

bool ControlBindings::AreDefaults() {
    Load();
    return g.table == kDefaults;
}

std::string ControlBindings::Labels(DrivingControl c) {
    std::string keys;
    const Slots& s = Of(c);
    for (int i = 0; i < kPadSlot; ++i)
        if (s[std::size_t(i)] != Key::Unknown)
            keys += (keys.empty() ? "" : " / ") + std::string(hw::KeyLabel(s[std::size_t(i)]));
    // The line break is added only between keys and a button, so a control with just one of the
    // two gets a single line.
    if (s[kPadSlot] == Key::Unknown) return keys;
    return keys + (keys.empty() ? "" : "\n") + hw::KeyLabel(s[kPadSlot]);
}
