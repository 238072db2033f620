/*
 * Checks the shapes DrawPhysicsShapes paints by reading pixels back from a picture in memory
 * instead of a window. The fixture ties an SDL software renderer to a surface and adds a camera to
 * the physics scene. The test runs a frame so the physics world is current, draws once, then
 * samples colours at world points.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/physics/PhysicsTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/window/DebugDraw.h"

namespace {

using hwtest::PhysicsTest;
using namespace hw;

class DebugDraw : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, engine().screenWidth(), engine().screenHeight(), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        // Black is the empty colour: At drops the alpha byte and takes 0 to mean that nothing was
        // drawn.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        camera_ = Make("Camera")->AddComponent<Camera>();
        camera_->orthographicSize = 5;
    }
    void TearDown() override {
        // gtest runs TearDown even after a failed ASSERT in SetUp, so either pointer may still be
        // null. The renderer goes first because it draws into the surface.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        PhysicsTest::TearDown();
    }
    // The colour at a world point, looking in a small square around it for a drawn line.
    Uint32 At(Vec2 world) {
        Vec2 s = camera_->WorldToScreen(world);
        // Flushes drawing commands SDL may still have queued, so the pixels read below are
        // current.
        SDL_RenderPresent(renderer_);
        auto* px = static_cast<Uint32*>(surface_->pixels);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                int x = int(s.x) + dx, y = int(s.y) + dy;
                if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) continue;
                Uint32 c = px[y * (surface_->pitch / 4) + x] & 0xFFFFFFu;
                if (c) return c;
            }
        return 0;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(DebugDraw, GroundBodiesAndTriggersGetTheirOwnColoursAndHiddenObjectsAreLeftOut) {
    Ground({{-8, -2}, {8, -2}});
    Rigidbody2D* box = Box("Box", {-3, 0});
    auto* zone = Make("Zone");
    zone->transform().SetPosition({3, 0, 0});
    auto* trigger = zone->AddComponent<BoxCollider2D>();
    trigger->isTrigger = true;
    Rigidbody2D* off = Box("Off", {0, 3});
    off->gameObject()->SetActive(false);
    engine().RunFrame();  // the trigger flag set after the collider was made reaches Box2D in the step

    DrawPhysicsShapes(engine(), *camera_, renderer_);
    // Body and sensor are sampled on the left edge of a one-unit box: -3 - 0.5 = -3.5 and 3 - 0.5
    // = 2.5.
    Uint32 ground = At({0, -2}), body = At({-3.5f, 0}), sensor = At({2.5f, 0}), disabled = At({-0.5f, 3});
    EXPECT_NE(ground, 0u);
    EXPECT_NE(body, 0u);
    EXPECT_NE(sensor, 0u);
    EXPECT_EQ(disabled, 0u) << "an inactive object's body is not drawn";
    EXPECT_NE(ground, body);
    EXPECT_NE(body, sensor);
    EXPECT_NE(ground, sensor);
    EXPECT_EQ(At({-1, 1.5f}), 0u) << "nothing is drawn where there is nothing";
    (void)box;
}

}  // namespace
