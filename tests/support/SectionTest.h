#pragma once
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "level/LevelController.h"
#include "level_ui/LevelUIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/host/Analytics.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "state/GameData.h"
#include "support/EngineTest.h"
#include "vehicle/CarController.h"

namespace hwtest {

// Calls a function at every physics step. Made after the level has loaded, it runs after the
// car's own step and before the physics world steps.
class StepProbe : public hw::Component {
public:
    std::function<void()> onStep;
    void FixedUpdate() override {
        if (onStep) onStep();
    }
};

// A level section loaded the way the play button leaves things: stage, section, car and its
// upgrade levels set first, analytics going to memory.
class SectionTest : public EngineTest {
protected:
    using Levels = std::array<int, 8>;
    static constexpr Levels kFactory{0, 0, 0, 0, 0, 0, 0, 0};
    static constexpr Levels kEverything{8, 3, 3, 10, 8, 3, 6, 6};

    void SetUp() override {
        EngineTest::SetUp();
        sink_ = std::make_shared<hw::MemoryAnalyticsSink>();
        hw::Analytics::SetSink(sink_);
    }
    void TearDown() override {
        EngineTest::TearDown();
        hw::Analytics::SetSink(nullptr);
    }

    // Loads lvl_<stage>_<section> with the given car (stage - 1 when negative) and levels.
    void LoadSection(int stage, int section, int carIndex = -1, Levels levels = kFactory) {
        LoadLevelScene("lvl_" + std::to_string(stage) + "_" + std::to_string(section), stage, section, carIndex,
                       levels);
    }
    // Loads a level scene by name with the stage, section, car and levels set as for a section.
    void LoadLevelScene(const std::string& name, int stage, int section, int carIndex = -1,
                        Levels levels = kFactory) {
        if (carIndex < 0) carIndex = stage - 1;
        GameData::SetActualLevelId(stage);
        GameData::SetActualSectionId(section);
        GameData::SetActualCarIndex(carIndex);
        GameData::SetUpgradeLevels(carIndex < 4 ? carIndex : 3, levels);
        ASSERT_TRUE(engine().scenes().LoadSceneNow(name)) << engine().scenes().lastError();
        ASSERT_NE(LevelController::Instance.get(), nullptr);
        ASSERT_NE(LevelController::Instance->carController, nullptr);
    }

    hw::Scene& level() { return *engine().scenes().GetActiveScene(); }
    LevelController& run() { return *LevelController::Instance.get(); }
    CarController& car() { return *run().carController; }
    hw::Rigidbody2D& body() { return *car().carBody; }
    LevelUIController& ui() { return *run().levelUIController; }
    std::vector<hw::AnalyticsEvent>& events() { return sink_->events; }

    int CountEvents(const std::string& name) const {
        int n = 0;
        for (auto& e : sink_->events) n += e.name == name;
        return n;
    }
    const hw::AnalyticsEvent* FindEvent(const std::string& name) const {
        for (auto& e : sink_->events)
            if (e.name == name) return &e;
        return nullptr;
    }

    // Made before the level loads, it runs before the car's own step.
    StepProbe* EarlyProbe(std::function<void()> onStep) {
        auto* o = engine().scenes().dontDestroyScene()->CreateObject("EarlyProbe");
        auto* p = o->AddComponent<StepProbe>();
        p->onStep = std::move(onStep);
        return p;
    }
    StepProbe* Probe(std::function<void()> onStep) {
        auto* o = level().CreateObject("Probe");
        auto* p = o->AddComponent<StepProbe>();
        p->onStep = std::move(onStep);
        return p;
    }

    // Puts the car (body and wheels) at a place with a rotation, standing still.
    void Teleport(hw::Vec2 at, float degrees = 0) {
        hw::Transform& t = car().transform();
        t.SetRotation(degrees);
        t.SetPosition({at.x, at.y, t.position().z});
        StopBodies();
    }
    void StopBodies() {
        body().SetVelocity({});
        body().SetAngularVelocity(0);
        for (auto* w : car().wheelBodies) {
            w->SetVelocity({});
            w->SetAngularVelocity(0);
        }
    }
    // A static box on a layer (0 unless told), e.g. a wall in the car's way.
    hw::GameObject* StaticBox(const std::string& name, hw::Vec2 at, hw::Vec2 size, int layer = 0) {
        auto* o = level().CreateObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* c = o->AddComponent<hw::BoxCollider2D>();
        c->size = size;
        c->Refresh();
        return o;
    }

    // Takes the section's zombies, stacks and barrels out, for tests of the car on its own road.
    void ClearContent() {
        if (hw::GameObject* content = hw::GameObject::Find("Level/Content")) content->SetActive(false);
    }
    void Frames(int n) { engine().RunFrames(n); }
    void Seconds(double s) { hwtest::RunGameSeconds(engine(), s); }

    std::shared_ptr<hw::MemoryAnalyticsSink> sink_;
};

}  // namespace hwtest
