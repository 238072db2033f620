#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "level/Circular.h"
#include "level/Obstacle.h"
#include "level/ObstaclePart.h"
#include "level/ObstacleSpawner.h"
#include "level/RunStats.h"
#include "platform/physics/AllocationCounter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/util/Random.h"
#include "support/YardTest.h"
#include "vehicle/CameraFollow.h"

namespace {

class Spawners : public hwtest::YardTest {
protected:
    ObstacleSpawner& Stack(const std::string& name) {
        hw::GameObject* o = hw::GameObject::Find("Level/" + name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<ObstacleSpawner>();
    }
    // Puts the car, at rest, on the ground in the middle of the stack's trigger.
    void IntoTrigger(const ObstacleSpawner& stack) {
        float x = stack.transform().position().x - 24;
        Teleport({x, 1.2f});
        Frames(2);
    }
    // The pooled copy now at a placeholder's place, of the crate or plank pools.
    hw::GameObject* CopyAt(hw::Vec3 at, bool* plank = nullptr) {
        for (int planks = 0; planks < 2; ++planks)
            for (ObjectPooler* pool : planks ? pools().woodPlankOPs : pools().crateOPs)
                for (hw::GameObject* o : pool->Copies())
                    if (o->activeInHierarchy() && (o->transform().position() - at).Length() < 0.05f) {
                        if (plank) *plank = planks == 1;
                        return o;
                    }
        return nullptr;
    }
    // The crate kinds of the copies at the placeholders (planks not counted).
    std::set<int> KindsAt(const ObstacleSpawner& stack, std::vector<hw::Vec3> places) {
        std::set<int> kinds;
        for (hw::Vec3 at : places) {
            bool plank = false;
            hw::GameObject* o = CopyAt(at, &plank);
            EXPECT_NE(o, nullptr) << "nothing at " << at.x << ", " << at.y << " for " << stack.name();
            if (o && !plank) kinds.insert(o->GetComponent<Obstacle>()->id);
        }
        return kinds;
    }
    static std::vector<hw::Vec3> Places(const ObstacleSpawner& stack) {
        std::vector<hw::Vec3> out;
        for (hw::GameObject* p : stack.obstacles) out.push_back(p->transform().position());
        return out;
    }
    // The crate kinds the placeholder pictures show.
    std::set<int> PictureKinds(const ObstacleSpawner& stack) {
        std::set<int> kinds;
        for (hw::SpriteRenderer* sr : stack.obstacleSRs)
            for (size_t k = 0; k < pools().crateSprites.size(); ++k)
                if (sr->sprite == pools().crateSprites[k]) kinds.insert(int(k));
        return kinds;
    }
};

// The car drives into the small stack's trigger: its three placeholders become three crates of
// the stage's light kinds, standing where the pictures stood, and the spawner is done.
TEST_F(Spawners, DrivingIntoTheTriggerPutsACrateAtEveryPlaceholderOnce) {
    LoadYard(1);
    ObstacleSpawner& stack = Stack("SmallStack");
    Frames(1);
    std::vector<hw::Vec3> places = Places(stack);
    EXPECT_EQ(places.size(), 3u);
    std::set<int> light{0, 1, 2};
    for (int k : PictureKinds(stack)) EXPECT_TRUE(light.count(k)) << "placeholder picture of kind " << k;
    EXPECT_EQ(CopyAt(places[0]), nullptr);

    car().GasDown();
    FramesUntil([&] { return !stack.gameObject()->activeSelf(); }, 8, "the car in the spawner's trigger");
    EXPECT_TRUE(stack.isTriggered);
    EXPECT_FALSE(stack.gameObject()->activeSelf());
    for (hw::GameObject* p : stack.obstacles) EXPECT_FALSE(p->activeSelf());
    std::set<int> kinds = KindsAt(stack, places);
    EXPECT_FALSE(kinds.empty());
    for (int k : kinds) EXPECT_TRUE(light.count(k)) << "crate of kind " << k;
    EXPECT_LT(car().transform().position().x, places[0].x - 10) << "filled well before the car is there";

    // The stack stands until the car arrives, and the car then breaks into it.
    Seconds(0.3);
    EXPECT_EQ(KindsAt(stack, places), kinds);
    FramesUntil([&] { return car().transform().position().x >= places[0].x + 6; }, 12, "the car through the stack");
    EXPECT_GT(RunStats::cratesBroken, 0);
}

// Kinds come from the stage's list; a stage outside 1 to 4 gives kind 0 everywhere; a spawner
// told not to go by the stage takes its own list. Pictures and crates are drawn alike.
TEST_F(Spawners, CrateKindsComeFromTheStagesListOrTheSpawnersOwn) {
    struct Case {
        int stage;
        std::vector<int> ownKinds;  // empty: by the stage
        std::set<int> allowed;
    } cases[] = {
        {1, {}, {0, 1, 2}},  {2, {}, {3, 4, 5}},   {3, {}, {6, 7, 8}}, {4, {}, {9, 10, 11}},
        {0, {}, {0}},        {5, {}, {0}},         {2, {7, 10}, {7, 10}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("stage " + std::to_string(k.stage) + (k.ownKinds.empty() ? "" : ", own kinds"));
        LoadYard(k.stage);
        ObstacleSpawner& stack = Stack("MediumStack");
        if (!k.ownKinds.empty()) {
            stack.generateByLevel = false;
            stack.createIdxs = k.ownKinds;
        }
        Frames(1);
        std::set<int> pictures = PictureKinds(stack);
        EXPECT_FALSE(pictures.empty());
        for (int kind : pictures) EXPECT_TRUE(k.allowed.count(kind)) << "picture of kind " << kind;
        std::vector<hw::Vec3> places = Places(stack);
        IntoTrigger(stack);
        std::set<int> kinds = KindsAt(stack, places);
        EXPECT_FALSE(kinds.empty());
        for (int kind : kinds) EXPECT_TRUE(k.allowed.count(kind)) << "crate of kind " << kind;
    }
}

// "wood" anywhere in a placeholder's name makes a plank, in lower case only.
TEST_F(Spawners, OnlyTheLowerCaseWordWoodInAPlaceholdersNameMakesAPlank) {
    LoadYard(1);
    ObstacleSpawner& stack = Stack("MediumStack");
    struct Case {
        const char* name;
        bool plank;
    } cases[] = {{"wood", true},  {"driftwood_2", true}, {"woodenTop", true},
                 {"Wood", false}, {"WOOD", false},       {"Crate5", false}};
    ASSERT_EQ(stack.obstacles.size(), std::size(cases));
    // Far apart in the air, so planks and crates do not push each other about.
    for (size_t i = 0; i < stack.obstacles.size(); ++i) {
        stack.obstacles[i]->SetName(cases[i].name);
        stack.obstacles[i]->transform().SetLocalPosition({float(i) * 6 - 15, 8, 0});
    }
    std::vector<hw::Vec3> places = Places(stack);
    IntoTrigger(stack);
    for (size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        bool plank = false;
        ASSERT_NE(CopyAt(places[i], &plank), nullptr);
        EXPECT_EQ(plank, cases[i].plank);
    }
}

// A crate pool that is used up and may not grow leaves its places empty, with a line each in
// the log, and the rest of the stack is still filled.
TEST_F(Spawners, AUsedUpPoolLeavesItsPlaceEmpty) {
    LoadYard(1);
    ObstacleSpawner& stack = Stack("SmallStack");
    stack.generateByLevel = false;
    stack.createIdxs = {4};
    ObjectPooler& pool = cratePool(4);
    pool.canGrow = false;
    for (int i = 0; i < 9; ++i) Take(pool, {300.0f + float(i) * 2, 1});
    std::vector<hw::Vec3> places = Places(stack);
    IntoTrigger(stack);
    EXPECT_NE(CopyAt(places[0]), nullptr);
    EXPECT_EQ(CopyAt(places[1]), nullptr);
    EXPECT_EQ(CopyAt(places[2]), nullptr);
    for (hw::GameObject* p : stack.obstacles) EXPECT_FALSE(p->activeSelf()) << "no picture of a crate left either";
    EXPECT_FALSE(stack.gameObject()->activeSelf());
    int lines = 0;
    for (const std::string& line : hw::Log::Captured()) lines += line.find("its pool is used up") != std::string::npos;
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(pool.Copies().size(), 10u);
}

// Driving through every stack of the yard: the pools never grow, and a frame in which nothing
// is filled, broken, rebuilt or put away allocates nothing while crates and pieces fly about.
TEST_F(Spawners, DrivingThroughTheStacksMakesNoCopiesAndSteadyFramesAllocateNothing) {
    if (!hwtest::AllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    LoadYard(1);
    auto copies = [&] {
        size_t n = 0;
        for (ObjectPooler* p : pools().crateOPs) n += p->Copies().size();
        for (ObjectPooler* p : pools().woodPlankOPs) n += p->Copies().size();
        return n;
    };
    // What changes only with an event: objects switched on or off, and the camera's zoom.
    auto eventState = [&] {
        int active = 0;
        for (int planks = 0; planks < 2; ++planks)
            for (ObjectPooler* pool : planks ? pools().woodPlankOPs : pools().crateOPs)
                for (hw::GameObject* o : pool->Copies()) {
                    active += o->activeSelf();
                    for (ObstaclePart* p : o->GetComponent<Obstacle>()->obstacleParts)
                        active += 1000 * p->gameObject()->activeSelf();
                }
        return std::array<int, 3>{active, RunStats::cratesBroken, int(run().camerafollow->isZoomedOut)};
    };
    const size_t before = copies();
    car().GasDown();
    // The first stack's first break makes what a break makes once (the pieces' bodies, the
    // routines' frames).
    FramesUntil([] { return RunStats::cratesBroken > 0; }, 10, "the first broken crate");
    Seconds(0.5);

    static constexpr std::array<const char*, 6> kWatched{"fixed", "physics", "update", "routines", "late", "endofframe"};
    hwtest::AllocationCounter counter;
    const char* current = nullptr;
    std::size_t mark = 0, frameAllocations = 0;
    engine().SetPhaseTrace([&](const char* phase) {
        std::size_t now = counter.count();
        for (const char* w : kWatched)
            if (current && std::strcmp(current, w) == 0) frameAllocations += now - mark;
        current = phase;
        mark = counter.count();
    });
    int steadyFrames = 0, steadyWithPieces = 0, allocatingFrames = 0;
    for (int frames = FramesIn(30); car().transform().position().x < 140 && frames > 0; --frames) {
        auto state = eventState();
        frameAllocations = 0;
        Frames(1);
        if (eventState() != state) continue;
        ++steadyFrames;
        steadyWithPieces += state[0] >= 1000;
        allocatingFrames += frameAllocations > 0;
    }
    engine().SetPhaseTrace(nullptr);
    EXPECT_GT(car().transform().position().x, 140);
    EXPECT_GE(RunStats::cratesBroken, 6);
    EXPECT_GT(steadyWithPieces, 60);
    EXPECT_GT(steadyFrames, 100);
    EXPECT_EQ(allocatingFrames, 0);
    EXPECT_EQ(copies(), before);
}

// The windmill's sails turn 10 degrees at every physics step, fast or slow time alike.
TEST_F(Spawners, TheWindmillsSailsTurnTenDegreesAPhysicsStep) {
    LoadYard(1);
    hw::Transform& sails = hw::GameObject::Find("Level/Windmill/Sails")->transform();
    ASSERT_NE(sails.gameObject()->GetComponent<Circular>(), nullptr);
    int steps = 0;
    Probe([&] { ++steps; });
    float from = sails.localRotation();
    Seconds(1);
    hw::Time::SetTimeScale(0.25f);
    Seconds(0.5);
    EXPECT_GT(steps, 70);
    float turned = std::fmod(sails.localRotation() - from + 720, 360.0f);
    EXPECT_NEAR(turned, std::fmod(float(steps) * 10, 360.0f), 0.01f);
}

// A plank's kind is a draw of 0 to 2, each placeholder its own, in the stack's order: pinned at
// both ends and between, each takes the plank of its pool.
TEST_F(Spawners, EachWoodPlaceholderTakesThePlankOfItsDraw) {
    LoadYard(1);
    ObstacleSpawner& stack = Stack("MediumStack");
    for (size_t i = 0; i < stack.obstacles.size(); ++i) {
        stack.obstacles[i]->SetName("wood" + std::to_string(i));
        stack.obstacles[i]->transform().SetLocalPosition({float(i) * 6 - 15, 8, 0});
    }
    Frames(1);  // the pictures drew their kinds
    const std::vector<int> draws{2, 0, 1, 0, 2, 2};
    ASSERT_EQ(stack.obstacles.size(), draws.size());
    for (int d : draws) ASSERT_TRUE(hw::Random::Stream().Pin(0, 3, d));
    std::vector<hw::Vec3> places = Places(stack);
    IntoTrigger(stack);
    EXPECT_FALSE(hw::Random::Stream().pinsLeft());
    for (size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(i);
        hw::GameObject* copy = CopyAt(places[i]);
        ASSERT_NE(copy, nullptr);
        const auto& mine = pools().woodPlankOPs[size_t(draws[i])]->Copies();
        EXPECT_NE(std::find(mine.begin(), mine.end(), copy), mine.end()) << "a plank of kind " << draws[i];
    }
}

}  // namespace
