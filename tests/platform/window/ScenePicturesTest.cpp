#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/SceneFile.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/ScenePictures.h"
#include "platform/window/ScreenCover.h"
#include "platform/window/SpriteDraw.h"
#include "platform/window/UiDraw.h"
#include "support/EngineTest.h"

namespace {

// The window's sprite drawing into a picture in memory, with the store that background loads
// put their pictures in.
class Pictures : public hwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        store_ = std::make_shared<hw::PreparedPictures>();
        sprites_ = std::make_unique<hw::SpriteDraw>(renderer_, store_);
        ui_ = std::make_unique<hw::UiDraw>(renderer_, *sprites_);
    }
    void TearDown() override {
        ui_.reset();
        sprites_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        EngineTest::TearDown();
    }
    bool Has(const std::vector<hw::PictureKey>& keys, const std::string& file, int w, int h) {
        return std::find(keys.begin(), keys.end(), hw::PictureKey{file, w, h}) != keys.end();
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<hw::PreparedPictures> store_;
    std::unique_ptr<hw::SpriteDraw> sprites_;
    std::unique_ptr<hw::UiDraw> ui_;
};

const char* kScene = R"({
  "prefabs": {"wheel": {"components": [{"type": "SpriteRenderer", "sprite": "sprites/cars/wheel_0.svg"}]},
              "plank": {"scale": 4, "components": [{"type": "SpriteRenderer", "sprite": "sprites/crates/plank_1.svg"}]}},
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"prefab": "plank", "name": "Plank", "scale": 2, "active": false},
    {"name": "Pool", "components": [{"type": "ObjectPooler", "pooledObject": {"prefab": "wheel"}, "pooledAmount": 0}]},
    {"name": "Zombie", "components": [{"type": "SkeletonAnimation", "skeletonData": "skeletons/zombie_small.json"},
                                      {"type": "SkeletonRenderer"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [500, 60]},
                                     {"type": "Image", "sprite": "sprites/crates/crate_0.svg"}]},
      {"name": "ShutWindow", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [400, 300]},
                                                             {"type": "Image", "sprite": "sprites/crates/crate_1.svg"}]},
      {"name": "WaitingWindow", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -1550], "sizeDelta": [400, 300]},
        {"type": "Image", "sprite": "sprites/crates/crate_2.svg"}], "children": [
        {"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
                                        {"type": "Image", "sprite": "sprites/crates/crate_3.svg"}]}]}]}
  ]})";

TEST_F(Pictures, AScenesPicturesAreThoseItsCameraAndCanvasWillAskFor) {
    auto read = hw::ReadSceneDocument(nlohmann::json::parse(kScene), "pictures.json", "pictures", 0);
    ASSERT_TRUE(read.scene) << read.error;
    auto keys = hw::PicturesOfScene(*read.scene, 1280, 720);
    // 72 pixels a unit: the plank (3 units, twice) 432 pixels wide, drawn from the 2x step; the
    // wheel of the pool's template 57.6 pixels, from its own size; the canvas at 2/3, the bar 333
    // pixels wide, from the crate's 4x step. The plank prefab itself (four times) is never drawn:
    // only its copy is.
    EXPECT_TRUE(Has(keys, "sprites/crates/plank_1.svg", 600, 48));
    EXPECT_FALSE(Has(keys, "sprites/crates/plank_1.svg", 1200, 96));
    EXPECT_TRUE(Has(keys, "sprites/cars/wheel_0.svg", 80, 80));
    EXPECT_TRUE(Has(keys, "sprites/crates/crate_0.svg", 400, 400));
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](auto& k) { return k.file.find("sprites/zombies/") == 0; }))
        << "the skeleton's attachments";
    // A window switched off or waiting below the screen makes its pictures when it is shown.
    for (const char* hidden :
         {"sprites/crates/crate_1.svg", "sprites/crates/crate_2.svg", "sprites/crates/crate_3.svg"})
        EXPECT_FALSE(std::any_of(keys.begin(), keys.end(), [&](auto& k) { return k.file == hidden; })) << hidden;
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "each picture once";

    // What the warm-up made is taken up a slice at a time, or at once when it is drawn first.
    hw::SpriteWarmup warmup(store_, 1280, 720);
    warmup.Run(*read.scene, hw::ThreadPriority::Normal);
    EXPECT_FLOAT_EQ(warmup.progress(), 0.5f) << "rasterised, none uploaded";
    EXPECT_FALSE(warmup.Finished());
    sprites_->UploadPrepared(0);
    EXPECT_FALSE(warmup.Finished());
    std::string error;
    hw::SpriteRef plank = hw::LoadSprite("sprites/crates/plank_1.svg", 100, error);
    EXPECT_NE(sprites_->TextureFor(*plank, 432), nullptr);
    EXPECT_GT(warmup.progress(), 0.5f);
    sprites_->UploadPrepared(30);
    EXPECT_TRUE(warmup.Finished());
    EXPECT_FLOAT_EQ(warmup.progress(), 1);
    EXPECT_EQ(sprites_->picturesMadeWhileDrawing(), 0);
    EXPECT_FALSE(store_->Claim({"sprites/crates/plank_1.svg", 600, 48})) << "the window holds it";

    // A second load of the same pictures finds them held and has nothing to do.
    hw::SpriteWarmup again(store_, 1280, 720);
    again.Run(*read.scene, hw::ThreadPriority::Normal);
    EXPECT_TRUE(again.Finished());
}

TEST(PictureSize, TheNextPowerOfTwoStepAtMostFourMegapixels) {
    hw::Sprite sky{"sprites/background/stage_1.svg", 2048, 1024};
    struct Case {
        float drawn;
        int width, height;
    };
    for (const Case& c : {Case{300, 512, 256}, Case{1000, 1024, 512}, Case{2048, 2048, 1024}, Case{2100, 2896, 1448},
                          Case{6000, 2896, 1448}}) {
        hw::PictureKey key = hw::PictureFor(sky, c.drawn);
        EXPECT_EQ(key.width, c.width) << c.drawn;
        EXPECT_EQ(key.height, c.height) << c.drawn;
        EXPECT_LE(key.width * key.height, 4194304) << c.drawn;
    }
}

// A section (its sprites, skeletons and particles), and the menu at 4:3 (whose canvas then scales
// to the window's width) as at 16:9: the first frame's pictures were prepared while it loaded.
// (A label's inline pictures, the menu's coin, are left to the first frame at any shape.)
TEST_F(Pictures, AScenesLoadedInTheBackgroundDrawsItsFirstFrameFromPreparedPictures) {
    auto madeWhileDrawing = [this](const char* scene, int w, int h) {
        SCOPED_TRACE(std::string(scene) + " at " + std::to_string(w) + "x" + std::to_string(h));
        auto store = std::make_shared<hw::PreparedPictures>();
        hw::SpriteDraw sprites(renderer_, store);
        hw::UiDraw ui(renderer_, sprites);
        engine().SetScreenSize(w, h);
        engine().scenes().SetWarmupSource([store, w, h] { return std::make_unique<hw::SpriteWarmup>(store, w, h); });
        auto op = engine().scenes().LoadSceneAsync(scene);
        EXPECT_TRUE(op);
        if (!op) return -1;
        engine().RunFrame();
        EXPECT_GT(op->progress(), 0.6f) << "read and rasterised";
        EXPECT_LT(op->progress(), 0.9f) << "the pictures wait for the window";
        for (int i = 0; i < 100 && !op->isDone(); ++i) {
            sprites.UploadPrepared(0.008);
            engine().RunFrame();
        }
        EXPECT_TRUE(op->isDone());
        engine().RunFrames(2);
        // Drawn as the window draws it: nothing under a picture that covers the whole window.
        const std::vector<hw::UiDrawItem>& items = engine().ui().Layout();
        bool covered = false;
        const std::size_t first = hw::FirstSeenItem(
            items, w, h, [&](const hw::Image& image, float px) { return sprites.Opaque(*image.sprite, px, nullptr); },
            covered);
        hw::DrawList list;
        hw::Camera* camera = hw::Camera::main();
        EXPECT_NE(camera, nullptr);
        if (camera && !covered) sprites.DrawWorld(engine(), *camera, list);
        ui.Draw(items, engine().ui().focusRing(), first, w, h, list);
        return sprites.picturesMadeWhileDrawing();
    };
    EXPECT_EQ(madeWhileDrawing("lvl_1_1", 1280, 720), 0);
    EXPECT_EQ(madeWhileDrawing("menu", 1024, 768), madeWhileDrawing("menu", 1280, 720));
}

TEST_F(Pictures, AScenesReadAtOnceHaveTheirPicturesMadeOnTheWindowsOwnThread) {
    // The window is told of every scene read at once, before anything in it wakes.
    int told = 0;
    engine().scenes().SetArrivalHook([&](const hw::Scene& scene) {
        ++told;
        EXPECT_FALSE(scene.isLoaded());
        EXPECT_EQ(scene.name(), "splash");
    });
    ASSERT_TRUE(engine().scenes().LoadSceneNow("splash"));
    EXPECT_EQ(told, 1);
    engine().scenes().SetArrivalHook(nullptr);

    hw::PictureWorker worker(store_);
    worker.SceneArriving(*engine().scenes().GetActiveScene(), 1280, 720);
    for (int i = 0; i < 2000 && !store_->HasReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(store_->HasReady());
    // The logo is made though it is not drawn yet (it fades in from nothing at 2 s).
    std::string error;
    hw::SpriteRef logo = hw::LoadSprite("sprites/splash/logo.svg", 100, error);
    EXPECT_FALSE(store_->Claim(hw::PictureFor(*logo, 900 * 0.8f * 720 / 1080)));
    for (int i = 0; i < 2000 && store_->HasReady(); ++i) {
        sprites_->UploadPrepared(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_NE(sprites_->TextureFor(*logo, 900 * 0.8f * 720 / 1080), nullptr);
    EXPECT_EQ(sprites_->picturesMadeWhileDrawing(), 0);
}

// A load's pictures wait for their upload a bounded few at a time, so memory holds a few of
// them, not a scene's worth; a window that closes lets the load go on.
TEST(PreparedPictureBound, PicturesWaitForTheWindowPastTheBoundAndGoOnOnceItCloses) {
    auto picture = [](int i) {
        return hw::PreparedPictures::Picture{
            {"p" + std::to_string(i), 512, 512}, std::vector<std::uint32_t>(512 * 512), nullptr};
    };
    hw::PreparedPictures store(2u << 20);  // two pictures of a megabyte each
    std::atomic<int> put{0};
    std::thread load([&] {
        for (int i = 0; i < 5; ++i) {
            store.Put(picture(i));
            ++put;
        }
    });
    auto settle = [&](int n) {
        for (int i = 0; i < 400 && put < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    };
    settle(2);
    EXPECT_EQ(put, 2) << "the third waits for room";
    ASSERT_TRUE(store.Next());
    settle(3);
    EXPECT_EQ(put, 3);
    store.Close();
    load.join();
    EXPECT_EQ(put, 5) << "nobody takes them up: the load does not wait";
    hw::PreparedPictures unbounded;
    for (int i = 0; i < 5; ++i) unbounded.Put(picture(i));
    EXPECT_TRUE(unbounded.HasReady()) << "without a bound, one thread puts and takes";
}

}  // namespace
