#pragma once
#include <string_view>

#include "platform/core/Input.h"

namespace hw {

// A key's name in files and scripts ("Right", "PadA"; "" for Key::Unknown) and its short label
// on the screen ("→", "Pad A").
const char* KeyName(Key k);
const char* KeyLabel(Key k);
// The key of a name; Key::Unknown for a name no key has.
Key KeyFromName(std::string_view name);

}  // namespace hw
