#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/host/DesktopHost.h"

namespace hw {

// A window's side in pixels, for --window and the remembered window.
constexpr int kMinWindowSide = 200;
constexpr int kMaxWindowSide = 16384;

// The options of a game run:
//   hillwreck [--data-dir DIR] [--headless] [--scene NAME] [--frames N | --seconds S]
//             [--script FILE] [--dump-state] [--screenshot FILE] [--fullscreen] [--window WxH]
//             [--frame-stats] [--host ANSWER]
struct RunOptions {
    std::optional<std::string> dataDir;
    bool headless = false;
    std::optional<std::string> scene;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<std::string> script;
    bool dumpState = false;
    std::optional<std::string> screenshot;
    bool fullscreen = false;
    struct Size {
        int width, height;
    };
    std::optional<Size> window;  // the window's size (headless: the screen's)
    bool frameStats = false;
    // How the desktop host answers adverts and videos: finish, skip, fail or none at once.
    std::optional<HostAnswer> host;
    bool help = false;
    bool version = false;
    // `hillwreck replay FILE`: the replay to play instead of a scene.
    std::optional<std::string> replay;
};

struct ParseResult {
    RunOptions options;
    std::string error;  // empty when the words were understood
};

ParseResult ParseRunOptions(const std::vector<std::string>& args);
// The options of `hillwreck replay FILE`: those of a run but --scene, --script and --host; a
// replay ends by itself, headless too.
ParseResult ParseReplayOptions(const std::vector<std::string>& args);
// "1280x720" as a size from 200x200 to 16384x16384; nothing when it is not one.
std::optional<RunOptions::Size> ParseWindowSize(const std::string& text);
std::string Usage();

}  // namespace hw
