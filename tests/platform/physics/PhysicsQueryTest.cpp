/*
 * Checks ray and circle queries of Physics2D against small worlds of boxes, balls and polylines.
 * Each test places its colliders, queries at once without running a frame, and compares the
 * collider, the count or the geometry of the hit. The expected numbers therefore follow straight
 * from the positions given, and layers and masks decide what a query may see.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace {

using hwtest::PhysicsTest;
using namespace hw;

class Queries : public PhysicsTest {
protected:
    // Adds no Rigidbody2D, unlike Box in the fixture's base. The size stays at its default, which
    // the tests count on being one unit: a box at x = 5 has its left face at 4.5.
    Collider2D* StaticBox(const std::string& name, Vec2 at, int layer, bool trigger = false) {
        auto* o = Make(name);
        o->SetLayer(layer);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* box = o->AddComponent<BoxCollider2D>();
        box->isTrigger = trigger;
        box->Refresh();
        return box;
    }
};

TEST_F(Queries, RayFindsTheClosestColliderOnItsMaskWithinItsLength) {
    Collider2D* near = StaticBox("Near", {5, 0}, 9);
    Collider2D* far = StaticBox("Far", {10, 0}, 11);
    struct Case {
        const char* what;
        Vec2 direction;
        float distance;
        LayerMask mask;
        Collider2D* expected;
        float hitX;
    };
    // The faces stand at 4.5 and 9.5, so a length of 4 falls short and 4.6 just reaches. The
    // direction {2, 0} must not double the reach: the far box is still expected at distance 9.5
    // and fraction 9.5 / 20 = 0.475.
    Case cases[] = {
        {"closest of two", {1, 0}, 20, kAllLayers, near, 4.5f},
        {"the near one masked out", {2, 0}, 20, LayerMask::Of({11}), far, 9.5f},
        {"no layer in the mask", {1, 0}, 20, LayerMask::Of({17}), nullptr, 0},
        {"too short", {1, 0}, 4, kAllLayers, nullptr, 0},
        {"just long enough", {1, 0}, 4.6f, kAllLayers, near, 4.5f},
        {"other way", {-1, 0}, 20, kAllLayers, nullptr, 0},
        {"no direction", {0, 0}, 20, kAllLayers, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit2D hit = Physics2D::Raycast({0, 0}, c.direction, c.distance, c.mask);
        EXPECT_EQ(hit.collider, c.expected);
        EXPECT_EQ(bool(hit), c.expected != nullptr);
        // A miss has no point or normal to compare; its hitX of 0 only fills the row.
        if (!hit) continue;
        EXPECT_NEAR(hit.point.x, c.hitX, 0.02f);
        EXPECT_NEAR(hit.distance, c.hitX, 0.02f);
        EXPECT_NEAR(hit.fraction, c.hitX / c.distance, 0.002f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    }
}

TEST_F(Queries, TriggersAreHitOnlyWhileQueriesHitTriggers) {
    Collider2D* zone = StaticBox("Zone", {2, 0}, 0, true);
    Collider2D* wall = StaticBox("Wall", {6, 0}, 0);
    EXPECT_TRUE(Physics2D::queriesHitTriggers);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, kAllLayers).collider, zone);
    std::vector<Collider2D*> found;
    // The zone spans x from 1.5 to 2.5, so this circle lies wholly inside it: an overlap counts
    // without touching an edge.
    EXPECT_EQ(Physics2D::OverlapCircleAll({2, 0}, 0.2f, kAllLayers, found), 1);
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, kAllLayers).collider, wall);
    found.clear();
    EXPECT_EQ(Physics2D::OverlapCircleAll({2, 0}, 0.2f, kAllLayers, found), 0);
}

TEST_F(Queries, GroundRayOfAWheelIgnoresTheCarItStartsIn) {
    Ground({{-20, 0}, {20, 0}}, 20);
    Rigidbody2D* wheel = Ball("Wheel", {0, 0.45f}, 0.5f, 8);
    // The mask has bits 9, 11, 20 and 22 set: the ground's layer 20 is in it, the wheel's layer 8
    // is not. The ray starts at the wheel's centre, 0.45 above the ground.
    RaycastHit2D hit = Physics2D::Raycast(wheel->position(), {0, -1}, 1.0f, LayerMask{0x500A00});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->layer(), 20);
    EXPECT_NEAR(hit.distance, 0.45f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // From y = 1.45 the ray ends at 0.45, above the ground. It passes into the wheel on the way,
    // so a hit here would mean the mask was ignored.
    EXPECT_FALSE(Physics2D::Raycast(wheel->position() + Vec2{0, 1}, {0, -1}, 1.0f, LayerMask{0x500A00}));
}

// Ground vertices lie on whole numbers, and so do the places a section is probed at: a ray
// straight through a vertex meets the ground there, from above one-sided ground, from either
// side of a two-sided one, and one-sided ground lets a ray from below through.
TEST_F(Queries, ARayThroughAVertexOfTheGroundMeetsIt) {
    for (bool oneSided : {false, true}) {
        SCOPED_TRACE(oneSided ? "one-sided" : "two-sided");
        GameObject* ground = Ground({{510, -0.011f}, {513, -0.842f}, {515, -1.289f}, {516, -1.446f}, {517, -1.556f}});
        auto* edge = ground->GetComponent<EdgeCollider2D>();
        // Ground has already refreshed the collider, so the changed flag needs another Refresh.
        edge->oneSided = oneSided;
        edge->Refresh();
        for (float x : {513.0f, 515.0f, 516.0f}) {
            RaycastHit2D down = Physics2D::Raycast({x, 50}, {0, -1}, 200, kAllLayers);
            ASSERT_TRUE(down) << "x = " << x;
            // The steepest piece drops 0.831 over 3, which gives a normal y of about 0.96.
            EXPECT_GT(down.normal.y, 0.9f);
            EXPECT_EQ(bool(Physics2D::Raycast({x, -50}, {0, 1}, 200, kAllLayers)), !oneSided) << "from below, x = " << x;
        }
        // Two-sided ground left in place would stop the rays from below in the one-sided pass.
        DestroyImmediate(ground);
    }
}

TEST_F(Queries, OverlapCircleAppendsEachColliderOnTheMaskOnce) {
    Collider2D* crate = StaticBox("Crate", {1, 0}, 11);
    Collider2D* zombie = StaticBox("Zombie", {-1.2f, 1}, 17);
    StaticBox("FarCrate", {5, 0}, 11);
    StaticBox("Wall", {0, -1}, 9);
    // All four segments of the road reach into the circle of radius 2, yet the collider may be
    // listed only once.
    GameObject* road = Ground({{-3, 0.2f}, {-1, 0.2f}, {0, 0.3f}, {1, 0.2f}, {3, 0.2f}}, 11);
    Rigidbody2D* car = Ball("Car", {0, 2}, 0.5f, 8);
    car->gravityScale = 0;

    std::vector<Collider2D*> found = {nullptr};  // what was there stays
    // Bits 8, 11 and 17 let in the car, the crate, the road and the zombie, but not the wall on 9.
    // The result counts what was appended, 4, not the vector's size of 5.
    int n = Physics2D::OverlapCircleAll({0, 0}, 2, LayerMask{0x20900}, found);
    ASSERT_EQ(n, 4);
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[0], nullptr);
    std::vector<Collider2D*> got(found.begin() + 1, found.end());
    for (Collider2D* c : {crate, zombie, static_cast<Collider2D*>(road->GetComponent<EdgeCollider2D>()),
                          static_cast<Collider2D*>(car->GetComponent<CircleCollider2D>())})
        EXPECT_EQ(std::count(got.begin(), got.end(), c), 1) << c->gameObject()->name();

    found.clear();
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 2, LayerMask::Of({9}), found), 1);
    found.clear();
    // The zombie's nearest corner is (-0.7, 0.5), about 0.86 away.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.5f, LayerMask::Of({17}), found), 0) << "near but not touching";
}

}  // namespace
