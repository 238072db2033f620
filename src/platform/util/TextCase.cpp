/*
 * Changes the case of UTF-8 text by converting it to ICU's UTF-16 string, mapping the whole string
 * there and converting the result back.
 */
#include "platform/util/TextCase.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace hw {

namespace {

icu::UnicodeString FromUtf8(std::string_view utf8) {
    // ICU counts in int32_t; texts this large never occur, and the clamp keeps the call defined.
    const auto length = static_cast<int32_t>(
        std::min<std::size_t>(utf8.size(), static_cast<std::size_t>(std::numeric_limits<int32_t>::max())));
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), length));
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string ToUpper(std::string_view utf8, std::string_view languageCode) {
    if (utf8.empty()) return {};
    icu::UnicodeString text = FromUtf8(utf8);
    // icu::Locale takes a null-terminated string, which a string_view does not promise, so the
    // code is copied first.
    const std::string locale(languageCode);
    text.toUpper(icu::Locale(locale.c_str()));
    return ToUtf8(text);
}

std::string ToLowerInvariant(std::string_view utf8) {
    if (utf8.empty()) return {};
    icu::UnicodeString text = FromUtf8(utf8);
    // The root locale keeps language rules out: "I" becomes "i", where Turkish rules would give a
    // dotless letter.
    text.toLower(icu::Locale::getRoot());
    return ToUtf8(text);
}

}  // namespace hw
