#pragma once
#include <span>
#include <string>
#include <string_view>

namespace hw {

// The English name of the device's language ("German", "Chinese", ...), as the host reports it.
// On the desktop this is the user's locale: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and non-empty. The "C" and "POSIX" locales, and no locale at all, read as "English" (their
// messages are English). A language ICU has no English name for comes back as its bare code
// ("xx"), which is not one of the system-language names.
std::string DeviceLanguageName();

// The language names a device can report, in alphabetical order; any other name reads as unknown.
std::span<const std::string_view> SystemLanguageNames();
bool IsSystemLanguageName(std::string_view name);

}  // namespace hw
