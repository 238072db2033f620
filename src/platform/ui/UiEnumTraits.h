/*
 * Reads an enumeration from JSON by looking it up in its EnumNames table, with one shared reader
 * that the specialisations at the end tie to each type. A position in the table is cast straight
 * to the enumeration, so the names must stand in the order of values counted from 0.
 */
#pragma once
// How the UI's enumerations are read from scene files: by name or by number. Only the .cpp
// files that reflect UI components include this, after platform/core/FieldTraits.h.
#include <string>

#include "platform/core/FieldTraits.h"
#include "platform/ui/UiEnums.h"

namespace hw {

template <class E>
struct NamedEnumTraits {
    // For FillMethod, 2 and "Radial360" give the same value. A number out of range, an unknown
    // name or another JSON type reports the accepted names and leaves out unchanged.
    static bool Read(E& out, const nlohmann::json& j, ReadContext& ctx) {
        const auto& names = EnumNames<E>::names;
        if (j.is_number_integer()) {
            auto v = j.get<long long>();
            // Compared as long long, before the cast could cut a large or negative number down to
            // a valid one.
            if (v >= 0 && v < static_cast<long long>(names.size())) {
                out = static_cast<E>(v);
                return true;
            }
        } else if (j.is_string()) {
            const std::string s = j.get<std::string>();
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == s) {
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
struct FieldTraits<ImageType> : NamedEnumTraits<ImageType> {};
template <>
struct FieldTraits<FillMethod> : NamedEnumTraits<FillMethod> {};
template <>
struct FieldTraits<TextAlign> : NamedEnumTraits<TextAlign> {};
template <>
struct FieldTraits<Navigation> : NamedEnumTraits<Navigation> {};

}  // namespace hw
