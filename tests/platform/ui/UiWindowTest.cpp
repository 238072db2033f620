#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/util/Paths.h"
#include "platform/window/SdlWindow.h"
#include "support/BinaryRun.h"
#include "support/GameTest.h"

namespace {

namespace fs = std::filesystem;

// Run on a virtual display by the test below: the test scene in a real window, saved as PNG.
TEST(UiWindowPicture, SavesThePictureOfTheTestScene) {
    const char* shot = std::getenv("HILLWRECK_UI_SHOT");
    if (!shot) GTEST_SKIP() << "run by UiWindow.TheTestSceneLooksAsLaidOut on a virtual display";
    hw::Paths::SetResourceDir(HILLWRECK_TEST_FIXTURES "/resources");
    {
        hw::Engine engine(hw::EngineOptions{.headless = false, .screenWidth = 1280, .screenHeight = 720});
        std::string error;
        auto window = hw::SdlWindow::Open(engine, "Hillwreck UI", error);
        ASSERT_TRUE(window) << error;
        engine.SetRenderBackend(window.get());
        engine.SetEventPoller([&] { window->PollEvents(engine); });
        ASSERT_TRUE(engine.scenes().LoadSceneNow("ui_showcase"));
        engine.RunFrames(5);
        EXPECT_EQ(engine.screenWidth(), 1280);
        ASSERT_TRUE(window->SaveScreenshot(shot, error)) << error;
        engine.SetRenderBackend(nullptr);
    }
    hw::Paths::SetResourceDir(HILLWRECK_SOURCE_DIR "/resources");
}

class UiWindow : public hwtest::GameTest {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    }
    struct Picture {
        cairo_surface_t* s = nullptr;
        ~Picture() {
            if (s) cairo_surface_destroy(s);
        }
        std::uint32_t At(int x, int y) const {
            const unsigned char* data = cairo_image_surface_get_data(s);
            return *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(s) + x * 4) &
                   0xFFFFFFu;
        }
        // Pixels in a box whose colour is within `tolerance` of one.
        int Count(int x0, int y0, int x1, int y1, std::uint32_t rgb, int tolerance) const {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) n += Near(At(x, y), rgb, tolerance);
            return n;
        }
        static bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
            for (int shift : {0, 8, 16})
                if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) return false;
            return true;
        }
    };
};

// The window at 1280 x 720 shows the 1920 x 1080 canvas at two thirds: a fuel bar filled 60 %
// at the top left, a dial three quarters full at the top right, a window with a title, a
// German line shrunk to fit, Chinese text, a button and a disabled one, and a clipped ticker.
TEST_F(UiWindow, TheTestSceneLooksAsLaidOut) {
    fs::path shot = hwtest::TestDir() / "ui_showcase.png";
    // This test binary again, for the one test above, with a display of its own.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    auto run = hwtest::RunCommand("HILLWRECK_UI_SHOT=" + shot.string() +
                                  " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s '-screen 0 1280x720x24' " +
                                  self.string() + " --gtest_filter=UiWindowPicture.* --gtest_brief=1");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_TRUE(fs::exists(shot)) << run.out;
    if (const char* keep = std::getenv("HILLWRECK_KEEP_UI_SHOT")) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
    Picture p{cairo_image_surface_create_from_png(shot.c_str())};
    ASSERT_EQ(cairo_surface_status(p.s), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(p.s), 1280);

    const std::uint32_t background = 0x1B2430, bar = 0xE0462F, dial = 0x2F80E0, button = 0x3FA34D;
    EXPECT_TRUE(Picture::Near(p.At(640, 690), background, 2)) << std::hex << p.At(640, 690);
    // The bar spans x 27 to 360 at y 27 to 67; the fill ends at 227.
    EXPECT_TRUE(Picture::Near(p.At(120, 60), bar, 3)) << std::hex << p.At(120, 60);
    EXPECT_TRUE(Picture::Near(p.At(300, 60), 0x0E1218, 3)) << "the unfilled part shows the half-black back";
    // The dial spans x 1107 to 1253 and y 27 to 173, filled clockwise from the top but for the
    // upper left quarter.
    EXPECT_TRUE(Picture::Near(p.At(1210, 70), dial, 3)) << std::hex << p.At(1210, 70);
    EXPECT_TRUE(Picture::Near(p.At(1150, 140), dial, 3));
    EXPECT_TRUE(Picture::Near(p.At(1150, 70), background, 3)) << std::hex << p.At(1150, 70);
    // The buttons' middles at (487, 513) and (793, 513), 267 x 93: the left one in its green,
    // the disabled one greyed.
    EXPECT_GT(p.Count(380, 520, 420, 550, button, 6), 600);
    EXPECT_EQ(p.Count(690, 520, 730, 550, button, 6), 0);
    EXPECT_GT(p.Count(690, 520, 730, 550, 0x2C4F3F, 20), 600) << std::hex << p.At(700, 530);
    // Letters: white in the title's band, the Chinese text's grey-white below the German line.
    EXPECT_GT(p.Count(300, 135, 980, 200, 0xFFFFFF, 10), 800);
    EXPECT_GT(p.Count(300, 305, 980, 400, 0xDFE6EE, 12), 1500);
    EXPECT_GT(p.Count(300, 220, 980, 290, 0xE8C25A, 12), 500) << "the German line";
    // The ticker's text is cut at its mask, 67 px in from the window's sides.
    EXPECT_EQ(p.Count(275, 560, 338, 600, 0x9FB3C8, 12), 0);
    EXPECT_GT(p.Count(345, 560, 940, 600, 0x9FB3C8, 12), 200);
}

}  // namespace
