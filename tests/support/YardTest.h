#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "level/LevelObjectPooler.h"
#include "level/ObjectPooler.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/util/Paths.h"
#include "support/SectionTest.h"

namespace hwtest {

// Makes a resource root in the test's scratch folder that is the game's own, with the fixture
// scenes of tests/fixtures/resources/scenes beside the game's scenes, so a fixture scene can name
// the game's prefabs and sprites.
inline void UseGameResourcesWithFixtureScenes() {
    namespace fs = std::filesystem;
    const fs::path game = fs::path(HILLWRECK_SOURCE_DIR) / "resources";
    const fs::path root = TestDir() / "resources";
    if (!fs::exists(root)) {
        fs::create_directories(root / "scenes");
        for (const auto& e : fs::directory_iterator(game))
            if (e.path().filename() != "scenes") fs::create_symlink(e.path(), root / e.path().filename());
        // The game's scenes first: a fixture of the same name does not hide one of the game's.
        for (const fs::path& scenes : {game / "scenes", fs::path(HILLWRECK_TEST_FIXTURES) / "resources" / "scenes"})
            for (const auto& e : fs::directory_iterator(scenes))
                if (!fs::exists(root / "scenes" / e.path().filename()))
                    fs::create_symlink(e.path(), root / "scenes" / e.path().filename());
    }
    hw::Paths::SetResourceDir(root);
}

// The obstacle yard (tests/fixtures/resources/scenes/obstacle_yard.json): flat ground from
// x = -60 to 460 at y = 0, the car at the start (0, 1.2) and the obstacles the file places up to
// x = 160. Beyond that, far ahead of the car, a test may place what it likes in the air.
class YardTest : public SectionTest {
protected:
    // Loads the yard as a section of the stage (which may lie outside 1 to 4), with that stage's car.
    void LoadYard(int stage = 1, Levels levels = kFactory) {
        UseGameResourcesWithFixtureScenes();
        LoadLevelScene("obstacle_yard", stage, 1, std::clamp(stage - 1, 0, 3), levels);
    }

    LevelObjectPooler& pools() { return *LevelObjectPooler::Instance.get(); }
    ObjectPooler& cratePool(int kind) { return *pools().crateOPs[size_t(kind)]; }

    // Takes a copy from a pool and puts it at a place, at rest, as a spawner does.
    hw::GameObject* Take(ObjectPooler& pool, hw::Vec2 at) {
        hw::GameObject* o = pool.GetObject();
        EXPECT_NE(o, nullptr);
        if (!o) return nullptr;
        o->transform().SetPosition({at.x, at.y, 0});
        o->transform().SetRotation(0);
        if (auto* rb = o->GetComponent<hw::Rigidbody2D>()) {
            rb->SetVelocity({});
            rb->SetAngularVelocity(0);
        }
        o->SetActive(true);
        return o;
    }
    // A kinematic box that moves at a fixed velocity: it hits at exactly that speed.
    hw::GameObject* Hammer(hw::Vec2 at, hw::Vec2 velocity, int layer = 0) {
        auto* o = level().CreateObject("Hammer");
        o->SetLayer(layer);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* rb = o->AddComponent<hw::Rigidbody2D>();
        rb->SetBodyType(hw::BodyType::Kinematic);
        auto* c = o->AddComponent<hw::BoxCollider2D>();
        c->size = {0.5f, 0.5f};
        c->Refresh();
        rb->SetVelocity(velocity);
        return o;
    }
};

}  // namespace hwtest
