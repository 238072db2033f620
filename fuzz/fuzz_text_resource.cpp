// Feeds arbitrary bytes to the text resource reader, and every text it yields through the
// upper-casing used for the labels.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "localization/XMLLocalizedStringContainer.h"
#include "platform/util/TextCase.h"
#include "scenes/GameTypes.h"

// The game's types and readers, registered as the game registers them at start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto read = XMLLocalizedStringContainer::Read(bytes);
    // A rejected document must always say why.
    if (!read.container) {
        if (read.error.empty()) __builtin_trap();
        return 0;
    }
    for (const auto& node : read.container->xmlLocalizedStringNodes) {
        if (node.id.empty()) __builtin_trap();
        (void)hw::ToUpper(node.en, "en");
        (void)hw::ToUpper(node.de, "de");
        (void)hw::ToUpper(node.cn, "zh");
    }
    return 0;
}
