#pragma once
// How designer fields are read from scene files and copied when a template is instantiated.
// Only the .cpp files that define a component type's Reflect include this; headers see the
// declarations of platform/core/Reflection.h. The JSON library stays declared, not defined: the
// field templates ask what they need of a value through the functions below (Reflection.cpp),
// so the library's code is made once, not in every component's file.
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Reflection.h"

namespace hw {

// A number of a scene file as the JSON library holds it.
struct JsonNumber {
    enum class Kind { Integer, Unsigned, Real } kind = Kind::Integer;
    long long integer = 0;
    unsigned long long whole = 0;
    double real = 0;

    bool isWhole() const { return kind != Kind::Real; }
    // Converted as the library's own get<T>() converts it.
    template <class T>
    T As() const {
        switch (kind) {
            case Kind::Integer: return static_cast<T>(integer);
            case Kind::Unsigned: return static_cast<T>(whole);
            case Kind::Real: break;
        }
        return static_cast<T>(real);
    }
};
// The number the value holds; none when it is not a number.
std::optional<JsonNumber> JsonNumberOf(const nlohmann::json& j);
// The string the value holds; null when it is not a string.
const std::string* JsonStringOf(const nlohmann::json& j);
bool JsonIsNull(const nlohmann::json& j);
// The length of a list; none when the value is not a list.
std::optional<std::size_t> JsonListSize(const nlohmann::json& j);
const nlohmann::json& JsonListItem(const nlohmann::json& j, std::size_t index);

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_arithmetic_v<F> && !std::is_same_v<F, bool>>> {
    static bool Read(F& out, const nlohmann::json& j, ReadContext& ctx) {
        const std::optional<JsonNumber> n = JsonNumberOf(j);
        if (!n) {
            ctx.Fail("expected a number");
            return false;
        }
        if constexpr (std::is_integral_v<F>) {
            if (!n->isWhole()) {
                ctx.Fail("expected a whole number");
                return false;
            }
        }
        out = n->As<F>();
        return true;
    }
    static void Copy(F& dst, const F& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<bool> {
    static bool Read(bool& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(bool& dst, const bool& src, const CopyContext&) { dst = src; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(E& out, const nlohmann::json& j, ReadContext& ctx) {
        const std::optional<JsonNumber> n = JsonNumberOf(j);
        if (!n || !n->isWhole()) {
            ctx.Fail("expected the number of an enumeration value");
            return false;
        }
        out = static_cast<E>(n->As<std::underlying_type_t<E>>());
        return true;
    }
    static void Copy(E& dst, const E& src, const CopyContext&) { dst = src; }
};

// The names of an enumeration's values in order, for enumerations read by name: specialise with
// `static constexpr std::array<std::string_view, N> names`.
template <class E>
struct EnumNames;

// An enumeration read by its name ("Radial360") or by its number; opt in by deriving
// FieldTraits<E> from it.
template <class E>
struct NamedEnumTraits {
    static bool Read(E& out, const nlohmann::json& j, ReadContext& ctx) {
        const auto& names = EnumNames<E>::names;
        if (const std::optional<JsonNumber> n = JsonNumberOf(j); n && n->isWhole()) {
            auto v = n->As<long long>();
            if (v >= 0 && v < static_cast<long long>(names.size())) {
                out = static_cast<E>(v);
                return true;
            }
        } else if (const std::string* s = JsonStringOf(j)) {
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == *s) {
                    out = static_cast<E>(i);
                    return true;
                }
        }
        std::string list;
        for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
        ctx.Fail("expected one of " + list + " (or its number from 0)");
        return false;
    }
    static void Copy(E& dst, const E& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<std::string> {
    static bool Read(std::string& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(std::string& dst, const std::string& src, const CopyContext&) { dst = src; }
};

bool ReadFloats(const nlohmann::json& j, float* out, int minCount, int maxCount, ReadContext& ctx);
// A physics layer by its name ("Car") or its number 0..31.
bool ReadLayer(const nlohmann::json& j, int& out, ReadContext& ctx);

template <>
struct FieldTraits<Vec2> {
    static bool Read(Vec2& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(Vec2& dst, const Vec2& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<Vec3> {
    static bool Read(Vec3& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(Vec3& dst, const Vec3& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<Color> {
    static bool Read(Color& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(Color& dst, const Color& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<LayerMask> {
    // A list of layer names (or numbers), or the bit mask as a number.
    static bool Read(LayerMask& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(LayerMask& dst, const LayerMask& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<PhysicsLayer> {
    // A layer name ("Ragdoll") or number.
    static bool Read(PhysicsLayer& out, const nlohmann::json& j, ReadContext& ctx) { return ReadLayer(j, out.index, ctx); }
    static void Copy(PhysicsLayer& dst, const PhysicsLayer& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<GameObject*> {
    static bool Read(GameObject*& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(GameObject*& dst, GameObject* const& src, const CopyContext& c);
};

// The index-th component of the object that the test accepts (defined with GameObject).
Component* FindComponentAt(GameObject* object, int index, bool (*accepts)(Component*));
template <class C>
C* FindComponentOfTypeAt(GameObject* object, int index) {
    // The test passes exactly those components whose dynamic_cast to C succeeds, which makes the
    // static_cast valid. A null result stays null. The lambda captures nothing, because it has to
    // convert to a plain function pointer.
    return static_cast<C*>(FindComponentAt(object, index, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; }));
}

template <class C>
struct FieldTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool Read(C*& out, const nlohmann::json& j, ReadContext& ctx) {
        if (JsonIsNull(j)) {
            out = nullptr;
            return true;
        }
        GameObject* obj = ctx.ResolveObject(j);
        if (!obj) return false;
        out = FindComponentOfTypeAt<C>(obj, ctx.ComponentIndex(j));
        if (!out) {
            ctx.Fail("the referenced object has no such component");
            return false;
        }
        return true;
    }
    static void Copy(C*& dst, C* const& src, const CopyContext& c) { dst = c.Remap(src); }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static bool Read(std::vector<E>& out, const nlohmann::json& j, ReadContext& ctx) {
        const std::optional<std::size_t> size = JsonListSize(j);
        if (!size) {
            ctx.Fail("expected a list");
            return false;
        }
        std::vector<E> values(*size);
        std::string base = ctx.fieldPath();
        for (size_t i = 0; i < *size; ++i) {
            ctx.SetFieldPath(base + "[" + std::to_string(i) + "]");
            if (!FieldTraits<E>::Read(values[i], JsonListItem(j, i), ctx)) return false;
        }
        ctx.SetFieldPath(base);
        out = std::move(values);
        return true;
    }
    static void Copy(std::vector<E>& dst, const std::vector<E>& src, const CopyContext& c) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldTraits<E>::Copy(dst[i], src[i], c);
    }
};

template <class E, size_t N>
struct FieldTraits<std::array<E, N>> {
    static bool Read(std::array<E, N>& out, const nlohmann::json& j, ReadContext& ctx) {
        if (JsonListSize(j) != N) {
            ctx.Fail("expected a list of " + std::to_string(N) + " values");
            return false;
        }
        std::string base = ctx.fieldPath();
        for (size_t i = 0; i < N; ++i) {
            ctx.SetFieldPath(base + "[" + std::to_string(i) + "]");
            if (!FieldTraits<E>::Read(out[i], JsonListItem(j, i), ctx)) return false;
        }
        ctx.SetFieldPath(base);
        return true;
    }
    static void Copy(std::array<E, N>& dst, const std::array<E, N>& src, const CopyContext& c) {
        for (size_t i = 0; i < N; ++i) FieldTraits<E>::Copy(dst[i], src[i], c);
    }
};

template <class T>
template <class F, class C>
    requires std::is_base_of_v<C, T>
Fields<T>& Fields<T>::operator()(const char* name, F C::*member) {
    // The member may be declared in a base class C of T. Converting it to a pointer to member of T
    // lets both lambdas use it after a single cast to T.
    F T::*m = member;
    out_.push_back(FieldInfo{name,
                             [m](Component& c, const nlohmann::json& j, ReadContext& ctx) {
                                 // The cast is unchecked, so the component handed in must really
                                 // be a T. The same holds for both components in the copy lambda.
                                 return FieldTraits<F>::Read(static_cast<T&>(c).*m, j, ctx);
                             },
                             [m](Component& dst, const Component& src, const CopyContext& ctx) {
                                 FieldTraits<F>::Copy(static_cast<T&>(dst).*m, static_cast<const T&>(src).*m, ctx);
                             }});
    // Returning the same object allows registrations to be chained, and fields are kept in the
    // order of the calls.
    return *this;
}

}  // namespace hw
