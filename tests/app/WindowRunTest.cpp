#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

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
    hwtest::BinaryRun Windowed(const std::string& args) {
        return hwtest::RunCommand(
            "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s '-screen 0 1280x720x24' " HILLWRECK_BINARY
            " " +
            args + " --data-dir " + data_.path().string());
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
    for (const char* scene : {"menu", "lvl_1_1", "lvl_4_3"}) {
        fs::path shot = files_.path() / (std::string(scene) + ".png");
        auto r = Windowed(std::string("--scene ") + scene + " --frames 15 --screenshot " + shot.string());
        ASSERT_EQ(r.status, 0) << scene << "\n" << r.err;
        EXPECT_GT(Colours(shot), 12) << scene << ": the picture is blank";
    }
    EXPECT_FALSE(fs::exists(data_.path() / "prefs.sqlite-wal")) << "the window's run closed its store";
    EXPECT_FALSE(fs::exists(data_.path() / "prefs.sqlite-shm"));
}

TEST_F(WindowRun, AScriptEndsTheSameWithAndWithoutAWindow) {
    fs::path script = files_.path() / "drive.json";
    // From the splash, through its load of the menu, into a section.
    std::ofstream(script) << R"([[7.3, "key", "Return", "tap"], [8.0, "key", "Right", "down"],
                                 [10.0, "key", "Space", "tap"], [12.0, "key", "Right", "up"], [12.5, "quit"]])";
    auto windowed = Windowed("--script " + script.string() + " --dump-state");
    ASSERT_EQ(windowed.status, 0) << windowed.err;
    hwtest::TempDir other;
    auto headless = hwtest::RunHillwreck("--headless --script " + script.string() + " --dump-state --data-dir " +
                                         other.path().string());
    ASSERT_EQ(headless.status, 0) << headless.err;
    auto a = nlohmann::json::parse(windowed.out), b = nlohmann::json::parse(headless.out);
    EXPECT_EQ(a["Run"]["scene"], "lvl_1_1");
    EXPECT_GT(a["Run"]["frames"].get<int>(), 100);
    EXPECT_EQ(a, b);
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
