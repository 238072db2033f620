#include "platform/util/TextCase.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace hw {

std::string ToUpper(std::string_view utf8, std::string_view languageCode) {
    if (utf8.empty()) return {};
    // ICU counts in int32_t; texts this large never occur, and the clamp keeps the call defined.
    const auto length = static_cast<int32_t>(
        std::min<std::size_t>(utf8.size(), static_cast<std::size_t>(std::numeric_limits<int32_t>::max())));
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), length));
    const std::string locale(languageCode);
    text.toUpper(icu::Locale(locale.c_str()));
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace hw
