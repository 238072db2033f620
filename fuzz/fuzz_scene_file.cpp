// Feeds arbitrary bytes as a scene document to the scene-file reader inside a headless engine:
// every component type and field reader, prefabs inline and from files, nested copies,
// overrides, references and layer names. Any document must give a scene or an error that says
// where and why.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneFile.h"
#include "platform/util/JsonText.h"
#include "platform/util/Log.h"
#include "scenes/GameTypes.h"

// The game's types and readers, registered as the game registers them at start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        hw::Log::Capture(true);  // missing sprites and sounds are logged, not fatal
        return true;
    }();
    (void)quiet;
    static hw::Engine engine;
    hw::Log::ClearCaptured();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Parsed as the game parses its files: nesting past what any file holds is refused there.
    std::string error;
    std::optional<nlohmann::json> doc = hw::ParseJsonText(bytes, error);
    if (!doc) return 0;
    auto read = hw::ReadSceneDocument(*doc, "fuzz.json", "fuzz", 0);
    if (!read.scene) {
        // A refused document says so in a message that names it.
        if (read.error.rfind("fuzz.json", 0) != 0) __builtin_trap();
        return 0;
    }
    // Every object that was read belongs to the scene it was read into.
    for (auto& o : read.scene->objects())
        if (o->scene() != read.scene.get() || o->isTemplate()) __builtin_trap();
    return 0;
}
