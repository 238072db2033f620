#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/window/NullRenderBackend.h"
#include "support/UiTest.h"

namespace {

using hw::Vec2;

// What a frame draws under a full-screen image: the headless renderer asks the window's
// questions, so its counts are what the window draws.
class ScreenCover : public hwtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Make("Camera")->AddComponent<hw::Camera>()->orthographicSize = 5;
        auto* crate = Make("Crate")->AddComponent<hw::SpriteRenderer>();
        std::string error;
        crate->sprite = hw::LoadSprite("sprites/crates/crate_0.svg", 100, error);
        ASSERT_TRUE(crate->sprite) << error;
        Box("Panel", {0, 0}, {800, 500});
        Box("Button", {0, -100}, {300, 90});
        fader_ = Rect("Fader", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                     ->gameObject()
                     ->AddComponent<hw::Image>();
        fader_->color = {0, 0, 0, 1};
    }
    hw::NullRenderBackend& Drawn() {
        engine().RunFrame();
        auto* null = dynamic_cast<hw::NullRenderBackend*>(engine().renderBackend());
        EXPECT_NE(null, nullptr);
        return *null;
    }
    hw::SpriteRef Sprite(const char* file) {
        std::string error;
        hw::SpriteRef s = hw::LoadSprite(file, 100, error);
        EXPECT_TRUE(s) << error;
        return s;
    }
    hw::Image* fader_ = nullptr;
};

TEST_F(ScreenCover, NothingUnderAnOpaqueFullScreenImageIsDrawnAndWhatIsOverItIs) {
    hw::NullRenderBackend& drawn = Drawn();
    EXPECT_TRUE(drawn.lastCovered());
    EXPECT_EQ(drawn.lastDrawCount(), 0) << "the world under the fader";
    EXPECT_EQ(drawn.lastUiDrawCount(), 1) << "the fader alone";

    // A window that opens over the fader is drawn, with what is on it.
    auto* window = Box("Window", {0, 0}, {600, 400});
    Box("Title", {0, 150}, {400, 60}, window->gameObject());
    EXPECT_EQ(Drawn().lastUiDrawCount(), 3);
    EXPECT_EQ(drawn.lastDrawCount(), 0);
    // A full-screen window over it hides the fader and the window under it in turn.
    auto* map =
        Rect("Map", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<hw::Image>();
    Box("Checkpoint", {100, 0}, {50, 50}, map->gameObject());
    EXPECT_EQ(Drawn().lastUiDrawCount(), 2) << "the map and its checkpoint";
    map->gameObject()->SetActive(false);
    window->gameObject()->SetActive(false);

    // Whatever lets the picture under it through, or leaves some of it uncovered, hides nothing.
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    auto* faderRect = fader_->rectTransform();
    const Case cases[] = {
        {"the fader lifting", [&] { fader_->color.a = 0.99f; }},
        {"its group fading", [&] { fader_->gameObject()->AddComponent<hw::CanvasGroup>()->alpha = 0.5f; }},
        {"a pixel's margin",
         [&] {
             faderRect->sizeDelta = {-2, 0};
         }},
        {"turned", [&] { faderRect->transform().SetLocalRotation(1); }},
        {"filled halfway",
         [&] {
             fader_->imageType = hw::ImageType::Filled;
             fader_->fillAmount = 0.5f;
         }},
        {"a picture with see-through pixels", [&] { fader_->sprite = Sprite("sprites/crates/crate_0.svg"); }},
        {"cut by a mask",
         [&] {
             auto* mask = Rect("Mask", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
             mask->gameObject()->AddComponent<hw::RectMask>();
             faderRect->transform().SetParent(&mask->transform(), false);
             faderRect->sizeDelta = {100, 100};  // past the screen's edges, but not the mask's
         }},
        {"switched off", [&] { fader_->gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_TRUE(Drawn().lastCovered());
        faderRect = fader_->rectTransform();
        c.change();
        hw::NullRenderBackend& after = Drawn();
        EXPECT_FALSE(after.lastCovered());
        EXPECT_EQ(after.lastDrawCount(), 1) << "the crate";
        EXPECT_GE(after.lastUiDrawCount(), 2) << "the panel and the button";
    }

    // An opaque picture hides as a plain colour does.
    SetUp();
    fader_->sprite = Sprite("sprites/menu/fader.svg");
    EXPECT_TRUE(Drawn().lastCovered());
    EXPECT_EQ(Drawn().lastUiDrawCount(), 1);
}

}  // namespace
