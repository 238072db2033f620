/*
 * Reads typed field values out of JSON and keeps the table that finds a component type by its
 * registered name. The FieldTraits readers share one contract: on a mismatch they report through
 * ReadContext::Fail and return false with the target untouched, otherwise they write it and return
 * true. Number lists pass through ReadFloats into a local array first, and layer lists pass
 * through ReadLayer entry by entry. The small Json functions answer single questions about a value
 * and report nothing.
 */
#include "platform/core/Reflection.h"

#include "platform/core/FieldTraits.h"

#include <map>

#include <nlohmann/json.hpp>

namespace hw {

// The unsigned test must come first, because is_number_integer is also true for unsigned values.
// Parsed text gives 7 as Unsigned, -7 as Integer and 7.0 as Real; anything but a number gives
// nullopt.
std::optional<JsonNumber> JsonNumberOf(const nlohmann::json& j) {
    JsonNumber n;
    if (j.is_number_unsigned()) {
        n.kind = JsonNumber::Kind::Unsigned;
        n.whole = j.get<unsigned long long>();
    } else if (j.is_number_integer()) {
        n.kind = JsonNumber::Kind::Integer;
        n.integer = j.get<long long>();
    } else if (j.is_number_float()) {
        n.kind = JsonNumber::Kind::Real;
        n.real = j.get<double>();
    } else {
        return std::nullopt;
    }
    return n;
}

// Null when the value is not a string; otherwise the pointer reaches into j and lasts only as long
// as j keeps that string.
const std::string* JsonStringOf(const nlohmann::json& j) { return j.get_ptr<const std::string*>(); }
bool JsonIsNull(const nlohmann::json& j) { return j.is_null(); }

std::optional<std::size_t> JsonListSize(const nlohmann::json& j) {
    if (!j.is_array()) return std::nullopt;
    return j.size();
}

// The index must be below what JsonListSize returned: operator[] on a const list does no bounds
// check.
const nlohmann::json& JsonListItem(const nlohmann::json& j, std::size_t index) { return j[index]; }

bool FieldTraits<bool>::Read(bool& out, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_boolean()) {
        ctx.Fail("expected true or false");
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool FieldTraits<std::string>::Read(std::string& out, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_string()) {
        ctx.Fail("expected a string");
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool FieldTraits<Vec2>::Read(Vec2& out, const nlohmann::json& j, ReadContext& ctx) {
    float v[2] = {0, 0};
    if (!ReadFloats(j, v, 2, 2, ctx)) return false;
    out = {v[0], v[1]};
    return true;
}

bool FieldTraits<Vec3>::Read(Vec3& out, const nlohmann::json& j, ReadContext& ctx) {
    float v[3] = {0, 0, 0};
    if (!ReadFloats(j, v, 2, 3, ctx)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

// Falls back to 0, the first component, when the reference is not an object or has no integer
// "index".
int ReadContext::ComponentIndex(const nlohmann::json& ref) const {
    return ref.is_object() && ref.contains("index") && ref["index"].is_number_integer() ? ref["index"].get<int>() : 0;
}

const FieldInfo* ComponentType::Field(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// Checks the count before writing, so out needs room for maxCount floats. Entries beyond a shorter
// list keep the caller's defaults: [1, 2] read as a Vec3 gives z = 0. A bad entry stops the loop
// after earlier ones were written, which is why callers pass a scratch array.
bool ReadFloats(const nlohmann::json& j, float* out, int minCount, int maxCount, ReadContext& ctx) {
    if (!j.is_array() || int(j.size()) < minCount || int(j.size()) > maxCount) {
        ctx.Fail(minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                      : "expected a list of " + std::to_string(minCount) + " to " +
                                            std::to_string(maxCount) + " numbers");
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.Fail("expected numbers");
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

bool FieldTraits<Color>::Read(Color& out, const nlohmann::json& j, ReadContext& ctx) {
    // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The length and digit checks come before the conversion, so std::stoi only meets two
        // valid hex digits and cannot throw.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto hex = [&](size_t at) { return float(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
            // Each pair of digits is scaled by 255: "#ff8000" gives 1, 128/255 (about 0.502) and
            // 0, with alpha 1 because the last pair is absent.
            out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
            return true;
        }
        ctx.Fail("expected a colour as \"#rrggbb\" or a list of numbers");
        return false;
    }
    float v[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, v, 3, 4, ctx)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ReadLayer(const nlohmann::json& j, int& out, ReadContext& ctx) {
    if (j.is_string()) {
        int layer = ctx.LayerByName(j.get<std::string>());
        if (layer < 0) {
            ctx.Fail("no physics layer is named \"" + j.get<std::string>() + "\" (see physics.json's \"layerNames\")");
            return false;
        }
        out = layer;
        return true;
    }
    // Compared as long long before narrowing to int, so a large number is refused instead of
    // wrapping into the valid range.
    if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > 31) {
        ctx.Fail("expected a layer name or a layer number from 0 to 31");
        return false;
    }
    out = j.get<int>();
    return true;
}

bool FieldTraits<LayerMask>::Read(LayerMask& out, const nlohmann::json& j, ReadContext& ctx) {
    // A number is taken as the bits themselves, not as a layer: 5 sets layers 0 and 2. For a
    // single layer by number, write a list such as [5].
    if (j.is_number_unsigned() || (j.is_number_integer() && j.get<long long>() >= 0)) {
        if (j.get<unsigned long long>() > 0xFFFFFFFFull) {
            ctx.Fail("a layer mask as a number has 32 bits");
            return false;
        }
        out.bits = j.get<unsigned>();
        return true;
    }
    if (!j.is_array()) {
        ctx.Fail("expected a list of layer names");
        return false;
    }
    // Built in a local mask, so a bad entry leaves out unchanged. The list [0, 3] gives 1 | 8 = 9,
    // and an empty list gives no layers.
    LayerMask m;
    std::string base = ctx.fieldPath();
    for (size_t i = 0; i < j.size(); ++i) {
        // Puts the entry's position in the path, so a failure in ReadLayer names the entry, for
        // example "[1]" after the field's own path.
        ctx.SetFieldPath(base + "[" + std::to_string(i) + "]");
        int layer = 0;
        if (!ReadLayer(j[i], layer, ctx)) return false;
        m.bits |= 1u << layer;
    }
    ctx.SetFieldPath(base);
    out = m;
    return true;
}

namespace {
// Made on first call, so registration does not depend on the order of static initialisation.
// std::less<> lets Find search with a string_view without building a string.
std::map<std::string, ComponentType*, std::less<>>& Registry() {
    static std::map<std::string, ComponentType*, std::less<>> r;
    return r;
}
}  // namespace

// Keeps the address of type, which must outlive the table; the static record in TypeOf does. A
// name registered again points to the newer type.
void ComponentRegistry::Register(ComponentType& type, const char* name) {
    type.name = name;
    type.registered = true;
    Registry()[name] = &type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& [n, t] : Registry()) out.push_back(t);
    return out;
}

}  // namespace hw
