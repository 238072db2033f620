/*
 * Builds a scene with stacked crates, a bouncing ball and a jointed car, lets it settle, then
 * requires that 200 rounds of stepping, callbacks and queries make no call to the global operator
 * new.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "PhysicsTestSupport.h"

namespace {

using hwtest::PhysicsTest;
using namespace hw;

// Counts contacts that began, as proof that the callback path ran in the measured part.
struct Bumps : Component {
    int n = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++n; }
};

TEST_F(PhysicsTest, SteadyStepsAndQueriesAllocateNothing) {
    if (!hwtest::AllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    Ground({{-30, 0}, {-10, 0}, {0, 0.5f}, {10, 0}, {30, 0}});
    for (int i = 0; i < 8; ++i) Box("Crate" + std::to_string(i), {-8.0f + float(i % 2) * 0.2f, 0.5f + float(i)});
    Rigidbody2D* ball = Ball("Ball", {5, 4});
    ball->GetComponent<CircleCollider2D>()->bounciness = 0.9f;
    auto* bumps = ball->gameObject()->AddComponent<Bumps>();

    auto* car = Make("Car");
    car->transform().SetPosition({-20, 1.2f, 0});
    car->AddComponent<Rigidbody2D>()->mass = 20;
    car->AddComponent<BoxCollider2D>()->size = {2.4f, 0.6f};
    for (float x : {-0.9f, 0.9f}) {
        auto* wheel = Make("Wheel", &car->transform());
        wheel->transform().SetLocalPosition({x, -0.5f, 0});
        auto* wrb = wheel->AddComponent<Rigidbody2D>();
        wheel->AddComponent<CircleCollider2D>()->radius = 0.35f;
        auto* joint = car->AddComponent<WheelJoint2D>();
        joint->connectedBody = wrb;
        joint->anchor = {x, -0.5f};
        joint->SetUseMotor(false);
    }
    // Two seconds of running first let buffers grow to their working size, so that growth is not
    // counted.
    Run(2);

    std::vector<Collider2D*> found;
    // The query appends to this vector. Room for 64 is taken before counting, and clear() keeps
    // it, so adding up to 64 results never allocates.
    found.reserve(64);
    int bumpsBefore = bumps->n;
    // Counting starts with this object, so it must come after all the setup above.
    hwtest::AllocationCounter counter;
    for (int i = 0; i < 200; ++i) {
        car->GetComponent<Rigidbody2D>()->AddForce({400, 0});
        world().Step(0.02f);
        world().DeliverCallbacks();
        Physics2D::Raycast(car->transform().position().xy(), {0, -1}, 2, LayerMask{0x500A00});
        found.clear();
        Physics2D::OverlapCircleAll({-8, 2}, 3, kAllLayers, found);
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_GT(bumps->n, bumpsBefore) << "the ball kept bouncing, so contacts began while counting";
    // Were the result empty, the overlap query would have had nothing to store and the zero would
    // prove little.
    EXPECT_FALSE(found.empty());
}

}  // namespace
