#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

// Int and float arrays are kept in the preference store as Base64 text of a type byte
// (0 float, 1 int32) followed by every element as 4 little-endian bytes.
enum class PackedArrayType : std::uint8_t { Float = 0, Int32 = 1 };

enum class PackedArrayError {
    NotBase64,  // the text is not valid Base64
    BadLength,  // the byte count is not 1 + 4n
    WrongType,  // the type byte is not the one asked for
};

template <class T>
struct PackedArrayResult {
    std::vector<T> values;
    std::optional<PackedArrayError> error;
    bool Ok() const { return !error; }
};

struct PackedArray {
    static std::vector<std::uint8_t> PackInts(std::span<const std::int32_t> values);
    static std::vector<std::uint8_t> PackFloats(std::span<const float> values);
    static std::string EncodeInts(std::span<const std::int32_t> values);
    static std::string EncodeFloats(std::span<const float> values);

    static PackedArrayResult<std::int32_t> UnpackInts(std::span<const std::uint8_t> bytes);
    static PackedArrayResult<float> UnpackFloats(std::span<const std::uint8_t> bytes);
    static PackedArrayResult<std::int32_t> DecodeInts(std::string_view text);
    static PackedArrayResult<float> DecodeFloats(std::string_view text);

    // "Float" or "Int32", as the log names them.
    static const char* TypeName(PackedArrayType type);
};

// Store helpers. The setters report false when the store could not write the value.
bool SetIntArray(std::string_view key, std::span<const std::int32_t> values);
bool SetFloatArray(std::string_view key, std::span<const float> values);

// The array under key, or nullopt when the key is missing or its value cannot be read as
// such an array (a wrong length or type byte is logged), so callers can keep what they have.
std::optional<std::vector<std::int32_t>> ReadIntArray(std::string_view key);
std::optional<std::vector<float>> ReadFloatArray(std::string_view key);

// As above, with an empty array in place of nullopt.
std::vector<std::int32_t> GetIntArray(std::string_view key);
std::vector<float> GetFloatArray(std::string_view key);

}  // namespace hw
