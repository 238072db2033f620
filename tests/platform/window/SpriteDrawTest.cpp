/*
 * Draws sprites, ground and particles through SpriteDraw into a picture in memory and compares its
 * pixels, and also checks sprite bounds and how long textures are held. The pixel tests set up
 * objects, run an engine frame, call DrawWorld and read the result with At. The texture test
 * leaves the scene's objects out and asks SpriteDraw for textures directly, between BeginFrame and
 * EndFrame.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <string>

#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/window/SpriteDraw.h"
#include "support/EngineTest.h"

namespace {

class Drawing : public hwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, engine().screenWidth(), engine().screenHeight(), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        camera_ = Make("Camera")->AddComponent<hw::Camera>();
        camera_->orthographicSize = 5;
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        EngineTest::TearDown();
    }
    // Reads the single pixel under a world point, without its alpha, so black comes back as 0. The
    // index is not clamped: callers pass points inside the camera's view.
    Uint32 At(hw::Vec2 world) {
        hw::Vec2 s = camera_->WorldToScreen(world);
        auto* px = static_cast<Uint32*>(surface_->pixels);
        return px[int(s.y) * (surface_->pitch / 4) + int(s.x)] & 0xFFFFFFu;
    }
    hw::SpriteRenderer* Sprite(const char* file, hw::Vec2 at) {
        auto* o = Make(file);
        o->transform().SetPosition({at, 0});
        auto* sr = o->AddComponent<hw::SpriteRenderer>();
        std::string error;
        sr->sprite = hw::LoadSprite(file, 100, error);
        EXPECT_TRUE(sr->sprite) << error;
        return sr;
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    hw::Camera* camera_ = nullptr;
};

TEST_F(Drawing, SpriteBoundsFollowSizeScaleRotationAndPivot) {
    auto* sr = Sprite("sprites/crates/plank_1.svg", {2, 1});  // 300 x 24 pixels
    hw::Bounds b;
    ASSERT_TRUE(sr->WorldBounds(b));
    // At 100 pixels a unit, 300 x 24 pixels make 3 x 0.24 units.
    EXPECT_NEAR(b.size.x, 3.0f, 1e-4);
    EXPECT_NEAR(b.size.y, 0.24f, 1e-4);
    sr->transform().SetLocalScale({2, 1, 1});
    // Scaling comes before turning: the width doubles to 6, and the quarter turn then makes it the
    // height. The centre stays put, as the picture turns about its middle.
    sr->transform().SetLocalRotation(90);
    ASSERT_TRUE(sr->WorldBounds(b));
    EXPECT_NEAR(b.size.x, 0.24f, 1e-3);
    EXPECT_NEAR(b.size.y, 6.0f, 1e-3);
    EXPECT_NEAR(b.center.x, 2, 1e-4);
    sr->sprite = nullptr;
    EXPECT_FALSE(sr->WorldBounds(b)) << "nothing is drawn without a picture";
    std::string error;
    EXPECT_FALSE(hw::LoadSprite("sprites/no-such.svg", 100, error));
    EXPECT_NE(error.find("no-such.svg"), std::string::npos);
}

TEST_F(Drawing, VisibleSpritesAndGroundAreDrawnBackToFront) {
    auto* ground = Make("Ground");
    auto* edge = ground->AddComponent<hw::EdgeCollider2D>();
    edge->points = {{-10, -3}, {10, -3}};
    auto* earth = ground->AddComponent<hw::GroundRenderer>();
    earth->fillColor = {0, 0, 1, 1};
    earth->topColor = {0, 1, 0, 1};
    earth->depth = 5;
    ground->SetActive(false);  // the ground line is read when the renderer wakes
    ground->SetActive(true);
    auto* front = Sprite("sprites/crates/crate_0.svg", {0, 0});
    front->sortingOrder = 2;
    // The crates are one unit wide, so the front one covers x -0.5 to 0.5 and this one 0.1 to 1.1.
    // Where they overlap, from 0.1 to 0.5, the higher sortingOrder wins.
    auto* back = Sprite("sprites/crates/crate_6.svg", {0.6f, 0});
    back->sortingOrder = 1;
    Sprite("sprites/crates/crate_1.svg", {40, 0});  // far out of view
    engine().RunFrame();
    EXPECT_TRUE(front->isVisible());

    hw::SpriteDraw draw(renderer_);
    EXPECT_EQ(draw.DrawWorld(engine(), *camera_), 3) << "two crates in view and the ground";
    // The ground line lies at y -3 and the view ends at -5: 1.5 below the line is the fill, 0.1
    // below is still the top band.
    EXPECT_EQ(At({0, -4.5f}), 0x0000FFu) << "earth below the ground line";
    EXPECT_EQ(At({0, -3.1f}), 0x00FF00u) << "grass along its top";
    EXPECT_EQ(At({0, 3}), 0u) << "sky above it is left alone";
    Uint32 frontColour = At({0, 0.1f});
    EXPECT_NE(frontColour, 0u);
    EXPECT_EQ(At({0.9f, 0.1f}), At({1.0f, 0.15f})) << "the back crate shows where the front one is not";
    front->sortingOrder = 0;  // now behind
    SDL_RenderClear(renderer_);
    // No engine frame runs in between, so DrawWorld has to pick up the new order by itself. The
    // point sampled next, (0.2, 0.1), lies in the overlap.
    draw.DrawWorld(engine(), *camera_);
    EXPECT_NE(At({0.2f, 0.1f}), frontColour) << "the other crate covers it";
}

// A particle with a soft round picture is drawn round (the corners of its square stay clear),
// soft (brighter at its middle than half way out) and fades over its life.
TEST_F(Drawing, SoftParticlesAreDrawnRoundAndFadeOut) {
    auto* o = Make("Smoke");
    o->SetActive(false);
    auto* ps = o->AddComponent<hw::ParticleSystem>();
    ps->emission = {0, 1};
    // Without speed the particle stays at the origin, and size 3 makes its square reach 1.5 units
    // each way. So 0.75 is half way out, while (1.35, 1.35) is inside the square but about 1.9
    // from the middle, outside the circle.
    ps->startSpeed = 0;
    ps->startSize = 3;
    ps->startLifetime = 10;
    ps->color = {1, 1, 1, 1};
    std::string error;
    ps->sprite = hw::LoadSprite("sprites/effects/puff.svg", 100, error);
    ASSERT_TRUE(ps->sprite) << error;
    o->SetActive(true);
    ps->Play();
    engine().RunFrame();
    ASSERT_EQ(ps->particleCount(), 1);
    hw::SpriteDraw draw(renderer_);
    auto drawn = [&] {
        SDL_RenderClear(renderer_);
        draw.DrawWorld(engine(), *camera_);
        return std::array<int, 3>{int(At({0, 0}) & 0xFF), int(At({0.75f, 0}) & 0xFF), int(At({1.35f, 1.35f}) & 0xFF)};
    };
    auto [middle, halfWay, corner] = drawn();
    EXPECT_GT(middle, 150);
    EXPECT_LT(halfWay, middle - 20) << "soft: thinner away from the middle";
    EXPECT_GT(halfWay, 20);
    EXPECT_EQ(corner, 0) << "round: the square's corner stays clear";
    hwtest::RunGameSeconds(engine(), 7.5f);
    EXPECT_LT(drawn()[0], middle / 2) << "fading with age";
}

// The window's textures: each held for the scenes that drew it, gone with the last of them,
// and past the cap, those drawn longest ago go first.
TEST_F(Drawing, TexturesGoWithTheirScenesAndPastTheCapTheOldestDrawnGoFirst) {
    hw::SpriteDraw draw(renderer_);
    hw::Scene* menu = engine().scenes().CreateScene("menu");
    hw::Scene* loading = engine().scenes().CreateScene("loading");
    std::string error;
    auto sprite = [&](const char* file) {
        hw::SpriteRef s = hw::LoadSprite(file, 100, error);
        EXPECT_TRUE(s) << error;
        return s;
    };
    const hw::SpriteRef wall = sprite("sprites/crates/crate_0.svg"), card = sprite("sprites/crates/crate_1.svg"),
                        logo = sprite("sprites/crates/crate_6.svg");
    // 100 pixels wide: each from its own 100 x 100 picture, 40 000 bytes.
    auto frame = [&](std::initializer_list<std::pair<const hw::Sprite*, hw::Scene*>> drawn) {
        // Plays one window frame: a texture asked for between BeginFrame and EndFrame counts as
        // drawn in it and is held for the scene named.
        draw.BeginFrame();
        for (auto [s, owner] : drawn) EXPECT_NE(draw.TextureFor(*s, 100, owner), nullptr);
        draw.EndFrame();
    };
    // Asking does not count as drawing: the wall is looked up this way just before it is dropped
    // for its age.
    auto holds = [&](const hw::SpriteRef& s) { return draw.Holds(s->file, 100); };

    frame({{wall.get(), menu}, {card.get(), menu}, {card.get(), loading}, {logo.get(), loading}});
    EXPECT_EQ(draw.textureCount(), 3);
    EXPECT_EQ(draw.textureBytes(), 3 * 40000);
    // The menu goes: its wall with it, the card the loading screen shares stays.
    draw.SceneLeaving(*menu);
    frame({{logo.get(), loading}});
    EXPECT_FALSE(holds(wall));
    EXPECT_TRUE(holds(card));
    EXPECT_EQ(draw.textureBytes(), 2 * 40000);
    // A scene that goes while the next draws the same picture in that frame hands it over.
    hw::Scene* section = engine().scenes().CreateScene("section");
    draw.SceneLeaving(*loading);
    // The checks come after a whole frame, in which the section can claim the logo. Nothing claims
    // the card, whose other owner left earlier.
    frame({{logo.get(), section}});
    EXPECT_TRUE(holds(logo));
    EXPECT_FALSE(holds(card));
    const std::uint64_t freed = draw.texturesFreed();
    draw.SceneLeaving(*section);
    frame({});
    EXPECT_EQ(draw.textureCount(), 0);
    EXPECT_EQ(draw.textureBytes(), 0);
    EXPECT_GT(draw.texturesFreed(), freed) << "a list that named it is not drawn again";

    // Past the cap: of those two seconds (60 frames) have not drawn, the one drawn longest ago
    // goes first.
    draw.SetTextureCap(2 * 40000);
    // Numbering these frames from 1, the wall is drawn in 1, the card in 2 and the logo in 3 to
    // 60. After frame 60 the wall has gone 59 frames undrawn and stays, though 120 000 bytes
    // exceed the cap of 80 000. Frame 61 makes it 60: the wall goes, and the remaining 80 000
    // bytes fit.
    frame({{wall.get(), menu}});
    frame({{card.get(), menu}});
    for (int i = 0; i < 58; ++i) frame({{logo.get(), menu}});
    EXPECT_TRUE(holds(wall)) << "hidden for less than two seconds";
    frame({{logo.get(), menu}});
    EXPECT_FALSE(holds(wall)) << "drawn longest ago";
    EXPECT_TRUE(holds(card) && holds(logo));
    // With no room at all, recent drawing is what keeps a texture: both survive 70 frames in use,
    // then the logo goes after 60 frames undrawn.
    draw.SetTextureCap(0);
    for (int i = 0; i < 70; ++i) frame({{logo.get(), menu}, {card.get(), menu}});
    EXPECT_TRUE(holds(card) && holds(logo)) << "drawn all the while";
    for (int i = 0; i < 60; ++i) frame({{card.get(), menu}});
    EXPECT_FALSE(holds(logo));
    EXPECT_TRUE(holds(card));
    // Made again when it is drawn again.
    frame({{logo.get(), menu}});
    EXPECT_TRUE(holds(logo));
}

}  // namespace
