/*
 * Draws the UI with SDL's software renderer into a 1280 x 720 picture in memory and checks the
 * result by reading its pixels back. Each test builds controls through the base fixture, calls
 * Render, then samples points with At or Pixel, or counts lit pixels with Ink. At takes canvas
 * units and Pixel takes screen pixels; here one canvas unit is two thirds of a pixel. Render
 * clears to black first, so a picture holds nothing of the one before, and black means that
 * nothing visible was drawn. Input reaches the controls through the engine's frames, which Render
 * does not run.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstring>

#include "platform/physics/AllocationCounter.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiLine.h"
#include "platform/window/NullRenderBackend.h"
#include "platform/window/SpriteDraw.h"
#include "platform/window/UiDraw.h"
#include "support/UiTest.h"

namespace {

using hw::Vec2;

// The UI drawn by the window's own code into a picture in memory (SDL's software renderer),
// so what lands on which pixel is checked without a display.
class UiDrawing : public hwtest::UiTest {
protected:
    // The order follows what needs what: the renderer draws into the surface, the sprites use the
    // renderer, and the UI drawing uses both the renderer and the sprites. TearDown undoes it
    // backwards.
    void SetUp() override {
        UiTest::SetUp();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        sprites_ = std::make_unique<hw::SpriteDraw>(renderer_);
        draw_ = std::make_unique<hw::UiDraw>(renderer_, *sprites_);
    }
    void TearDown() override {
        // Destroyed before the sprites it was given by reference, and both before the renderer
        // they were built on. The surface goes after the renderer, which still draws into it.
        draw_.reset();
        sprites_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        UiTest::TearDown();
    }
    // Returns the count that Draw reports, which tests compare with the number of graphics they
    // expect to be drawn.
    int Render() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        int n = draw_->Draw(engine());
        // SDL may hold drawing commands back in a batch; presenting flushes them, so the surface
        // holds the finished picture when the test reads it.
        SDL_RenderPresent(renderer_);
        return n;
    }
    // The colour at a canvas point, 0xRRGGBB.
    Uint32 At(Vec2 canvasPoint) {
        Vec2 s = canvas().CanvasToScreen(canvasPoint);
        return Pixel(int(s.x), int(s.y));
    }
    Uint32 Pixel(int x, int y) const {
        // The pitch is in bytes and may include padding, so it is divided by the 4 bytes of a
        // pixel to step between rows. The mask drops alpha, leaving 0xRRGGBB. Nothing checks the
        // range: x and y must lie on the surface.
        return static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x] & 0xFFFFFFu;
    }
    // Lit pixels inside and outside a graphic's box on the screen.
    std::pair<int, int> Ink(const hw::Graphic* g, int margin = 0) {
        hw::UiClip box = ScreenBox(g);
        int in = 0, out = 0;
        for (int y = 0; y < surface_->h; ++y)
            for (int x = 0; x < surface_->w; ++x) {
                // Black counts as unlit, so a graphic drawn in black adds nothing to either count,
                // while other visible graphics are counted as well as g.
                if (!Pixel(x, y)) continue;
                // The far edges are exclusive, so with no margin two boxes that touch share no
                // pixel. The margin widens the box on all four sides, in screen pixels.
                bool inside = x >= box.x0 - float(margin) && x < box.x1 + float(margin) &&
                              y >= box.y0 - float(margin) && y < box.y1 + float(margin);
                ++(inside ? in : out);
            }
        return {in, out};
    }
    hw::Label* MakeLabel(const std::string& text, Vec2 at, Vec2 size, float fontSize,
                         hw::GameObject* parent = nullptr) {
        // Anchors and pivot are all at the centre, so the position is the offset of the label's
        // middle from its parent's middle.
        auto* rt = Rect("Label", parent, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, at, size);
        auto* l = rt->gameObject()->AddComponent<hw::Label>();
        l->text = text;
        l->fontSize = fontSize;
        return l;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<hw::SpriteDraw> sprites_;
    std::unique_ptr<hw::UiDraw> draw_;
};

TEST_F(UiDrawing, ImagesFillsAndAlphaLandOnTheirPixels) {
    Vec2 m = Middle();
    auto* plain = Box("Plain", {-400, 0}, {200, 100});
    plain->color = {1, 0, 0, 1};
    auto* bar = Box("Bar", {0, 0}, {400, 60});
    bar->color = {0, 1, 0, 1};
    bar->imageType = hw::ImageType::Filled;
    bar->fillAmount = 0.5f;
    auto* faded = Box("Faded", {400, 0}, {200, 200});
    faded->gameObject()->AddComponent<hw::CanvasGroup>()->alpha = 0.5f;
    // Its top edge is at -1550 + 300 = -1250 from the middle, far below the canvas's lower edge at
    // -540.
    auto* hidden = Box("Hidden", {0, -1550}, {800, 600});
    (void)hidden;
    EXPECT_EQ(Render(), 3) << "the window waiting below the screen is not drawn";
    EXPECT_EQ(At(m + Vec2{-400, 0}), 0xFF0000u);
    // The box spans -500 to -300 around the middle, so this point is 20 units outside its left
    // edge.
    EXPECT_EQ(At(m + Vec2{-520, 0}), 0u);
    // The bar spans -200 to 200 and half of it is filled from the left, up to 0. One sample is
    // taken well inside each half.
    EXPECT_EQ(At(m + Vec2{-150, 0}), 0x00FF00u) << "the filled half";
    EXPECT_EQ(At(m + Vec2{150, 0}), 0u) << "the empty half";
    Uint32 grey = At(m + Vec2{400, 0});
    // Half of 255 over black is 127.5, so the tolerance leaves room for rounding in the blend.
    EXPECT_NEAR(int(grey & 0xFF), 128, 2);

    bar->fillAmount = 1;
    Render();
    EXPECT_EQ(At(m + Vec2{150, 0}), 0x00FF00u);
}

// A picture as large as the window: the software renderer takes it in pieces (whole, it
// crashes SDL 2.26's triangle filler), and every piece lands where the whole would.
TEST_F(UiDrawing, AWindowSizedPictureDrawsWholeInTheSoftwareRenderer) {
    // Anchors at opposite corners with a size of zero stretch the picture over the whole canvas.
    auto* rt = Rect("Back", nullptr, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    auto* back = rt->gameObject()->AddComponent<hw::Image>();
    std::string error;
    back->sprite = hw::LoadSprite("sprites/menu/fader.svg", 100, error);
    ASSERT_TRUE(back->sprite) << error;
    back->color = {1, 0, 0, 1};
    // The pieces count as one graphic in the returned number.
    EXPECT_EQ(Render(), 1);
    for (Vec2 at : {Vec2{2, 2}, Vec2{640, 360}, Vec2{1277, 717}, Vec2{300, 700}})
        EXPECT_EQ(Pixel(int(at.x), int(at.y)), 0xFF0000u) << at.x << ", " << at.y;
}

TEST_F(UiDrawing, ALineDrawsItsBandThroughItsPointsAndNowhereElse) {
    auto* rt = Rect("Road", nullptr, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    auto* line = rt->gameObject()->AddComponent<hw::UiLine>();
    line->color = {0, 0, 1, 1};
    line->width = 40;
    line->textureScale = 1.0f / 60;
    line->SetPositionCount(3);
    Vec2 m = Middle();
    // The path runs 500 units in from the left to the middle, then turns and goes 300 units up.
    line->SetPosition(0, m + Vec2{-500, 0});
    line->SetPosition(1, m);
    line->SetPosition(2, m + Vec2{0, 300});
    EXPECT_EQ(Render(), 1);
    EXPECT_EQ(At(m + Vec2{-250, 0}), 0x0000FFu);
    // A width of 40 reaches 20 to either side of the path, so 15 is inside the band and the 30
    // sampled next is outside.
    EXPECT_EQ(At(m + Vec2{-250, 15}), 0x0000FFu) << "the band is 40 wide";
    EXPECT_EQ(At(m + Vec2{-250, 30}), 0u);
    EXPECT_EQ(At(m + Vec2{15, 15}), 0x0000FFu) << "the joint's outer corner is filled";
    EXPECT_EQ(At(m + Vec2{0, 250}), 0x0000FFu);
    // This is 100 units before the first point, and the next sample is 50 past the last one; both
    // are farther than the band's half width of 20.
    EXPECT_EQ(At(m + Vec2{-600, 0}), 0u) << "nothing past its ends";
    EXPECT_EQ(At(m + Vec2{0, 350}), 0u);
}

TEST_F(UiDrawing, LabelsDrawTheirLettersInsideTheirBoxAsFarAsTheTypewriterHasGone) {
    auto* latin = MakeLabel("HILLWRECK", {0, 200}, {700, 120}, 80);
    latin->alignment = hw::TextAlign::Center;
    auto* chinese = MakeLabel("死者复活了，整片大地到处都是僵尸。", {0, -100}, {900, 200}, 60);
    chinese->color = {1, 0.8f, 0, 1};
    Render();
    auto [latinIn, latinOut] = Ink(latin, 2);
    EXPECT_GT(latinIn, 2000) << "letters were drawn";
    auto [chineseIn, chineseOut] = Ink(chinese, 2);
    EXPECT_GT(chineseIn, 2000);
    // The boxes do not overlap: one spans 140 to 260 above the middle, the other 0 to 200 below
    // it. What lies outside the Latin box must therefore be exactly the ink inside the Chinese
    // one, and a stray pixel elsewhere would make the difference positive.
    EXPECT_EQ(latinOut - chineseIn, 0) << "nothing was drawn outside the two boxes";
    // The texts have 8 and 17 different characters, 25 together, so neither alone would pass 20.
    EXPECT_GT(draw_->glyphCount(), 20);

    latin->maxVisibleCharacters = 3;  // "HIL"
    // With the other label off, ink outside the Latin box has no other source and must be zero.
    chinese->SetEnabled(false);
    Render();
    auto [typedIn, typedOut] = Ink(latin, 2);
    EXPECT_GT(typedIn, 200);
    EXPECT_LT(typedIn, latinIn / 2);
    EXPECT_EQ(typedOut, 0);
    // Zero hides the whole text; it does not mean "no limit".
    latin->maxVisibleCharacters = 0;
    Render();
    EXPECT_EQ(Ink(latin, 2).first, 0);
}

TEST_F(UiDrawing, AMaskClipsTheTextThatRunsPastIt) {
    auto* mask = Rect("Ticker", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 100});
    mask->gameObject()->AddComponent<hw::RectMask>();
    auto* runner = MakeLabel("TAGESBONUS TAGESBONUS TAGESBONUS", {0, 0}, {1400, 100}, 60, mask->gameObject());
    runner->wrap = false;
    // Ink measures a graphic, so an image on the mask's own object lends it the mask's box. Its
    // alpha of zero keeps it from lighting pixels itself.
    auto* frame = mask->gameObject()->AddComponent<hw::Image>();
    frame->color = {0, 0, 0, 0};
    Render();
    auto [in, out] = Ink(frame);
    EXPECT_GT(in, 1000);
    // No margin is allowed here, so the clip has to hold to the pixel.
    EXPECT_EQ(out, 0);
}

TEST_F(UiDrawing, AButtonTintsItsImageByItsState) {
    hwtest::Counts c;
    auto* b = MakeButton("Button", {0, 0}, {300, 100}, c);
    b->graphic()->color = {1, 1, 1, 1};
    b->disabledColor = {0.5f, 0.5f, 0.5f, 1};
    b->pressedColor = {1, 0, 0, 1};
    Render();
    EXPECT_EQ(At(Middle()), 0xFFFFFFu);
    // No engine frame runs between this change and Render, so the drawing has to pick up the
    // button's state by itself.
    b->interactable = false;
    Render();
    EXPECT_EQ(At(Middle()), 0x808080u);
    b->interactable = true;
    Pointer(Middle(), true);
    // A press is input, so a frame must process it before the button counts as pressed.
    engine().RunFrame();
    Render();
    EXPECT_EQ(At(Middle()), 0xFF0000u);
}

// The keyboard's focus is a ring around the control, drawn over the rest of its canvas (a
// neighbour that overlaps it), and not at all while something on top covers the control.
TEST_F(UiDrawing, TheFocusRingRunsAroundTheFocusedControlWhileItCanBeReached) {
    hwtest::Counts c;
    auto* b = MakeButton("Button", {0, 0}, {300, 100}, c);
    b->graphic()->color = {0, 0, 1, 1};
    auto* neighbour = Box("Neighbour", {400, 0}, {480, 300});
    neighbour->color = {0, 1, 0, 1};
    // 1280 x 720: the button spans x 540 to 740 and y 327 to 393; the ring lies a few pixels out.
    const hw::Vec2 right{743, 360}, left{537, 360}, top{640, 323};
    auto ringAt = [&](hw::Vec2 p) { return Pixel(int(p.x), int(p.y)) == 0xFFDB1Fu; };
    Render();
    EXPECT_FALSE(ringAt(left) || ringAt(right) || ringAt(top));
    b->Select();
    Render();
    EXPECT_TRUE(ringAt(left));
    EXPECT_TRUE(ringAt(top));
    EXPECT_TRUE(ringAt(right)) << "over the neighbour drawn after the button";
    EXPECT_EQ(Pixel(760, 360), 0x00FF00u) << "the neighbour beyond the ring";

    auto* cover = Make("Cover");
    cover->AddComponent<hw::Canvas>()->sortingOrder = 10;
    Rect("Picture", cover, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<hw::Image>()->color =
        {0, 0, 0, 1};
    Render();
    // The opaque cover would hide a ring painted beneath it, so the pixels alone cannot tell; the
    // flag shows that the ring is really off.
    EXPECT_FALSE(ui().focusRing().shown);
    EXPECT_FALSE(ringAt(left) || ringAt(right) || ringAt(top));
}

// Once every letter is in the atlas, drawing labels that did not change, images and held
// buttons allocates nothing: in the window's drawing, nor in the headless frame.
TEST_F(UiDrawing, SteadyFramesAllocateNothing) {
    if (!hwtest::AllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    std::string error;
    hw::SpriteRef coin = hw::LoadSprite("sprites/crates/crate_0.svg", 100, error);
    // Gives the label's sprite tag, index 0, a picture to show.
    canvas().sprites = {coin};
    hwtest::Counts c;
    auto* gas = MakeButton("Gas", {700, -300}, {200, 200}, c);
    gas->BindKey(hw::Key::Right);
    auto* pedal = MakeButton("Brake", {-700, -300}, {200, 200}, c);
    gas->graphic()->GetComponent<hw::Image>()->sprite = coin;
    auto* gauge = Box("Gauge", {0, 300}, {200, 200});
    gauge->imageType = hw::ImageType::Filled;
    gauge->fillMethod = hw::FillMethod::Radial360;
    auto* bullets = MakeLabel("<color=#ffcc00>12</color> <sprite=0>", {0, 0}, {400, 100}, 60);
    MakeLabel("死者复活了，整片大地到处都是僵尸。", {0, -150}, {900, 100}, 40)->shrinkToFit = true;
    auto* caption = MakeLabel("GESPERRT", {0, 0}, {180, 60}, 60, pedal->gameObject());
    caption->shrinkToFit = true;
    Key(hw::Key::Right, true);  // the gas held by its key, the brake by a finger
    Pointer(Middle() + Vec2{-700, -300}, true, 3);
    engine().RunFrame();
    ASSERT_TRUE(gas->isPressed() && pedal->isPressed());
    // Warm-up: these frames bring the letters into the atlas before the glyph count is noted and
    // the counting starts.
    for (int i = 0; i < 3; ++i) {
        Render();
        engine().RunFrame();
    }

    const int glyphs = draw_->glyphCount();
    std::size_t drawing = 0, frames = 0;
    static constexpr std::array<const char*, 2> kWatched{"input", "render"};
    const char* phase = nullptr;
    std::size_t mark = 0;
    hwtest::AllocationCounter counter;
    // The callback gets a phase's name as that phase begins, so the allocations since the mark
    // belong to the phase before it. They are added if that phase is a watched one, and then the
    // mark moves on. At the first call there is no earlier phase and nothing is added.
    engine().SetPhaseTrace([&](const char* p) {
        for (const char* w : kWatched)
            if (phase && std::strcmp(phase, w) == 0) frames += counter.count() - mark;
        phase = p;
        mark = counter.count();
    });
    for (int i = 0; i < 30; ++i) {
        gauge->fillAmount = float(i) / 30;  // a gauge moving every frame is steady too
        bullets->maxVisibleCharacters = i % 5;
        // Taken right around Render, so changing the gauge and the label above is not counted as
        // drawing.
        std::size_t before = counter.count();
        Render();
        drawing += counter.count() - before;
        engine().RunFrame();
    }
    // The callback refers to locals of this test, so it is removed before they go out of scope.
    engine().SetPhaseTrace(nullptr);
    EXPECT_EQ(drawing, 0u) << "the window's drawing of the UI";
    EXPECT_EQ(draw_->glyphCount(), glyphs) << "no letter rasterised again";
    EXPECT_EQ(frames, 0u) << "input and the headless renderer's layout";
    EXPECT_TRUE(gas->isPressed() && pedal->isPressed());
    auto* null = dynamic_cast<hw::NullRenderBackend*>(engine().renderBackend());
    ASSERT_NE(null, nullptr);
    // The two buttons' images, the gauge and the three labels make six.
    EXPECT_EQ(null->lastUiDrawCount(), 6) << "the headless renderer asks the same layout";
}

}  // namespace
