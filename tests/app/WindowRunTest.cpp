#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/util/FolderLock.h"
#include "support/BinaryRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The game in a real window, on a virtual display of its own.
class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    }
    // In a sanitizer build the window's run checks memory as every run does, but not leaks: the
    // system's GL driver leaves blocks behind that the leak checker cannot name once the driver
    // is unloaded. The headless runs of the game's own code keep the leak check.
    // A player who has seen the intro, so the menu opens on the garage.
    static void IntroSeen(const fs::path& dataDir) {
        ASSERT_EQ(hwtest::RunHillwreck("save set showIntro int 0 --data-dir " + dataDir.string()).status, 0);
    }
    hwtest::BinaryRun Windowed(const std::string& args, const std::string& environment = "") {
        return hwtest::RunCommand(
            environment +
            " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s '-screen 0 1280x720x24' " HILLWRECK_BINARY
            " " +
            args + " --data-dir " + data_.path().string());
    }
    struct Size {
        int width = 0, height = 0;
        bool operator==(const Size&) const = default;
    };
    static Size PictureSize(const fs::path& png) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
        Size size;
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
            size = {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
        cairo_surface_destroy(s);
        return size;
    }
    fs::path Script(const std::string& name, const std::string& steps) {
        fs::path file = files_.path() / name;
        std::ofstream(file) << steps;
        return file;
    }
    // How many different colours the picture has (a blank or failed frame has one).
    static int Colours(const fs::path& png) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
        std::set<std::uint32_t> seen;
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
            int stride = cairo_image_surface_get_stride(s);
            const unsigned char* data = cairo_image_surface_get_data(s);
            for (int y = 0; y < h; y += 3)
                for (int x = 0; x < w; x += 3)
                    seen.insert(*reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFFu);
        }
        cairo_surface_destroy(s);
        return int(seen.size());
    }
    hwtest::TempDir data_, files_;
};

TEST_F(WindowRun, TheWindowDrawsTheMenuAndASection) {
    // The menu lifts its cover after 1.4 s.
    IntroSeen(data_.path());
    for (auto [scene, frames] : {std::pair{"menu", 60}, {"lvl_1_1", 75}, {"lvl_4_3", 75}}) {
        fs::path shot = files_.path() / (std::string(scene) + ".png");
        auto r = Windowed(std::string("--scene ") + scene + " --frames " + std::to_string(frames) + " --screenshot " +
                          shot.string());
        ASSERT_EQ(r.status, 0) << scene << "\n" << r.err;
        EXPECT_GT(Colours(shot), 12) << scene << ": the picture is blank";
    }
    EXPECT_FALSE(fs::exists(data_.path() / "prefs.sqlite-wal")) << "the window's run closed its store";
    EXPECT_FALSE(fs::exists(data_.path() / "prefs.sqlite-shm"));
}

TEST_F(WindowRun, AScriptEndsTheSameWithAndWithoutAWindow) {
    // The menu by taps at canvas points (the fuel card, its purchase), then a drive.
    fs::path menu = files_.path() / "menu.json", drive = files_.path() / "drive.json";
    std::ofstream(menu) << R"([[1.6, "pointer", 1076, 920, "tap"], [2.8, "pointer", 960, 595, "tap"], [3.5, "quit"]])";
    std::ofstream(drive) << R"([[1.0, "key", "Right", "down"], [3.0, "key", "Space", "tap"], [5.0, "key", "Right", "up"],
                                [5.5, "quit"]])";
    struct Case {
        fs::path script;
        const char* scene;
    };
    IntroSeen(data_.path());
    for (const Case& c : {Case{menu, "menu"}, Case{drive, "lvl_1_1"}}) {
        SCOPED_TRACE(c.scene);
        std::string args = std::string("--scene ") + c.scene + " --script " + c.script.string() + " --dump-state";
        auto windowed = Windowed(args);
        ASSERT_EQ(windowed.status, 0) << windowed.err;
        hwtest::TempDir other;
        IntroSeen(other.path());
        auto headless = hwtest::RunHillwreck("--headless " + args + " --data-dir " + other.path().string());
        ASSERT_EQ(headless.status, 0) << headless.err;
        auto a = nlohmann::json::parse(windowed.out), b = nlohmann::json::parse(headless.out);
        EXPECT_EQ(a["Run"]["scene"], c.scene);
        EXPECT_GT(a["Run"]["frames"].get<int>(), 100);
        EXPECT_EQ(a, b);
        if (std::string(c.scene) == "menu") {
            EXPECT_EQ(a["CoinManager"]["coins"], 0) << "the tutorial's fuel was bought";
            EXPECT_EQ(a["GameData"]["updateLevels"][0][4], 1);
        }
    }
}

// F12 saves the frame (once the level's fader has cleared) into Hillwreck/ in the desktop's pictures folder, a new file each time;
// a folder that cannot be made is said so, and the game plays on.
TEST_F(WindowRun, F12SavesScreenshotsIntoThePicturesFolder) {
    fs::path home = files_.path() / "home";
    fs::create_directories(home / "config");
    std::ofstream(home / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/My Shots\"\n";
    const std::string environment = "HOME=" + home.string() + " XDG_CONFIG_HOME=" + (home / "config").string();
    auto script = Script("f12.json", R"([[2.5, "key", "F12", "tap"], [2.6, "key", "F12", "tap"], [3.0, "quit"]])");
    auto r = Windowed("--scene lvl_1_1 --script " + script.string(), environment);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<fs::path> shots;
    for (auto& e : fs::directory_iterator(home / "My Shots/Hillwreck")) shots.push_back(e.path());
    ASSERT_EQ(shots.size(), 2u) << "two presses, two pictures, even within one second\n" << r.err;
    for (const fs::path& shot : shots) {
        EXPECT_EQ(shot.extension(), ".png");
        EXPECT_EQ(shot.filename().string().rfind("hillwreck-", 0), 0u) << shot;
        EXPECT_NE(r.err.find("screenshot saved: " + shot.string() + "\n"), std::string::npos) << r.err;
        EXPECT_EQ(PictureSize(shot), (Size{1280, 720}));
        EXPECT_GT(Colours(shot), 12) << shot << ": the picture is blank";
    }

    std::ofstream(home / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/proc/no-pictures-here\"\n";
    auto failed = Windowed("--scene menu --script " + script.string(), environment);
    EXPECT_EQ(failed.status, 0) << failed.err;
    EXPECT_NE(failed.err.find("screenshot failed: cannot create the folder /proc/no-pictures-here/Hillwreck"),
              std::string::npos)
        << failed.err;
}

// The window opens as it was left: its size (a --window run's too) and full screen, which
// Alt+Enter switches without the game hearing that Enter. A bad file gives the default window.
TEST_F(WindowRun, TheWindowIsRememberedBetweenRuns) {
    const fs::path settings = data_.path() / "window.json";
    auto read = [&] { return nlohmann::json::parse(std::ifstream(settings)); };
    fs::path a = files_.path() / "a.png", b = files_.path() / "b.png", c = files_.path() / "c.png";

    ASSERT_EQ(Windowed("--scene menu --frames 3 --window 1024x600 --screenshot " + a.string()).status, 0);
    EXPECT_EQ(PictureSize(a), (Size{1024, 600}));
    EXPECT_EQ(read(), (nlohmann::json{{"width", 1024}, {"height", 600}, {"fullscreen", false}}));
    ASSERT_EQ(Windowed("--scene menu --frames 3 --screenshot " + b.string()).status, 0);
    EXPECT_EQ(PictureSize(b), (Size{1024, 600})) << "the size of the last run";

    auto altEnter = Script("alt-enter.json", R"([[0.5, "key", "Right Alt", "down"], [0.6, "key", "Return", "tap"],
                                                 [0.7, "key", "Right Alt", "up"], [1.5, "quit"]])");
    auto r = Windowed("--scene menu --window 1024x600 --dump-state --script " + altEnter.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["Run"]["scene"], "menu") << "Enter on the menu would have started a level";
    EXPECT_EQ(read(), (nlohmann::json{{"width", 1024}, {"height", 600}, {"fullscreen", true}}));

    std::ofstream(settings) << "{\"width\": 1024, \"height\": ";
    auto bad = Windowed("--scene menu --frames 3 --screenshot " + c.string());
    ASSERT_EQ(bad.status, 0) << bad.err;
    EXPECT_EQ(PictureSize(c), (Size{1280, 720}));
    EXPECT_NE(bad.err.find(settings.string() + ": not valid JSON"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("; the window opens at its default size; the file is kept as "), std::string::npos)
        << bad.err;
    EXPECT_EQ(read(), (nlohmann::json{{"width", 1280}, {"height", 720}, {"fullscreen", false}}));

    // A size kept from a larger screen is cut to this one (1280 x 720).
    std::ofstream(settings) << R"({"width": 2560, "height": 600, "fullscreen": false})";
    auto large = Windowed("--scene menu --frames 3 --screenshot " + c.string());
    ASSERT_EQ(large.status, 0) << large.err;
    EXPECT_EQ(PictureSize(c), (Size{1280, 600}));
    EXPECT_NE(large.err.find("a window of 2560x600 does not fit the screen; it opens at 1280x600"), std::string::npos)
        << large.err;
}

// A scripted run plays at the size it is given (--window's, or 1280 x 720), whatever window.json
// remembers, so the same script ends the same; it leaves the remembered window as it was.
TEST_F(WindowRun, AScriptedRunTakesItsOwnSizeNotTheRememberedWindow) {
    const fs::path settings = data_.path() / "window.json";
    auto drive = Script("drive.json", R"([[1.0, "key", "Right", "down"], [4.0, "quit"]])");
    const std::string args = "--scene lvl_1_1 --dump-state --script " + drive.string();
    nlohmann::json first;
    for (const char* remembered : {R"({"width": 1280, "height": 700, "fullscreen": false})",
                                   R"({"width": 1024, "height": 600, "fullscreen": true})"}) {
        SCOPED_TRACE(remembered);
        std::ofstream(settings) << remembered;
        fs::path shot = files_.path() / "shot.png";
        auto r = Windowed(args + " --screenshot " + shot.string());
        ASSERT_EQ(r.status, 0) << r.err;
        auto dump = nlohmann::json::parse(r.out);
        EXPECT_EQ(dump["Run"]["window"], "1280x720");
        EXPECT_EQ(PictureSize(shot), (Size{1280, 720}));
        EXPECT_EQ(nlohmann::json::parse(std::ifstream(settings)), nlohmann::json::parse(remembered));
        if (first.is_null()) first = dump;
        EXPECT_EQ(dump, first) << "the same script, the same run";
    }
    auto sized = Windowed(args + " --window 1024x600");
    ASSERT_EQ(sized.status, 0) << sized.err;
    EXPECT_EQ(nlohmann::json::parse(sized.out)["Run"]["window"], "1024x600");
}

// With a display, what a desktop launch must hear also comes in a box; a run that ends by
// itself says it on stderr only, and never waits on the box (a hang would time out here).
TEST_F(WindowRun, ARunThatEndsByItselfSaysWhatIsWrongWithoutWaitingOnABox) {
    hw::FolderLock::Outcome outcome;
    std::string detail;
    auto lock = hw::FolderLock::Acquire(data_.path(), outcome, detail);
    ASSERT_EQ(outcome, hw::FolderLock::Outcome::Held) << detail;
    auto quit = Script("quit.json", R"([[0.5, "quit"]])");
    for (const std::string& ends : {std::string("--frames 3"), "--script " + quit.string()}) {
        auto r = Windowed("--scene menu " + ends, "timeout 60 env");
        EXPECT_EQ(r.status, 1) << ends << "\n" << r.err;
        EXPECT_NE(r.err.find("is in use by another running Hillwreck"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("no message box"), std::string::npos) << "no box was tried: " << r.err;
    }
}

TEST(NoDisplay, AWindowRunWithoutADisplayIsAnError) {
    hwtest::TempDir data;
    auto r = hwtest::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " HILLWRECK_BINARY
                                " --scene menu --frames 2 --data-dir " +
                                data.path().string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot open a window"), std::string::npos) << r.err;
}

}  // namespace
