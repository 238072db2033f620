#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "platform/util/NrbfReader.h"
#include "state/UnlockedUpdateLevels.h"
#include "scenes/GameTypes.h"

// The earlier version's upgrade file is read from the data directory as it lies there; any
// bytes must give either plain data or an error inside the input.
// The game's types and readers, registered as the game registers them at start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    auto parsed = hw::NrbfReader::Parse(bytes);
    if (auto* error = std::get_if<hw::nrbf::Error>(&parsed)) {
        if (error->offset > size) std::abort();
    } else {
        const auto& doc = std::get<hw::nrbf::Document>(parsed);
        for (const auto& c : doc.classes)
            if (c.values.size() != c.memberNames.size()) std::abort();
        for (const auto& a : doc.arrays)
            if (a.type == hw::nrbf::PrimitiveType::Int32 && a.int32s.size() != std::size_t(a.length)) std::abort();
    }
    auto levels = UnlockedUpdateLevels::FromBytes(bytes);
    if (!levels.levels && levels.error.empty()) std::abort();
    return 0;
}
