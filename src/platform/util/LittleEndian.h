#pragma once
#include <cstdint>

namespace hw {

// Whole numbers kept least significant byte first, as Ogg pages, .NET's binary format and the
// store's packed arrays keep them. `p` points at the first of the bytes.
inline std::uint32_t ReadLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
inline std::uint64_t ReadLe64(const std::uint8_t* p) { return std::uint64_t(ReadLe32(p)) | std::uint64_t(ReadLe32(p + 4)) << 32; }

}  // namespace hw
