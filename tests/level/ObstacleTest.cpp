#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/Layers.h"
#include "level/Obstacle.h"
#include "level/ObstaclePart.h"
#include "level/RunStats.h"
#include "level_ui/LevelMusicController.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "support/YardTest.h"

namespace {

class Crates : public hwtest::YardTest {
protected:
    // A crate of a kind from its pool, put at a place at rest and left for its first frame.
    Obstacle& CrateAt(int kind, hw::Vec2 at, bool weightless = true, float rotation = 0) {
        hw::GameObject* o = Take(cratePool(kind), at);
        o->transform().SetRotation(rotation);
        if (weightless) o->GetComponent<hw::Rigidbody2D>()->gravityScale = 0;
        Frames(1);
        return *o->GetComponent<Obstacle>();
    }
    static int ActivePieces(const Obstacle& crate) {
        int n = 0;
        for (ObstaclePart* p : crate.obstacleParts) n += p->gameObject()->activeSelf();
        return n;
    }
    // Whole again: shown, dynamic, solid, every piece back in its place and switched off.
    static void ExpectRebuilt(const Obstacle& crate) {
        EXPECT_FALSE(crate.isDestroyed);
        EXPECT_EQ(crate.destroyedCratePartsCount, 0);
        EXPECT_TRUE(crate.spriteRenderer->enabled());
        EXPECT_TRUE(crate.boxColl2D->enabled());
        EXPECT_EQ(crate.rb2D->bodyType, hw::BodyType::Dynamic);
        EXPECT_EQ(crate.transform().localRotation(), 0);
        const hw::Vec3 corners[] = {{-0.25f, 0.25f, 0}, {0.25f, 0.25f, 0}, {-0.25f, -0.25f, 0}, {0.25f, -0.25f, 0}};
        for (size_t i = 0; i < crate.obstacleParts.size(); ++i) {
            const hw::Transform& t = crate.obstacleParts[i]->transform();
            EXPECT_EQ(t.localPosition(), corners[i]) << "piece " << i;
            EXPECT_EQ(t.localRotation(), 0) << "piece " << i;
            EXPECT_FALSE(crate.obstacleParts[i]->gameObject()->activeSelf()) << "piece " << i;
        }
    }
};

// The hit must be harder than the crate's brake force: a kinematic hammer meets a crate at rest
// at exactly that speed, and at a little more.
TEST_F(Crates, AHitBreaksTheCrateOnlyAboveItsBrakeForce) {
    LoadYard();
    struct Case {
        float over;
        bool breaks;
    } cases[] = {{0, false}, {0.01f, true}};
    float x = 200;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.over);
        Obstacle& crate = CrateAt(0, {x, 10});
        EXPECT_GE(crate.brakeForce, 3.0f);
        EXPECT_LE(crate.brakeForce, 7.0f);
        EXPECT_TRUE(crate.obstacleParts.size() == 4 && crate.cratePartsCount == 4);
        Hammer({x - 1.5f, 10}, {crate.brakeForce + k.over, 0});
        Seconds(0.5);
        EXPECT_EQ(crate.isDestroyed, k.breaks);
        EXPECT_EQ(ActivePieces(crate), k.breaks ? 4 : 0);
        if (!k.breaks) {
            EXPECT_GT(crate.rb2D->velocity().x, 1.0f) << "it was pushed instead";
        }
        x += 40;
    }
    EXPECT_EQ(RunStats::cratesBroken, 1);
    EXPECT_EQ(run().levelMusicController->crateBreaksPlayed, 1);
}

// The heavier kinds weigh 1 to 4 times the car's coefficient, which its Weight upgrade lowers.
TEST_F(Crates, ACratesMassIsItsKindsCoefficientTimesTheCarsWeightCoefficient) {
    for (int weight : {0, 3}) {
        SCOPED_TRACE("weight level " + std::to_string(weight));
        LoadYard(1, {0, 0, 0, 0, 0, weight, 0, 0});
        ASSERT_EQ(LevelController::obstacleWeightsCoef, weight == 0 ? 6 : 3);
        struct Case {
            int kind;
            float coefficient;
        } cases[] = {{0, 1}, {2, 1}, {3, 2}, {5, 2}, {7, 3}, {9, 4}, {11, 4}};
        float x = 200;
        for (const Case& k : cases) {
            Obstacle& crate = CrateAt(k.kind, {x += 5, 10});
            EXPECT_FLOAT_EQ(crate.rb2D->GetMass(), k.coefficient * float(LevelController::obstacleWeightsCoef))
                << "kind " << k.kind;
            EXPECT_EQ(crate.id, k.kind);
        }
    }
}

// Breaking: the crate stays as a hidden static body without a collider, and its pieces fly on
// with its velocity; a second break does nothing.
TEST_F(Crates, BreakingLaunchesThePiecesWithTheCratesVelocityOnce) {
    LoadYard();
    Obstacle& crate = CrateAt(4, {200, 10});
    const hw::Vec2 v{6, 2};
    crate.rb2D->SetVelocity(v);
    crate.Destroy();
    EXPECT_TRUE(crate.isDestroyed);
    EXPECT_FALSE(crate.spriteRenderer->enabled());
    EXPECT_FALSE(crate.boxColl2D->enabled());
    EXPECT_EQ(crate.rb2D->bodyType, hw::BodyType::Static);
    std::vector<hw::Vec2> launched;
    for (ObstaclePart* p : crate.obstacleParts) {
        ASSERT_TRUE(p->gameObject()->activeInHierarchy());
        EXPECT_EQ(p->gameObject()->layer(), hw::Physics2D::NameToLayer("Debris"));
        hw::Vec2 pv = p->rb2D->velocity();
        float factor = pv.x / v.x;
        EXPECT_GE(factor, 0.85f);
        EXPECT_LE(factor, 1.8f);
        EXPECT_NEAR(pv.y, v.y * factor, 1e-4f) << "along the crate's velocity";
        EXPECT_GE(p->rb2D->angularVelocity(), 40 - 1e-3f);
        EXPECT_LE(p->rb2D->angularVelocity(), 70 + 1e-3f);
        EXPECT_TRUE(p->destroyRoutineIsRunning);
        launched.push_back(pv);
    }
    crate.Destroy();
    for (size_t i = 0; i < launched.size(); ++i) EXPECT_EQ(crate.obstacleParts[i]->rb2D->velocity(), launched[i]);
    EXPECT_EQ(RunStats::cratesBroken, 1);
    EXPECT_EQ(run().levelMusicController->crateBreaksPlayed, 1);
}

// Pieces that lie in view go after three seconds of game time, not of real time; then the
// crate is rebuilt and is free in its pool again.
TEST_F(Crates, PiecesInViewGoAfterThreeSecondsOfGameTimeAndTheCrateGoesBackToItsPool) {
    LoadYard();
    Obstacle& crate = CrateAt(1, {8, 3}, false);
    crate.Destroy();
    hw::Time::SetTimeScale(0.5f);
    double realFrom = engine().clock().unscaledTime();
    Seconds(2.9);
    EXPECT_EQ(ActivePieces(crate), 4) << "on the ground in view";
    for (ObstaclePart* p : crate.obstacleParts) EXPECT_TRUE(p->spriteRenderer->isVisible());
    EXPECT_TRUE(crate.isDestroyed);
    EXPECT_GT(engine().clock().unscaledTime() - realFrom, 5.7) << "half speed: twice the real time";
    Seconds(0.2);
    EXPECT_EQ(ActivePieces(crate), 0);
    ExpectRebuilt(crate);
    EXPECT_FALSE(crate.gameObject()->activeSelf());
    EXPECT_EQ(cratePool(1).GetObject(), crate.gameObject());
}

// The fourth piece to leave the view rebuilds the crate at once, long before three seconds. The
// crate stood tilted in its first frame; rebuilt upright, its pieces sit upright in it too.
TEST_F(Crates, TheCrateIsRebuiltAsSoonAsItsFourthPieceLeavesTheView) {
    LoadYard();
    Obstacle& crate = CrateAt(6, {8, 3}, true, 30);
    crate.Destroy();
    for (ObstaclePart* p : crate.obstacleParts) p->rb2D->gravityScale = 0;
    Frames(2);
    for (ObstaclePart* p : crate.obstacleParts) ASSERT_TRUE(p->spriteRenderer->isVisible());
    double from = engine().clock().time();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_EQ(crate.destroyedCratePartsCount, i);
        EXPECT_TRUE(crate.isDestroyed);
        crate.obstacleParts[size_t(i)]->transform().SetPosition({300, 40, 0});
        Frames(1);
        EXPECT_FALSE(crate.obstacleParts[size_t(i)]->gameObject()->activeSelf());
    }
    EXPECT_LT(engine().clock().time() - from, 0.2);
    ExpectRebuilt(crate);
    EXPECT_FALSE(crate.gameObject()->activeSelf());
}

// Touching at rest, far below any brake force: a zombie hitter breaks the crate, a plain body does not.
TEST_F(Crates, AZombieHitterBreaksACrateItTouchesAtRest) {
    LoadYard();
    for (int layer : {0, Layers::kZombieHitter}) {
        SCOPED_TRACE("layer " + std::to_string(layer));
        float x = 200.0f + float(layer) * 10;
        Obstacle& crate = CrateAt(9, {x, 10});
        StaticBox("Toucher", {x + 0.6f, 10}, {0.5f, 0.5f}, layer);
        Frames(2);
        EXPECT_EQ(crate.isDestroyed, layer == Layers::kZombieHitter);
    }
}

// A crate that falls onto a crate remover is put away whole, however hard it lands, and the
// same goes for the copy when the pool hands it out again; it keeps its brake force and mass.
TEST_F(Crates, ACrateRemoverPutsAWholeCrateAwayEveryTimeItIsUsed) {
    LoadYard();
    StaticBox("Remover", {200, 1}, {4, 1}, Layers::kCrateRemover);
    Obstacle& crate = CrateAt(3, {200, 9}, false);
    const float brakeForce = crate.brakeForce, mass = crate.rb2D->GetMass();
    for (int use = 1; use <= 2; ++use) {
        SCOPED_TRACE("use " + std::to_string(use));
        crate.rb2D->SetAngularVelocity(120);
        Seconds(2);
        EXPECT_FALSE(crate.gameObject()->activeSelf());
        EXPECT_FALSE(crate.isDestroyed) << "it fell far faster than its brake force";
        EXPECT_EQ(crate.transform().localRotation(), 0);
        EXPECT_EQ(ActivePieces(crate), 0);
        ASSERT_EQ(cratePool(3).GetObject(), crate.gameObject()) << "free in its pool";
        Take(cratePool(3), {200, 9});
    }
    EXPECT_EQ(crate.brakeForce, brakeForce);
    EXPECT_EQ(crate.rb2D->GetMass(), mass);
    EXPECT_EQ(RunStats::cratesBroken, 0);
}

}  // namespace
