#pragma once
#include <string>
#include <string_view>

namespace hw {

// Upper-cases UTF-8 text with the rules of a language (ICU locale id such as "de", "tr", "zh"):
// full case mapping, so "ß" becomes "SS". Invalid UTF-8 sequences come out as U+FFFD.
std::string ToUpper(std::string_view utf8, std::string_view languageCode);
// Lower-cases UTF-8 text with the invariant (root) rules, the same in every language.
std::string ToLowerInvariant(std::string_view utf8);

}  // namespace hw
