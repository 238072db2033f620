/*
 * Turns a serialized object into four optional arrays of car levels. ReadFile loads the file under
 * a size cap and passes its bytes to FromBytes, which parses them, checks the root object's class
 * and resolves each car's member through ReadMember. A failure at one of these steps ends the read
 * with an error text and no levels.
 */
#include "state/UnlockedUpdateLevels.h"

#include <variant>

#include "platform/util/NrbfReader.h"
#include "platform/util/TextFile.h"

namespace {

// The real file is a few hundred bytes; anything far larger is not that file.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;

UnlockedUpdateLevelsRead Failure(std::string error) { return {std::nullopt, std::move(error)}; }

// Resolves one member to its Int32 array; false when it is there but is no such array.
bool ReadMember(const hw::nrbf::Document& doc, const hw::nrbf::ClassRecord& root, const char* name,
                UnlockedUpdateLevels::Levels& out, std::string& error) {
    // Drops the eight default zeros, so a null or absent member ends as nullopt and cannot be
    // mistaken for stored zeros.
    out.reset();
    for (std::size_t i = 0; i < root.memberNames.size(); ++i) {
        if (root.memberNames[i] != name) continue;
        const auto& v = root.values[i];
        using Kind = hw::nrbf::Value::Kind;
        if (v.kind == Kind::Null) return true;
        if (v.kind != Kind::Reference && v.kind != Kind::Object) {
            error = std::string("member ") + name + " is not an array";
            return false;
        }
        // The member holds only an object id; the array itself is looked up in the document by
        // that id.
        const auto* array = doc.FindArray(v.id);
        if (!array || array->type != hw::nrbf::PrimitiveType::Int32) {
            error = std::string("member ") + name + " refers to object " + std::to_string(v.id) +
                    ", which is not an Int32 array";
            return false;
        }
        // Copied, because the parsed document is gone once FromBytes returns.
        out = array->int32s;
        return true;
    }
    return true;
}

}  // namespace

UnlockedUpdateLevelsRead UnlockedUpdateLevels::FromBytes(std::span<const std::uint8_t> bytes) {
    auto parsed = hw::NrbfReader::Parse(bytes);
    if (auto* err = std::get_if<hw::nrbf::Error>(&parsed)) return Failure(err->Describe());
    const auto& doc = std::get<hw::nrbf::Document>(parsed);
    const auto* root = doc.FindClass(doc.rootId);
    if (!root) return Failure("the root object " + std::to_string(doc.rootId) + " is not a class record");
    if (root->name != "UnlockedUpdateLevels")
        return Failure("the root object is a " + root->name + ", not an UnlockedUpdateLevels");

    UnlockedUpdateLevels levels;
    std::string error;
    // Names must match the file's exactly, so "porshce" keeps its spelling. The chain stops at the
    // first failure, leaving that member's reason in error.
    if (!ReadMember(doc, *root, "miniCooper", levels.miniCooper, error) ||
        !ReadMember(doc, *root, "porshce", levels.porshce, error) ||
        !ReadMember(doc, *root, "mercedes", levels.mercedes, error) ||
        !ReadMember(doc, *root, "dodge", levels.dodge, error))
        return Failure(error);
    return {std::move(levels), {}};
}

UnlockedUpdateLevelsRead UnlockedUpdateLevels::ReadFile(const std::filesystem::path& file) {
    std::string error;
    std::optional<std::string> text = hw::ReadTextFile(file, error, kMaxFileSize);
    if (!text) return Failure(error);
    // The string serves only as a byte buffer; the span borrows it, and it outlives the call.
    return FromBytes({reinterpret_cast<const std::uint8_t*>(text->data()), text->size()});
}
