#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "replay/ReplayFile.h"

// A replay file may come from anywhere (another player, a damaged disk): reading it must never
// crash, and whatever reads must write back to a file that reads the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (!ReplayFile::Decode(bytes, replay, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string again = ReplayFile::Encode(replay);
    Replay reread;
    if (!ReplayFile::Decode(again, reread, error)) std::abort();
    if (ReplayFile::Encode(reread) != again) std::abort();
    if (!(reread.outcome == replay.outcome) || reread.frameTimes != replay.frameTimes ||
        reread.events.size() != replay.events.size() || reread.poses.size() != replay.poses.size())
        std::abort();
    return 0;
}
