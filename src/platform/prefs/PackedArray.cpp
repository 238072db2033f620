/*
 * Packs int and float arrays into typed bytes, turns those into Base64 text and keeps the text
 * under a preference key; reading runs the same steps backwards. Shared templates do the work for
 * both element types, and the public functions supply the type tag and the bit conversion.
 * Decoding hands its errors back in the result, while the store readers log them and return
 * nullopt.
 */
#include "platform/prefs/PackedArray.h"

#include <bit>

#include "platform/prefs/PrefsStore.h"
#include "platform/util/Base64.h"
#include "platform/util/LittleEndian.h"
#include "platform/util/Log.h"

namespace hw {
namespace {

// Needs four bytes of room from `at`. Shifting makes the order independent of the machine:
// 0x01020304 is stored as 04 03 02 01.
void PutLE(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
    out[at + 2] = std::uint8_t(v >> 16);
    out[at + 3] = std::uint8_t(v >> 24);
}

template <class T, class ToBits>
std::vector<std::uint8_t> Pack(PackedArrayType type, std::span<const T> values, ToBits toBits) {
    // Sized up front because PutLE writes by index. The ints {1, -2} take 9 bytes: 01, then 01 00
    // 00 00 and FE FF FF FF. An empty array is the type byte alone.
    std::vector<std::uint8_t> out(1 + 4 * values.size());
    out[0] = std::uint8_t(type);
    for (std::size_t i = 0; i < values.size(); ++i) PutLE(out, 1 + 4 * i, toBits(values[i]));
    return out;
}

template <class T, class FromBits>
PackedArrayResult<T> Unpack(PackedArrayType type, std::span<const std::uint8_t> bytes, FromBits fromBits) {
    PackedArrayResult<T> r;
    // 9 bytes pass as two elements and 1 byte as an empty array; 8 bytes fail, since 7 % 4 is 3.
    // This comes before the type test, which reads bytes[0], so input wrong in both ways reports
    // BadLength.
    if (bytes.empty() || (bytes.size() - 1) % 4 != 0) {
        r.error = PackedArrayError::BadLength;
        return r;
    }
    if (bytes[0] != std::uint8_t(type)) {
        r.error = PackedArrayError::WrongType;
        return r;
    }
    const std::size_t n = (bytes.size() - 1) / 4;
    r.values.reserve(n);
    for (std::size_t i = 0; i < n; ++i) r.values.push_back(fromBits(ReadLe32(bytes.data() + 1 + 4 * i)));
    return r;
}

// NotBase64 arises here, before any unpacking; the other two errors come from Unpack. The decoded
// bytes live only until the return, so unpack must copy the values out, as Unpack does.
template <class T, class UnpackFn>
PackedArrayResult<T> DecodeText(std::string_view text, UnpackFn unpack) {
    auto bytes = Base64::Decode(text);
    if (!bytes) {
        PackedArrayResult<T> r;
        r.error = PackedArrayError::NotBase64;
        return r;
    }
    return unpack(*bytes);
}

template <class T>
std::optional<std::vector<T>> ReadArray(std::string_view key, PackedArrayType type,
                                        PackedArrayResult<T> (*decode)(std::string_view)) {
    auto stored = PrefsStore::GetType(key);
    // GetType gives nullopt for a missing key and also for a row whose type name it does not know,
    // so neither is logged here.
    if (!stored) return std::nullopt;
    // A stored int or float is not converted to a one-element array; it is logged and read as
    // missing.
    if (*stored != PrefsStore::Type::String) {
        Log::Error("Corrupt preference file for " + std::string(key));
        return std::nullopt;
    }
    auto r = decode(PrefsStore::GetString(key));
    if (r.Ok()) return std::move(r.values);
    // The error is set whenever Ok() is false, so it can be dereferenced here.
    switch (*r.error) {
        case PackedArrayError::NotBase64:
            Log::Error(std::string(key) + " does not hold Base64 text; read as missing");
            break;
        case PackedArrayError::BadLength: Log::Error("Corrupt preference file for " + std::string(key)); break;
        case PackedArrayError::WrongType:
            Log::Error(std::string(key) + " is not a " + PackedArray::TypeName(type) + " array");
            break;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> PackedArray::PackInts(std::span<const std::int32_t> values) {
    return Pack(PackedArrayType::Int32, values, [](std::int32_t v) { return std::bit_cast<std::uint32_t>(v); });
}

std::vector<std::uint8_t> PackedArray::PackFloats(std::span<const float> values) {
    // The bit pattern is kept rather than a rounded number, so -0.0 survives too. 1.0f is
    // 0x3F800000, stored as 00 00 80 3F.
    return Pack(PackedArrayType::Float, values, [](float v) { return std::bit_cast<std::uint32_t>(v); });
}

std::string PackedArray::EncodeInts(std::span<const std::int32_t> values) { return Base64::Encode(PackInts(values)); }

std::string PackedArray::EncodeFloats(std::span<const float> values) { return Base64::Encode(PackFloats(values)); }

PackedArrayResult<std::int32_t> PackedArray::UnpackInts(std::span<const std::uint8_t> bytes) {
    return Unpack<std::int32_t>(PackedArrayType::Int32, bytes,
                                [](std::uint32_t b) { return std::bit_cast<std::int32_t>(b); });
}

PackedArrayResult<float> PackedArray::UnpackFloats(std::span<const std::uint8_t> bytes) {
    return Unpack<float>(PackedArrayType::Float, bytes, [](std::uint32_t b) { return std::bit_cast<float>(b); });
}

PackedArrayResult<std::int32_t> PackedArray::DecodeInts(std::string_view text) {
    return DecodeText<std::int32_t>(text, [](std::span<const std::uint8_t> b) { return UnpackInts(b); });
}

PackedArrayResult<float> PackedArray::DecodeFloats(std::string_view text) {
    return DecodeText<float>(text, [](std::span<const std::uint8_t> b) { return UnpackFloats(b); });
}

const char* PackedArray::TypeName(PackedArrayType type) { return type == PackedArrayType::Float ? "Float" : "Int32"; }

bool SetIntArray(std::string_view key, std::span<const std::int32_t> values) {
    // Inside an open transaction this is true before anything reaches the file. If the commit
    // fails, it is false, but the value stays pending and ReadIntArray already returns it.
    return PrefsStore::SetString(key, PackedArray::EncodeInts(values));
}

bool SetFloatArray(std::string_view key, std::span<const float> values) {
    return PrefsStore::SetString(key, PackedArray::EncodeFloats(values));
}

// A stored empty array comes back as an empty vector, not as nullopt, so callers can tell it from
// a missing key.
std::optional<std::vector<std::int32_t>> ReadIntArray(std::string_view key) {
    return ReadArray<std::int32_t>(key, PackedArrayType::Int32, &PackedArray::DecodeInts);
}

std::optional<std::vector<float>> ReadFloatArray(std::string_view key) {
    return ReadArray<float>(key, PackedArrayType::Float, &PackedArray::DecodeFloats);
}

// Use this only where a missing, an unreadable and a stored empty array may be treated alike.
std::vector<std::int32_t> GetIntArray(std::string_view key) {
    return ReadIntArray(key).value_or(std::vector<std::int32_t>{});
}

std::vector<float> GetFloatArray(std::string_view key) { return ReadFloatArray(key).value_or(std::vector<float>{}); }

}  // namespace hw
