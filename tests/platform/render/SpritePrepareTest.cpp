#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/render/Camera.h"
#include "platform/render/SpriteDraw.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineTest.h"

namespace {

// Rasterising an SVG takes up to tens of milliseconds: the window does it when the scenes
// change, for hidden objects too, and not again when the camera zooms out a little.
class SpritePreparing : public hwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, engine().screenWidth(), engine().screenHeight(), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        camera_ = Make("Camera")->AddComponent<hw::Camera>();
        camera_->orthographicSize = 5;
        camera_->transform().SetPosition({0, 0, -10});
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        EngineTest::TearDown();
    }
    hw::GameObject* Sprite(const char* file, float x) {
        auto* o = Make(file);
        o->transform().SetPosition({x, 0, 0});
        std::string error;
        o->AddComponent<hw::SpriteRenderer>()->sprite = hw::LoadSprite(file, 100, error);
        return o;
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    hw::Camera* camera_ = nullptr;
};

TEST_F(SpritePreparing, TexturesAreMadeWithTheScenesAndSurviveASmallZoom) {
    Sprite("sprites/crates/crate_0.svg", 0);
    hw::GameObject* pooled = Sprite("sprites/crates/crate_1.svg", 1);
    pooled->SetActive(false);
    engine().RunFrame();
    hw::SpriteDraw draw(renderer_);
    draw.DrawWorld(engine(), *camera_);
    EXPECT_EQ(draw.textureCount(), 2u) << "the hidden crate's too";

    pooled->SetActive(true);
    engine().RunFrame();
    EXPECT_EQ(draw.DrawWorld(engine(), *camera_), 2);
    camera_->orthographicSize = 6;  // the follow's zoom out: a fifth
    draw.DrawWorld(engine(), *camera_);
    camera_->orthographicSize = 5;
    draw.DrawWorld(engine(), *camera_);
    EXPECT_EQ(draw.textureCount(), 2u) << "nothing rasterised while playing";

    camera_->orthographicSize = 20;  // far out: smaller textures are worth making
    draw.DrawWorld(engine(), *camera_);
    EXPECT_EQ(draw.textureCount(), 4u);
    // Another scene: its sprites are made before they are seen.
    camera_->orthographicSize = 5;
    hw::Scene* more = engine().scenes().CreateScene("more");
    hw::GameObject* plank = more->CreateObject("Plank");
    plank->SetActive(false);
    std::string error;
    plank->AddComponent<hw::SpriteRenderer>()->sprite = hw::LoadSprite("sprites/crates/plank_0.svg", 100, error);
    draw.DrawWorld(engine(), *camera_);
    EXPECT_EQ(draw.textureCount(), 5u);
}

}  // namespace
