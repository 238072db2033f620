#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/ShownPicture.h"

namespace {

using Drawn = hw::ShownPicture::Drawn;

// The window's picture keeping drawn by SDL's software renderer into a picture in memory, so
// what each frame leaves on every pixel is compared with the same list drawn whole.
class ShownPictures : public ::testing::Test {
protected:
    static constexpr int kW = 320, kH = 180;
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        picture_ = std::make_unique<hw::ShownPicture>(renderer_);
    }
    void TearDown() override {
        picture_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    std::vector<std::uint32_t> Pixels() const {
        const auto* p = static_cast<const std::uint32_t*>(surface_->pixels);
        return {p, p + kW * kH};
    }
    // A frame: a grey background, a blue panel, a half-transparent red box at `box` over it, and
    // a window of three colours when `window` is set.
    void Frame(hw::DrawList& list, SDL_FRect box, bool window = false, const SDL_Rect* clip = nullptr) {
        list.Reset();
        list.Clear({40, 40, 40, 255});
        list.FillRect({20, 20, 200, 120}, {30, 60, 200, 255});
        if (window) {
            list.FillRect({150, 30, 120, 100}, {230, 230, 230, 255});
            const SDL_Vertex tri[3] = {{{160, 120}, {0, 160, 60, 200}, {0, 0}},
                                       {{260, 120}, {0, 160, 60, 200}, {0, 0}},
                                       {{210, 40}, {0, 160, 60, 200}, {0, 0}}};
            list.Geometry(nullptr, tri, 3, nullptr, 0);
        }
        if (clip) list.Clip(clip);
        list.FillRect(box, {220, 30, 30, 128});
        if (clip) list.Clip(nullptr);
    }
    // How many pixels of the picture differ from the list drawn whole on a cleared one.
    int DifferFromWhole(const hw::DrawList& list) {
        const std::vector<std::uint32_t> shown = Pixels();
        SDL_FillRect(surface_, nullptr, 0);
        list.Submit(renderer_);
        const std::vector<std::uint32_t> whole = Pixels();
        int n = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) n += shown[i] != whole[i];
        return n;
    }
    Drawn Show(SDL_FRect box, bool window = false, const SDL_Rect* clip = nullptr) {
        Frame(next_, box, window, clip);
        Frame(expected_, box, window, clip);
        return picture_->Show(next_, kW, kH, false);
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<hw::ShownPicture> picture_;
    hw::DrawList next_, expected_;
};

TEST_F(ShownPictures, OnlyWhatChangedIsDrawnAndThePictureIsTheSameAsDrawnWhole) {
    EXPECT_EQ(Show({50, 50, 30, 30}), Drawn::Whole) << "the first frame";
    EXPECT_EQ(Show({50, 50, 30, 30}), Drawn::Nothing) << "the same picture again";
    // A mark on the picture shows whether a frame drew over it.
    SDL_FillRect(surface_, nullptr, 0);
    EXPECT_EQ(Show({50, 50, 30, 30}), Drawn::Nothing);
    EXPECT_EQ(Pixels()[0], 0u) << "nothing drawn";

    // The box moves, a little at a time, as an animation does: the first change fills the
    // canvas, each one after is drawn there in its part only, and the canvas (the whole
    // picture) is copied over the window.
    for (float x : {54.0f, 58.5f, 63.25f, 90.0f}) {
        EXPECT_EQ(Show({x, 52, 30, 30}), x == 54 ? Drawn::Whole : Drawn::Part) << x;
        EXPECT_EQ(DifferFromWhole(expected_), 0) << "the box at " << x << " and nothing left where it was";
    }
    // A window opens over the panel: drawn, and the box still over it.
    EXPECT_EQ(Show({90, 52, 30, 30}, true), Drawn::Part);
    EXPECT_EQ(DifferFromWhole(expected_), 0) << "the window";
    EXPECT_EQ(Show({90, 52, 30, 30}, true), Drawn::Nothing);
    EXPECT_EQ(Show({90, 52, 30, 30}, false), Drawn::Part) << "and it closes";
    EXPECT_EQ(DifferFromWhole(expected_), 0);
}

TEST_F(ShownPictures, ABigChangeAClipOrAForgottenPictureIsDrawnWhole) {
    Show({50, 50, 30, 30});
    Show({52, 50, 30, 30});
    ASSERT_TRUE(picture_->holdsCanvas());
    EXPECT_EQ(Show({0, 0, kW, kH}), Drawn::Whole) << "most of the picture changed";
    Show({50, 50, 30, 30});
    const SDL_Rect clip{0, 0, 60, 60};
    EXPECT_EQ(Show({50, 50, 30, 30}, false, &clip), Drawn::Whole) << "a clip changed";
    EXPECT_EQ(DifferFromWhole(expected_), 0);
    Show({50, 50, 30, 30});
    picture_->Forget();
    EXPECT_EQ(Show({50, 50, 30, 30}), Drawn::Whole) << "the window lost what it showed";
    EXPECT_NE(Show({kW + 10, 50, 30, 30}), Drawn::Nothing) << "the box leaves the screen";
    EXPECT_EQ(Show({kW + 40, 50, 30, 30}), Drawn::Nothing) << "it moves where nobody sees it";
    EXPECT_EQ(DifferFromWhole(expected_), 0);
    // Two seconds of pictures that change all over let the canvas go; a small change takes it up again.
    for (int i = 0; i < hw::ShownPicture::kFramesBeforeCanvasGoes; ++i) {
        EXPECT_TRUE(picture_->holdsCanvas());
        Show({0, 0, float(kW - i % 2), kH});
    }
    EXPECT_FALSE(picture_->holdsCanvas());
    Show({50, 50, 30, 30});
    EXPECT_EQ(Show({51, 50, 30, 30}), Drawn::Whole) << "the canvas filled again";
    EXPECT_TRUE(picture_->holdsCanvas());
    EXPECT_EQ(DifferFromWhole(expected_), 0);
    // Read back after a frame that drew nothing, the picture is drawn once more.
    SDL_FillRect(surface_, nullptr, 0);
    picture_->DrawAgain();
    EXPECT_EQ(DifferFromWhole(expected_), 0);
}

}  // namespace
