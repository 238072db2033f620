/*
 * Base fixture for tests that need a live engine: SetUp puts process-wide state back before it
 * builds the engine and one scene, and TearDown destroys the engine before it closes the store.
 * Tests reach both through the accessors, build objects with Make and search the captured log with
 * Logged.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/ClassState.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/host/Analytics.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "TempDir.h"

namespace hwtest {

// A headless engine with an empty active scene, a fresh data directory and class-wide state
// back at its process-start values.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Closed before the data directory changes, so a store left open by an earlier test is not
        // carried into this one.
        hw::PrefsStore::Close();
        hw::Analytics::SetSink(nullptr);
        hw::Paths::SetDataDir(dataDir_.path());
        hw::ClassState::ResetAll();
        hw::Log::Capture(true);
        hw::Log::ClearCaptured();
        engine_ = std::make_unique<hw::Engine>();
        scene_ = engine_->scenes().CreateScene("test");
    }
    void TearDown() override {
        engine_.reset();
        hw::PrefsStore::Close();
        hw::Log::Capture(false);
    }

    hw::Engine& engine() { return *engine_; }
    hw::Scene& scene() { return *scene_; }
    hw::GameObject* Make(const std::string& name, hw::Transform* parent = nullptr) {
        return scene_->CreateObject(name, parent);
    }
    bool Logged(const std::string& needle) const {
        for (auto& l : hw::Log::Captured())
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }

    TempDir dataDir_;
    std::unique_ptr<hw::Engine> engine_;
    // Borrowed from the engine's scenes, so it must not be used once engine_ is reset.
    hw::Scene* scene_ = nullptr;
};

}  // namespace hwtest
