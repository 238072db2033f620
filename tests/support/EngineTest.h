#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/util/Paths.h"
#include "support/GameTest.h"

namespace hwtest {

// Frames for this much game time; a clock that stands still (or runs ten times too slow) fails
// the test with a message instead of holding the whole suite up for ever.
inline void RunGameSeconds(hw::Engine& engine, double seconds) {
    if (!engine.RunSeconds(seconds))
        ADD_FAILURE() << "waited " << seconds << " s of game time in vain: the game clock stands still or runs slow "
                      << "(time scale " << engine.clock().timeScale() << ")";
}

// A headless engine with an empty active scene, on top of the fresh start every test gets.
class EngineTest : public GameTest {
protected:
    void SetUp() override {
        engine_ = std::make_unique<hw::Engine>();
        scene_ = engine_->scenes().CreateScene("test");
    }
    void TearDown() override { engine_.reset(); }

    hw::Engine& engine() { return *engine_; }
    hw::Scene& scene() { return *scene_; }
    hw::GameObject* Make(const std::string& name, hw::Transform* parent = nullptr) {
        return scene_->CreateObject(name, parent);
    }
    // The frames of this many seconds at normal speed.
    int FramesIn(double seconds) { return int(seconds / engine_->clock().HeadlessFrameTime() + 0.5); }
    // Frames until `done`, at most the frames of `seconds` at normal speed: counted in frames, so
    // a game clock that stands still cannot hold the suite up. False, failing the test with a
    // message naming what never came, when it did not.
    bool FramesUntil(const std::function<bool()>& done, double seconds, const std::string& what) {
        for (int i = FramesIn(seconds); !done(); --i) {
            if (i <= 0) {
                ADD_FAILURE() << what << " did not come within " << seconds << " s of frames (game clock at "
                              << engine_->clock().time() << " s, time scale " << engine_->clock().timeScale() << ")";
                return false;
            }
            engine_->RunFrame();
        }
        return true;
    }

    std::unique_ptr<hw::Engine> engine_;
    hw::Scene* scene_ = nullptr;
};

// An engine that reads its scenes, prefabs and sprites from tests/fixtures/resources.
class FixtureResourcesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hw::Paths::SetResourceDir(HILLWRECK_TEST_FIXTURES "/resources");
    }
    void TearDown() override {
        EngineTest::TearDown();
        hw::Paths::SetResourceDir(HILLWRECK_SOURCE_DIR "/resources");
    }
};

}  // namespace hwtest
