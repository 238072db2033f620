#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/util/Paths.h"
#include "support/GameTest.h"

namespace hwtest {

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
