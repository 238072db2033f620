/*
 * Expands the shared key list into a constant table, current and old keys through separate macros,
 * and searches it by name.
 */
#include "state/PrefKeys.h"

// Each expansion ends in its own comma, so the rows of the list need no separators.
#define HW_PREF_KEY(name, form, whenMissing, holds) \
    PrefKeys::Key{PrefKeys::name, PrefKeys::Form::form, false, whenMissing, holds},
#define HW_PREF_OLD(name, form, becomes) PrefKeys::Key{PrefKeys::name, PrefKeys::Form::form, true, {}, becomes},
const std::array<PrefKeys::Key, PrefKeys::keyCount> PrefKeys::all = {HW_PREF_KEYS(HW_PREF_KEY, HW_PREF_OLD)};
#undef HW_PREF_KEY
#undef HW_PREF_OLD

const PrefKeys::Key* PrefKeys::Find(std::string_view name) {
    // The result points into the static table, so callers never free it.
    for (const Key& key : all)
        if (key.name == name) return &key;
    return nullptr;
}

std::string_view PrefKeys::FormName(Form form) {
    switch (form) {
        case Form::Integer: return "integer";
        case Form::Bool: return "bool preference";
        case Form::IntArray: return "packed int array";
        case Form::FloatArray: return "packed float array";
        case Form::String: return "string";
        case Form::Any: return "any; only its presence counts";
    }
    return {};
}
