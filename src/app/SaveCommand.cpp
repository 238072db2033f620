/*
 * Lists, sets and deletes entries of the preference store from the command line. RunSaveCommand
 * parses the options, takes the first word as the subcommand and checks the rest before it touches
 * the store. Show only reads the file, and prints the entries as one JSON object. Set and delete
 * first take the folder lock, then open the store, change it and close it, and the result of the
 * close is part of their success. The exit code is 0 when done, 1 when the store could not be read
 * or changed as asked, and 2 for a wrong command line.
 */
#include "app/SaveCommand.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "platform/prefs/PackedArray.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/Base64.h"
#include "platform/util/FolderLock.h"
#include "platform/util/Paths.h"
#include "state/PrefKeys.h"

using hw::Base64;
using hw::PackedArray;
using hw::PackedArrayType;
using hw::Paths;
using hw::PrefsStore;

namespace {

constexpr const char* kUsage =
    "usage: hillwreck save show [--data-dir DIR]\n"
    "       hillwreck save set KEY int|float|string VALUE [--data-dir DIR]\n"
    "       hillwreck save delete KEY [--data-dir DIR]\n";

// Returns the exit code for a wrong command line, so callers can report and leave in one
// statement.
int Usage(std::ostream& err, const std::string& message) {
    err << "save: " << message << "\n" << kUsage;
    return 2;
}

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x" stops early at the x and is refused, as are " 12",
    // "+12" and a value too large for an int.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(const std::string& text) {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Same rule as ParseInt: no leftovers, and 1e39 is refused as out of a float's range. "inf"
    // and "nan" do parse, and FloatJson later shows them as null.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The shortest text that reads back as the same float, so 0.3f shows as 0.3.
nlohmann::ordered_json FloatJson(float value) {
    // JSON has no infinity or NaN, so these become null.
    if (!std::isfinite(value)) return nullptr;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc{}) return double(value);
    *end = '\0';
    // Widening 0.3f directly would print 0.30000001192092896. Going through its shortest text,
    // "0.3", gives the double that prints as 0.3.
    return std::strtod(buf, nullptr);
}

// The elements of a string that holds a packed array, if it does.
std::optional<nlohmann::ordered_json> DecodedArray(const std::string& text) {
    auto bytes = Base64::Decode(text);
    // Ordinary text often fails here, or has no known type byte in front below; both mean "not an
    // array", not an error.
    if (!bytes || bytes->empty()) return std::nullopt;
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    // The first byte names the element type and picks the unpacker, which gets all the bytes, that
    // one included.
    if ((*bytes)[0] == std::uint8_t(PackedArrayType::Int32)) {
        auto r = PackedArray::UnpackInts(*bytes);
        if (!r.Ok()) return std::nullopt;
        for (auto v : r.values) out.push_back(v);
        return out;
    }
    if ((*bytes)[0] == std::uint8_t(PackedArrayType::Float)) {
        auto r = PackedArray::UnpackFloats(*bytes);
        if (!r.Ok()) return std::nullopt;
        for (auto v : r.values) out.push_back(FloatJson(v));
        return out;
    }
    return std::nullopt;
}

// The type word of the command line that a key's form is stored with; nullptr when any will do.
const char* TypeWord(PrefKeys::Form form) {
    // Arrays are stored as encoded strings and a Bool as an int, so the command line needs only
    // three type words.
    switch (form) {
        case PrefKeys::Form::Integer:
        case PrefKeys::Form::Bool: return "int";
        case PrefKeys::Form::IntArray:
        case PrefKeys::Form::FloatArray:
        case PrefKeys::Form::String: return "string";
        case PrefKeys::Form::Any: return nullptr;
    }
    return nullptr;
}

std::string WithArticle(std::string_view word) {
    // Gives "an int" but "a float" and "a string".
    const bool vowel = !word.empty() && std::string_view("aeiou").find(word[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(word);
}

// Says what the game makes of a key it is told to set (with the type word given) or delete (type
// nullptr). A save may hold keys of a later version, so an unknown key is only remarked on.
void NoteKey(std::ostream& err, const std::string& key, const char* type) {
    // Whatever is found here, the caller goes on: the notes go to `err` and do not change the exit
    // code.
    const PrefKeys::Key* known = PrefKeys::Find(key);
    if (!known) {
        err << "save: note: \"" << key << "\" is not a key of this version of the game\n";
        return;
    }
    if (known->old)
        err << "save: note: \"" << key << "\" is a key of the earlier version, read only by the first start\n";
    // For an Integer key this is "int", so setting it as float brings the note. Form Any gives
    // nullptr and accepts each type without one.
    const char* stored = TypeWord(known->form);
    if (type && stored && std::string_view(type) != stored)
        err << "save: note: \"" << key << "\" is " << WithArticle(PrefKeys::FormName(known->form)) << ", stored as "
            << WithArticle(stored) << "; the game cannot read " << WithArticle(type) << " there\n";
}

// Shows the store read-only: a damaged or unreadable file is reported and left exactly as it is.
int Show(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    // Starts as an object so that a store without entries prints {} and not null. The ordered type
    // keeps the entries in the order they were read.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    PrefsStore::ReadResult read = PrefsStore::ReadFile(file);
    using Status = PrefsStore::ReadResult::Status;
    if (read.status == Status::Damaged) {
        err << "save: the preference file " << file.string() << " is damaged (" << read.reason
            << "); it was left as it is\n";
        return 1;
    }
    if (read.status == Status::Failed) {
        err << "save: cannot read the preference file " << file.string() << " (" << read.reason << ")\n";
        return 1;
    }
    for (const auto& e : read.entries) {
        nlohmann::ordered_json item;
        switch (e.type) {
            case PrefsStore::Type::Int:
                item["type"] = "int";
                item["value"] = std::get<int>(e.value);
                break;
            case PrefsStore::Type::Float:
                item["type"] = "float";
                item["value"] = FloatJson(std::get<float>(e.value));
                break;
            case PrefsStore::Type::String: {
                const auto& text = std::get<std::string>(e.value);
                item["type"] = "string";
                item["value"] = text;
                // The decoded elements stand beside the raw text, which stays in "value", because
                // a plain string could happen to look like a packed array.
                if (auto decoded = DecodedArray(text)) item["decoded"] = *decoded;
                break;
            }
        }
        j[e.key] = item;
    }
    // Keys and values may hold any bytes; they must not stop the listing.
    out << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    return 0;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args) { return RunSaveCommand(args, std::cout, std::cerr); }

int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> dataDirText;
    std::vector<std::string> words;
    hw::Options options;
    options.DataDir(dataDirText).Words(words);
    // ParseOutcome gets the options by reference, so it sees the help and error state that Parse
    // leaves behind. A value here means that the usage or error is already printed.
    if (auto exit = hw::ParseOutcome(options, options.Parse(args), "save", kUsage, out, err)) return *exit;
    if (words.empty()) return Usage(err, "missing subcommand");
    const std::string command = words[0];
    // From here on words[0] is the subcommand's own first argument, such as KEY.
    words.erase(words.begin());
    std::optional<std::filesystem::path> dataDir;
    if (dataDirText) dataDir = *dataDirText;

    // A writer holds the data folder, as the game does, so it cannot write under a running game.
    std::unique_ptr<hw::FolderLock> lock;
    // Locks the folder and gives the store's path, or nothing after reporting that the folder is
    // in use. SetDataDir has to come first, because both the lock and the path use DataDir(). The
    // lock object is declared outside, so it outlives this call and covers the open, the write and
    // the close.
    auto storeFile = [&]() -> std::optional<std::filesystem::path> {
        if (dataDir) Paths::SetDataDir(*dataDir);
        hw::FolderLock::Outcome outcome;
        std::string detail;
        lock = hw::FolderLock::Acquire(Paths::DataDir(), outcome, detail);
        if (outcome == hw::FolderLock::Outcome::InUse) {
            err << "save: the data folder " << Paths::DataDir().string()
                << " is in use by a running Hillwreck; close it first\n";
            return std::nullopt;
        }
        return Paths::DataDir() / "prefs.sqlite";
    };

    if (command == "show") {
        if (!words.empty()) return Usage(err, "unexpected argument \"" + words[0] + "\" for show");
        // Reading takes no lock, so show does not refuse when a game is holding the folder.
        return Show((dataDir ? *dataDir : Paths::DataDir()) / "prefs.sqlite", out, err);
    }

    if (command == "set") {
        if (words.size() < 3) return Usage(err, "set needs KEY, a type and VALUE");
        if (words.size() > 3) return Usage(err, "unexpected argument \"" + words[3] + "\" for set");
        const std::string& key = words[0];
        const std::string& type = words[1];
        const std::string& text = words[2];
        // At most one of these is filled, and both empty means a string. They are tested for
        // presence and not for value, so 0 is stored as an int like any other number.
        std::optional<int> intValue;
        std::optional<float> floatValue;
        if (type == "int") {
            intValue = ParseInt(text);
            if (!intValue) return Usage(err, "\"" + text + "\" is not an int value");
        } else if (type == "float") {
            floatValue = ParseFloat(text);
            if (!floatValue) return Usage(err, "\"" + text + "\" is not a float value");
        } else if (type != "string") {
            return Usage(err, "unknown type \"" + type + "\" (int, float or string)");
        }
        // Comes after the value checks, so a refused command gives no note and never locks or
        // opens the store.
        NoteKey(err, key, type.c_str());
        const auto held = storeFile();
        if (!held) return 1;
        const auto& file = *held;
        if (!PrefsStore::Open(file)) {
            err << "save: cannot open the preference file " << file.string() << "\n";
            // Close is called after a failed open too, before leaving.
            PrefsStore::Close();
            return 1;
        }
        const bool set = intValue     ? PrefsStore::SetInt(key, *intValue)
                         : floatValue ? PrefsStore::SetFloat(key, *floatValue)
                                      : PrefsStore::SetString(key, text);
        // A write that another program's lock held back is tried once more as the store closes.
        const bool waiting = !set && PrefsStore::HasUnsavedChanges();
        // Close stands first so that it runs even when the write failed. A held-back write
        // succeeds if Close does; a write that failed with nothing left waiting is an error even
        // when Close works. `waiting` has to be read before this, while the store is still open.
        const bool ok = PrefsStore::Close() && (set || waiting);
        if (!ok) {
            err << "save: cannot store \"" << key << "\" in " << file.string() << "\n";
            return 1;
        }
        return 0;
    }

    if (command == "delete") {
        if (words.empty()) return Usage(err, "delete needs KEY");
        if (words.size() > 1) return Usage(err, "unexpected argument \"" + words[1] + "\" for delete");
        const std::string& key = words[0];
        NoteKey(err, key, nullptr);
        const auto held = storeFile();
        if (!held) return 1;
        const auto& file = *held;
        if (!PrefsStore::Open(file)) {
            err << "save: cannot open the preference file " << file.string() << "\n";
            PrefsStore::Close();
            return 1;
        }
        // Asked before the delete, to tell a key that was never there from one that was removed.
        const bool had = PrefsStore::HasKey(key);
        // A missing key counts as no storage failure here; it gets its own message after the
        // close. A delete that is still unsaved passes too, leaving the verdict to Close.
        const bool deleted = !had || PrefsStore::DeleteKey(key) || PrefsStore::HasUnsavedChanges();
        const bool ok = PrefsStore::Close() && deleted;
        if (!ok) {
            err << "save: cannot delete \"" << key << "\" from " << file.string() << "\n";
            return 1;
        }
        // The store is fine but there was nothing to delete, which still exits with 1 so that a
        // script notices a mistyped key.
        if (!had) {
            err << "save: no key \"" << key << "\" in " << file.string() << "\n";
            return 1;
        }
        return 0;
    }

    // Each known subcommand has returned by now, so only an unknown word gets here, before any
    // lock or file is touched.
    return Usage(err, "unknown subcommand \"" + command + "\"");
}
