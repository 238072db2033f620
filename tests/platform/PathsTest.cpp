#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/util/Paths.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Where the resources are found from the program's own folder: beside it in a build tree,
// share/games/hillwreck under an installed prefix, and never the checkout for a program that
// was copied out of its build tree.
TEST(ResourceDir, IsFoundFromTheProgramsOwnFolder) {
    hwtest::TempDir tmp;
    const fs::path root = tmp.path();
    struct Case {
        const char* name;
        const char* program;  // the program's folder below root
        const char* made;     // folders made below root ("" for none)
        const char* found;    // the answer below root
    };
    const Case cases[] = {
        {"installed in games/", "usr/games", "usr/share/games/hillwreck", "usr/share/games/hillwreck"},
        {"installed in bin/", "opt/hw/bin", "opt/hw/share/games/hillwreck", "opt/hw/share/games/hillwreck"},
        {"resources beside win", "tree", "tree/resources", "tree/resources"},
        // Not the checkout's resources: the first file read names the place they belong in.
        {"nothing there", "copy/games", "", "copy/share/games/hillwreck"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(root / c.program);
        if (*c.made) fs::create_directories(root / c.made);
        EXPECT_EQ(hw::Paths::FindResourceDir(root / c.program), (root / c.found).lexically_normal());
    }
}

TEST(ResourceDir, TheBuildTreeReadsTheCheckout) {
    const fs::path found = hw::Paths::FindResourceDir(HILLWRECK_BUILD_DIR);
    EXPECT_TRUE(fs::equivalent(found, fs::path(HILLWRECK_SOURCE_DIR) / "resources")) << found;
}

}  // namespace
