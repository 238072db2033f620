#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/prefs/PackedArray.h"
#include "platform/util/Base64.h"
#include "scenes/GameTypes.h"

// Stored array text comes from a file the player can edit; decoding must never crash, and
// whatever decodes must encode back to the very same text.
// The game's types and readers, registered as the game registers them at start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGameTypes();
    return 0;
}

// Stored array text comes from a file the player can edit; decoding must never crash, and
// whatever decodes must encode back to the very same text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::span<const std::uint8_t> bytes(data, size);

    // Accepting two spellings of the same bytes would fail here, since encoding can give back only
    // one of them.
    if (auto decoded = hw::Base64::Decode(text)) {
        if (hw::Base64::Encode(*decoded) != text) std::abort();
    }
    if (hw::Base64::Decode(hw::Base64::Encode(bytes)) != std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
        std::abort();

    auto ints = hw::PackedArray::DecodeInts(text);
    if (ints.Ok() && hw::PackedArray::EncodeInts(ints.values) != text) std::abort();
    auto floats = hw::PackedArray::DecodeFloats(text);
    if (floats.Ok() && hw::PackedArray::EncodeFloats(floats.values) != text) std::abort();

    auto rawInts = hw::PackedArray::UnpackInts(bytes);
    if (rawInts.Ok() && hw::PackedArray::PackInts(rawInts.values) != std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
        std::abort();
    // The packed bytes are compared, not the floats: a NaN never equals itself and would look like
    // a mismatch.
    auto rawFloats = hw::PackedArray::UnpackFloats(bytes);
    if (rawFloats.Ok() &&
        hw::PackedArray::PackFloats(rawFloats.values) != std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
        std::abort();
    return 0;
}
