/*
 * Expands the key list into the allKeys array, keeping its order.
 */
#include "localization/LString.h"

#define HW_LSTRING_LIST(name) LString::name,
const std::array<std::string_view, LString::keyCount> LString::allKeys = {HW_LSTRING_KEYS(HW_LSTRING_LIST)};
#undef HW_LSTRING_LIST
