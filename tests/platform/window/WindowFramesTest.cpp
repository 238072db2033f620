#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/SpriteDraw.h"
#include "support/BinaryRun.h"
#include "support/GameTest.h"

namespace {

namespace fs = std::filesystem;

hw::Image* Panel(hw::Scene& scene, hw::Transform& parent, const char* name, hw::Vec2 at, hw::Vec2 size, hw::Color color,
                 bool stretch = false) {
    auto* rt = scene.CreateObject(name, &parent)->AddComponent<hw::RectTransform>();
    if (stretch) {
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
    }
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    auto* image = rt->gameObject()->AddComponent<hw::Image>();
    image->color = color;
    return image;
}

// The colour of a pixel of a saved picture, 0xRRGGBB.
std::uint32_t PixelOf(const fs::path& png, int x, int y) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    std::uint32_t rgb = 0;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        rgb = *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                      y * cairo_image_surface_get_stride(s) + x * 4) &
              0xFFFFFFu;
    cairo_surface_destroy(s);
    return rgb;
}

// Run on a virtual display by the test below: what a real window puts on the screen frame by frame.
TEST(WindowFramesInWindow, AFrameIsShownWhenThePictureChangesAndOnlyThen) {
    const char* dir = std::getenv("HILLWRECK_WINDOW_FRAMES");
    if (!dir) GTEST_SKIP() << "run by WindowFrames.ShownOnlyWhenThePictureChanges on a virtual display";
    hw::Engine engine(hw::EngineOptions{.headless = false, .screenWidth = 1280, .screenHeight = 720});
    std::string error;
    auto window = hw::SdlWindow::Open(engine, "Hillwreck frames", error);
    ASSERT_TRUE(window) << error;
    engine.SetRenderBackend(window.get());
    engine.SetEventPoller([&] { window->PollEvents(engine); });
    hw::Scene& scene = *engine.scenes().CreateScene("frames");
    auto* camera = scene.CreateObject("Camera")->AddComponent<hw::Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = {0.2f, 0.2f, 0.2f, 1};
    auto* crate = scene.CreateObject("Crate")->AddComponent<hw::SpriteRenderer>();
    crate->sprite = hw::LoadSprite("sprites/crates/crate_0.svg", 100, error);
    ASSERT_TRUE(crate->sprite) << error;
    hw::Transform& canvas = scene.CreateObject("Canvas")->AddComponent<hw::Canvas>()->transform();
    hw::Image* box = Panel(scene, canvas, "Box", {-600, 300}, {120, 120}, {0.9f, 0.2f, 0.2f, 1});
    // A window waiting below the screen, as the menu's windows do.
    hw::Image* shop = Panel(scene, canvas, "Shop", {0, -1550}, {900, 600}, {0.2f, 0.8f, 0.3f, 1});
    const fs::path shot = fs::path(dir) / "frame.png";

    engine.RunFrames(10);
    EXPECT_EQ(window->framesShown(), 1) << "ten frames of the same picture";
    EXPECT_EQ(window->lastWorldDrawn(), 1);

    // An animation that moves every third frame is shown at that rate, whatever the frame rate.
    const long long before = window->framesShown();
    for (int frame = 0; frame < 30; ++frame) {
        if (frame % 3 == 0) box->rectTransform()->anchoredPosition.x += 7;
        engine.RunFrame();
    }
    EXPECT_EQ(window->framesShown() - before, 10);

    // The window opens over the world and the box: shown at once, in the picture.
    shop->rectTransform()->anchoredPosition = {0, 0};
    engine.RunFrame();
    EXPECT_EQ(window->framesShown() - before, 11);
    EXPECT_EQ(window->lastUiDrawn(), 2);
    ASSERT_TRUE(window->SaveScreenshot(shot.string(), error)) << error;
    EXPECT_EQ(PixelOf(shot, 640, 360), 0x33CC4Du) << std::hex << PixelOf(shot, 640, 360);

    // Under an opaque fader nothing else is drawn; the picture is the fader's.
    Panel(scene, canvas, "Fader", {0, 0}, {0, 0}, {0, 0, 0, 1}, true);
    engine.RunFrame();
    EXPECT_EQ(window->framesShown() - before, 12);
    EXPECT_EQ(window->lastWorldDrawn(), 0);
    EXPECT_EQ(window->lastUiDrawn(), 1);
    box->rectTransform()->anchoredPosition.x += 7;
    engine.RunFrame();
    EXPECT_EQ(window->framesShown() - before, 12) << "what moves under the fader is not seen";
    ASSERT_TRUE(window->SaveScreenshot(shot.string(), error)) << error;
    EXPECT_EQ(PixelOf(shot, 640, 360), 0u);
    EXPECT_EQ(PixelOf(shot, 30, 30), 0u);

    // The scene's textures go with it: the crate's is still held under the fader, not after.
    EXPECT_EQ(window->sprites().textureCount(), 1);
    engine.scenes().CreateScene("next");
    ASSERT_TRUE(engine.scenes().UnloadSceneNow("frames"));
    engine.RunFrame();
    EXPECT_EQ(window->sprites().textureCount(), 0);
    EXPECT_EQ(window->sprites().textureBytes(), 0);
    engine.SetRenderBackend(nullptr);
}

class WindowFrames : public hwtest::GameTest {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    }
};

TEST_F(WindowFrames, ShownOnlyWhenThePictureChanges) {
    // This test binary again, for the one test above, with a display of its own.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    auto run =
        hwtest::RunCommand("HILLWRECK_WINDOW_FRAMES=" + hwtest::TestDir().string() +
                           " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s '-screen 0 1280x720x24' " +
                           self.string() + " --gtest_filter=WindowFramesInWindow.*");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
}

}  // namespace
