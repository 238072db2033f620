#pragma once
#include <string>

namespace hw {

// How whole numbers are written for the player: digits in groups of three with a separator
// between the groups ("N0": 12345 with a space reads "12 345"), and a minus sign in front.
struct NumberFormat {
    std::string groupSeparator = " ";
    std::string decimalSeparator = ".";

    std::string Format(long long value) const;
};

}  // namespace hw
