/*
 * Checks how the pictures folder is worked out from a user-dirs.dirs file. The table test hands
 * text straight to the parser and looks at both the folder and the complaint it returns. The
 * fixture's test goes through the whole lookup, with real files under the test directory and an
 * environment held in a map, so the settings of the machine running it play no part.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/util/UserDirs.h"
#include "support/GameTest.h"

namespace {

namespace fs = std::filesystem;

TEST(UserDirs, ThePicturesLineOfAUserDirsFile) {
    const fs::path home = "/home/ana";
    struct Case {
        const char* text;
        std::optional<fs::path> dir;
        const char* problem;  // part of what is said about it; "" for nothing
    };
    // An empty optional with no problem means the name was never set; with a problem, its line was
    // unusable. Names must match in full: XDG_PICTURES_DIRS is another setting, and $HOMEPICS is
    // another variable, not $HOME followed by PICS. A trailing slash is dropped, so
    // "$HOME/Pictures/" equals home / "Pictures".
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder", ""},
        {"# XDG_PICTURES_DIR=\"$HOME/old\"\n  XDG_PICTURES_DIR=\"$HOME/Pictures/\"  # mine\n", home / "Pictures", ""},
        {"XDG_PICTURES_DIR=\"/srv/photos\"", fs::path("/srv/photos"), ""},
        {"XDG_PICTURES_DIR=$HOME/Unquoted\r\n", home / "Unquoted", ""},
        {"XDG_PICTURES_DIR=\"${HOME}/Braced\"", home / "Braced", ""},
        {"XDG_PICTURES_DIR=\"$HOME\"", home, ""},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Best\\\" Pics\"", home / "My \"Best\" Pics", ""},
        {"XDG_PICTURES_DIR=\"$HOME/first\"\nXDG_PICTURES_DIR=\"$HOME/second\"", home / "second", ""},
        // A later good line mends an earlier bad one, as the shell would read the file.
        {"XDG_PICTURES_DIR=\"Pictures\"\nXDG_PICTURES_DIR=\"$HOME/Pictures\"", home / "Pictures", ""},
        {"", std::nullopt, ""},
        {"XDG_PICTURES_DIRS=\"$HOME/x\"\nXDG_MUSIC_DIR=\"$HOME/Music\"", std::nullopt, ""},
        {"XDG_PICTURES_DIR=\"Pictures\"", std::nullopt, "line 1: XDG_PICTURES_DIR 'Pictures' is neither under $HOME"},
        {"XDG_PICTURES_DIR=\"$HOMEPICS\"", std::nullopt, "is neither under $HOME nor an absolute path"},
        {"XDG_PICTURES_DIR=\"\"", std::nullopt, "'' is neither under $HOME"},
        {"\nXDG_PICTURES_DIR=\"$HOME/Pictures", std::nullopt, "line 2: the quote is not closed"},
        {"XDG_PICTURES_DIR=\"$HOME/a\" extra", std::nullopt, "something follows the value"},
        {"XDG_PICTURES_DIR=$HOME/it's", std::nullopt, "a quote inside an unquoted value"},
    };
    for (const Case& c : cases) {
        std::string problem;
        auto dir = hw::UserDirs::Find(c.text, "XDG_PICTURES_DIR", home, problem);
        EXPECT_EQ(dir, c.dir) << c.text;
        // Tests the first character: an empty string demands silence, anything else must appear
        // somewhere in the message.
        if (*c.problem)
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << "\n" << problem;
        else
            EXPECT_EQ(problem, "") << c.text;
    }
}

// Where the file is looked for, and what a missing or bad one gives.
class PicturesFolder : public hwtest::GameTest {
protected:
    // Has to stay above env, whose initializer reads it; members are initialized in the order of
    // their declaration.
    fs::path home = hwtest::TestDir() / "home";
    std::map<std::string, std::string> env{{"HOME", home.string()}};
    fs::path Pictures() {
        // Stands in for getenv, null for an unset name included. The returned pointer belongs to
        // the map entry and lasts until that entry changes.
        return hw::UserDirs::Pictures([this](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        });
    }
    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // Opening truncates, so a second Write replaces the file. The temporary stream closes at
        // the end of the statement, so the text is on disk before Pictures() reads it.
        std::ofstream(file) << text;
    }
};

TEST_F(PicturesFolder, ReadsTheConfigFolderAndFallsBackToPictures) {
    EXPECT_EQ(Pictures(), home / "Pictures") << "no file at all";

    Write(home / ".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    EXPECT_EQ(Pictures(), home / "Fotos");

    fs::path config = hwtest::TestDir() / "elsewhere";
    Write(config / "user-dirs.dirs", "XDG_PICTURES_DIR=\"/media/shots\"\n");
    env["XDG_CONFIG_HOME"] = config.string();
    EXPECT_EQ(Pictures(), fs::path("/media/shots"));
    // A relative config folder is not one: ~/.config is read instead.
    env["XDG_CONFIG_HOME"] = "relative/config";
    EXPECT_EQ(Pictures(), home / "Fotos");
    // Has to come before the broken file is written, since it covers everything logged so far.
    EXPECT_FALSE(Logged("user-dirs.dirs")) << "nothing to say about good files";

    // XDG_CONFIG_HOME is still relative here, so this is the file that gets read. The answer
    // becomes the default folder, not the Fotos found a moment ago.
    Write(home / ".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\n");
    EXPECT_EQ(Pictures(), home / "Pictures");
    EXPECT_TRUE(Logged((home / ".config/user-dirs.dirs").string() + ": line 1: the quote is not closed; using " +
                       (home / "Pictures").string()));
}

}  // namespace
