/*
 * Writes a whole number as decimal text with a separator between groups of three digits.
 */
#include "platform/util/NumberFormat.h"

namespace hw {

std::string NumberFormat::Format(long long value) const {
    // Unsigned, so the smallest value's magnitude fits.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to write: 12345 has 3 left at i = 2, giving "12 345".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += groupSeparator;
        out += digits[i];
    }
    return out;
}

}  // namespace hw
