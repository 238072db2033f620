#pragma once
// Shared by the joint components' files: their small settings objects in scene files.
#include <nlohmann/json.hpp>

#include "platform/core/FieldTraits.h"

namespace hw {

// Reads the listed float members of a small struct from a JSON object; absent keys stay.
template <class S, size_t N>
bool ReadFloatStruct(S& out, const nlohmann::json& j, ReadContext& ctx, const char* const (&names)[N],
                     float S::*const (&members)[N]) {
    if (!j.is_object()) {
        ctx.Fail("expected an object");
        return false;
    }
    S value = out;
    for (auto& [key, v] : j.items()) {
        if (key == "comment") continue;
        size_t i = 0;
        while (i < N && key != names[i]) ++i;
        if (i == N) {
            ctx.Fail("unknown key \"" + key + "\"");
            return false;
        }
        if (!v.is_number()) {
            ctx.Fail("\"" + key + "\" must be a number");
            return false;
        }
        value.*members[i] = v.template get<float>();
    }
    out = value;
    return true;
}

}  // namespace hw
