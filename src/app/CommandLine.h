#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/host/DesktopHost.h"

namespace hw {

// The options of a game run:
//   hillwreck [--data-dir DIR] [--headless] [--scene NAME] [--frames N | --seconds S]
//             [--script FILE] [--dump-state] [--screenshot FILE] [--host ANSWER]
struct RunOptions {
    std::optional<std::string> dataDir;
    bool headless = false;
    std::optional<std::string> scene;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<std::string> script;
    bool dumpState = false;
    std::optional<std::string> screenshot;
    // How the desktop host answers adverts and videos: finish, skip, fail or none at once.
    std::optional<HostAnswer> host;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    RunOptions options;
    std::string error;  // empty when the words were understood
};

ParseResult ParseRunOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace hw
