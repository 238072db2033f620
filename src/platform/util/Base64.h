#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

// Standard Base64 (RFC 4648 alphabet with "+" and "/", "=" padding, no line breaks).
struct Base64 {
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Strict: the text must be whole 4-character groups of the alphabet, with "=" only as
    // padding of the last group and unused bits zero. Anything else yields nullopt.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace hw
