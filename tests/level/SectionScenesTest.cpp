/*
 * Loads the twelve sections, three for each of four stages, as real scenes and checks what a run
 * relies on. One test reads the loaded objects: the log, the distance from start to finish, the
 * car and the ground. The other draws a frame into memory and compares pixels across the top edge
 * of the background. Both choose the car before loading, and both count stages and sections from 1
 * in scene names but from 0 in GameData.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "level/Layers.h"
#include "level/LevelController.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/window/SpriteDraw.h"
#include "state/GameData.h"
#include "support/EngineTest.h"
#include "vehicle/CameraFollow.h"
#include "vehicle/CarController.h"

namespace {

class SectionScenes : public hwtest::EngineTest {};

TEST_F(SectionScenes, EveryStageAndSectionLoadsWithItsLengthFromStartToFinish) {
    for (int stage = 1; stage <= 4; ++stage)
        for (int section = 1; section <= 3; ++section) {
            std::string name = "lvl_" + std::to_string(stage) + "_" + std::to_string(section);
            SCOPED_TRACE(name);
            // Emptied for each scene, so the count of exactly two lines below covers this load
            // alone: one extra warning makes it three and fails.
            hw::Log::ClearCaptured();
            GameData::actualCarIndex = stage - 1;
            ASSERT_TRUE(engine().scenes().LoadSceneNow(name)) << engine().scenes().lastError();
            EXPECT_TRUE(hw::Log::Captured().size() == 2 && Logged("loaded") && Logged("section length: "))
                << "the scene loads without complaint, and the HUD names the section's length";
            LevelController* run = LevelController::Instance.get();
            ASSERT_NE(run, nullptr);
            float start = run->startPosition->transform().position().x;
            float finish = run->finishPosition->transform().position().x;
            EXPECT_EQ(finish - start, GameData::GetSectionDistance(stage - 1, section - 1));
            ASSERT_NE(run->carController, nullptr);
            EXPECT_EQ(run->carController->carID, stage - 1) << "each stage's own car";
            EXPECT_EQ(run->carController->transform().position().x, start);
            // Ground lies under the start and under the finish for the wheels' rays.
            for (float x : {start, finish}) {
                // The ray starts at height 50 and reaches down to -150; the mask lets only ground
                // colliders count, so the car standing at the start can't be the hit.
                auto hit = hw::PhysicsWorld::Of(*engine().scenes().GetActiveScene())
                               .Raycast({x, 50}, {0, -1}, 200, hw::LayerMask::Of({Layers::kGround}));
                EXPECT_TRUE(hit) << "no ground at x = " << x;
            }
        }
}

// After a jump the camera rises above the background tiles: the sky it clears to must go on in
// the colour of the top of its stage's tiles, and each stage has its own sky.
TEST_F(SectionScenes, EachStagesSkyGoesOnAboveItsBackgroundInTheSameColour) {
    // Four bytes a pixel, which lets the test read the drawn pixels straight from memory as
    // Uint32, with no window.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, engine().screenWidth(), engine().screenHeight(), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::set<Uint32> skies;
    for (int stage = 1; stage <= 4; ++stage)
        for (int section = 1; section <= 3; ++section) {
            std::string name = "lvl_" + std::to_string(stage) + "_" + std::to_string(section);
            SCOPED_TRACE(name);
            GameData::actualCarIndex = stage - 1;
            ASSERT_TRUE(engine().scenes().LoadSceneNow(name)) << engine().scenes().lastError();
            engine().RunFrame();
            hw::Camera* camera = hw::Camera::main();
            ASSERT_NE(camera, nullptr);
            // Switched off before the camera is placed, so that following the car can't move it
            // away in the next frame.
            LevelController::Instance->camerafollow->SetEnabled(false);
            auto* tile = hw::GameObject::Find("Background/Tile1")->GetComponent<hw::SpriteRenderer>();
            hw::Bounds b;
            ASSERT_TRUE(tile->WorldBounds(b));
            // Centred on the tile's top edge, so the points half a unit above and below it are
            // both in view.
            camera->transform().SetPosition({b.center.x, b.Max().y, -10});
            engine().RunFrame();  // the tile's visibility follows the camera
            ASSERT_TRUE(tile->WorldBounds(b));

            hw::Color bg = camera->backgroundColor;
            SDL_SetRenderDrawColor(renderer, Uint8(bg.r * 255), Uint8(bg.g * 255), Uint8(bg.b * 255), 255);
            SDL_RenderClear(renderer);
            hw::SpriteDraw draw(renderer);
            draw.DrawWorld(engine(), *camera);
            auto at = [&](float y) {
                hw::Vec2 p = camera->WorldToScreen({b.center.x, y});
                // The pitch is in bytes, so a row of 5120 bytes is 1280 pixels; the mask drops
                // alpha and leaves only the colour to compare.
                return static_cast<Uint32*>(surface->pixels)[int(p.y) * (surface->pitch / 4) + int(p.x)] & 0xFFFFFFu;
            };
            Uint32 above = at(b.Max().y + 0.5f), below = at(b.Max().y - 0.5f);
            EXPECT_EQ(above, below) << std::hex << "camera sky " << above << ", top of the tile " << below;
            // One entry a stage: two stages with the same sky would leave three in the set.
            if (section == 1) skies.insert(above);
        }
    EXPECT_EQ(skies.size(), 4u) << "every stage has a sky of its own";
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
