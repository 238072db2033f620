/*
 * Cuts the locale from the environment down to its language and region and has ICU name the
 * language in English; a fixed list tells which names count as system languages.
 */
#include "platform/host/DeviceLanguage.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace hw {
namespace {
// The size must change with the list: with too few names the rest would be empty views, and an
// empty name would pass as known.
constexpr std::array<std::string_view, 40> kSystemLanguageNames = {
    "Afrikaans", "Arabic",    "Basque",     "Belarusian", "Bulgarian",      "Catalan",    "Chinese",
    "Czech",     "Danish",    "Dutch",      "English",    "Estonian",       "Faroese",    "Finnish",
    "French",    "German",    "Greek",      "Hebrew",     "Hungarian",      "Icelandic",  "Indonesian",
    "Italian",   "Japanese",  "Korean",     "Latvian",    "Lithuanian",     "Norwegian",  "Polish",
    "Portuguese", "Romanian", "Russian",    "Serbo-Croatian", "Slovak",     "Slovenian",  "Spanish",
    "Swedish",   "Thai",      "Turkish",    "Ukrainian",  "Vietnamese"};

// The view points into the environment's own storage, so it holds only while the variable is not
// changed.
std::string_view UserLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return {};
}
}  // namespace

std::string DeviceLanguageName() {
    std::string_view locale = UserLocale();
    // "de_DE.UTF-8@euro": the codeset and the modifier say nothing about the language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return "English";

    // The cut view has no terminator of its own, which c_str() must supply.
    const std::string id(locale);
    icu::UnicodeString name;
    icu::Locale(id.c_str()).getDisplayLanguage(icu::Locale::getUS(), name);
    std::string out;
    name.toUTF8String(out);
    return out;
}

std::span<const std::string_view> SystemLanguageNames() { return kSystemLanguageNames; }

bool IsSystemLanguageName(std::string_view name) {
    return std::find(kSystemLanguageNames.begin(), kSystemLanguageNames.end(), name) != kSystemLanguageNames.end();
}

}  // namespace hw
