#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/BinaryRun.h"
#include "support/TempDir.h"

namespace {

// The libraries the game loads on demand (build/lazy/hillwreck.libraries, a soname a line first).
std::vector<std::string> OnDemandLibraries() {
    std::vector<std::string> names;
    std::ifstream in(HILLWRECK_LAZY_LIST);
    for (std::string line; std::getline(in, line);) names.push_back(line.substr(0, line.find('\t')));
    return names;
}

// The sonames the loader mapped in a run of the game (LD_DEBUG=files on stderr).
std::set<std::string> LoadedBy(const std::string& args) {
    hwtest::BinaryRun run = hwtest::RunCommand("LD_DEBUG=files " HILLWRECK_BINARY " " + args + " >/dev/null");
    EXPECT_EQ(run.status, 0) << args << "\n" << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
    std::set<std::string> loaded;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("file="), end = line.find(" [", at);
        if (at != std::string::npos && end != std::string::npos &&
            line.find("generating link map") != std::string::npos)
            loaded.insert(line.substr(at + 5, end - at - 5));
    }
    return loaded;
}

// The commands without a window start without the window's libraries and those of what it shows:
// `--version` and `simulate` cost the loader a handful of libraries, not the whole desktop stack.
TEST(LazyLibraries, HeadlessCommandsLoadNoneOfTheWindowsLibraries) {
#ifndef HILLWRECK_LAZY_LIBRARIES
    GTEST_SKIP() << "this build links the libraries plainly";
#else
    const std::vector<std::string> onDemand = OnDemandLibraries();
    ASSERT_GE(onDemand.size(), 8u) << HILLWRECK_LAZY_LIST;
    hwtest::TempDir data;
    const std::string dir = " --data-dir " + data.path().string();
    // A headless run lays out the menu's texts as the window would, with the font libraries, and
    // reads which of its pictures cover the whole window (the picture libraries); it opens no
    // window and plays and notifies nothing.
    const std::set<std::string> drawingAndSound = {"libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0", "libopenal.so.1",
                                                   "libsndfile.so.1", "libnotify.so.4"};
    struct Run {
        std::string args;
        bool laysOutText;
    } runs[] = {
        {"--version", false},
        {"--help", false},
        {"simulate lvl_1_1 --autopilot --max-seconds 5" + dir, false},
        {"campaign --max-runs 1", false},
        {"save show" + dir, false},
        {"texts" + dir, false},
        {"--headless --scene lvl_1_1 --seconds 3" + dir, true},
        {"--headless --seconds 9" + dir, true},
    };
    for (const Run& r : runs) {
        const std::set<std::string> loaded = LoadedBy(r.args);
        EXPECT_TRUE(loaded.count("libsqlite3.so.0")) << r.args << ": the loader's report was not read";
        for (const std::string& name : onDemand) {
            const bool allowed = r.laysOutText && !drawingAndSound.count(name);
            EXPECT_TRUE(allowed || !loaded.count(name)) << "hillwreck " << r.args << " loads " << name;
        }
    }
#endif
}

}  // namespace
