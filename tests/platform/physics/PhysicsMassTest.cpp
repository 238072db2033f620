/*
 * Checks that mass, inertia, centre of mass, forces, gravity and drag settings of a body give the
 * motion that mechanics predicts. Most tests create bodies free of gravity and angular drag, apply
 * a known push, and step the world by 0.02 seconds to compare velocities with hand-worked values.
 * Fields written directly need to be applied before they count, which is why some tests call a
 * setter or ApplyMassData after changing them.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace {

using hwtest::PhysicsTest;
using namespace hw;

class Mass : public PhysicsTest {
protected:
    Rigidbody2D* Floating(const std::string& name, Vec2 at, Vec2 size = {1, 1}) {
        Rigidbody2D* rb = Box(name, at, size);
        // With gravity and angular drag off, the pushes made by a test are what changes the body's
        // motion.
        rb->gravityScale = 0;
        rb->angularDrag = 0;
        rb->SetBodyType(BodyType::Dynamic);  // applies the fields now
        return rb;
    }
};

TEST_F(Mass, ExplicitMassScalesTheInertiaOfTheColliders) {
    Rigidbody2D* light = Floating("Light", {0, 0}, {2, 1});
    Rigidbody2D* heavy = Floating("Heavy", {5, 0}, {2, 1});
    EXPECT_FLOAT_EQ(light->GetMass(), 1) << "the class default, whatever the density";
    float unitInertia = light->inertia();
    // A box has inertia m * (w * w + h * h) / 12, here 1 * (4 + 1) / 12 = 0.417.
    EXPECT_NEAR(unitInertia, (4 + 1) / 12.0f, 1e-4f) << "a 2 x 1 box of mass 1";
    heavy->SetMass(4);
    EXPECT_FLOAT_EQ(heavy->GetMass(), 4);
    EXPECT_FLOAT_EQ(heavy->body()->GetMass(), 4);
    EXPECT_NEAR(heavy->inertia(), 4 * unitInertia, 1e-4f);

    light->AddTorque(10);
    heavy->AddTorque(10);
    world().Step(0.02f);
    // Equal torques on four times the inertia give a quarter of the spin.
    EXPECT_NEAR(light->angularVelocity(), 4 * heavy->angularVelocity(), 1e-2f);
    EXPECT_GT(heavy->angularVelocity(), 0) << "positive torque turns counter-clockwise";

    // A collider added later changes the distribution, not the mass.
    auto* part = Make("Part", &heavy->transform());
    part->transform().SetLocalPosition({2, 0, 0});
    part->AddComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(heavy->GetMass(), 4);
    EXPECT_FLOAT_EQ(heavy->body()->GetMass(), 4);
    // The circle sits 2 to the right of the body at x = 5 and draws the centre of mass towards
    // itself, while the total mass stays 4.
    EXPECT_GT(heavy->worldCenterOfMass().x, 5.1f);
    // The single step has barely turned the body, so the local and world offsets along x agree
    // within the tolerance.
    EXPECT_NEAR(heavy->localCenterOfMass().x, heavy->worldCenterOfMass().x - heavy->position().x, 1e-5f);
    EXPECT_GT(heavy->inertia(), 4 * unitInertia);
}

TEST_F(Mass, CustomCentreOfMassIsUsed) {
    Rigidbody2D* rb = Floating("Body", {1, 1}, {2, 1});
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1, 1e-5f);
    rb->useCustomCenterOfMass = true;
    rb->centerOfMass = {0.5f, -0.25f};
    // The two fields were written directly and are handed to the body by this call. The body is at
    // (1, 1) and not rotated, so the centre moves to (1 + 0.5, 1 - 0.25).
    rb->ApplyMassData();
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.5f, 1e-5f);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 0.75f, 1e-5f);
    EXPECT_EQ(rb->localCenterOfMass(), (Vec2{0.5f, -0.25f}));
    EXPECT_FLOAT_EQ(rb->GetMass(), 1);
}

TEST_F(Mass, ForceActsForOneStepImpulseAtOnce) {
    Rigidbody2D* pushed = Floating("Pushed", {0, 0});
    Rigidbody2D* kicked = Floating("Kicked", {5, 0});
    pushed->SetMass(2);
    kicked->SetMass(2);

    pushed->AddForce({10, 0});
    EXPECT_FLOAT_EQ(pushed->velocity().x, 0) << "a force waits for the step";
    kicked->AddForce({10, 0}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(kicked->velocity().x, 5) << "impulse / mass";

    world().Step(0.02f);
    // Force / mass * time: 10 / 2 * 0.02 = 0.1. A second step must leave it at 0.1, not raise it
    // to 0.2.
    EXPECT_NEAR(pushed->velocity().x, 10 / 2.0f * 0.02f, 1e-5f);
    world().Step(0.02f);
    EXPECT_NEAR(pushed->velocity().x, 0.1f, 1e-5f) << "the force is spent after one step";
    EXPECT_NEAR(kicked->velocity().x, 5, 1e-5f);

    // Off-centre pushes turn the body as well.
    Rigidbody2D* spun = Floating("Spun", {10, 0});
    // An upward push half a unit to the right of the centre turns the body counter-clockwise with
    // 0.5 * 1 = 0.5. The opposite torque of 5 below outweighs that.
    spun->AddForceAtPosition({0, 1}, {10.5f, 0}, ForceMode::Impulse);
    EXPECT_GT(spun->angularVelocity(), 0);
    spun->AddTorque(-5, ForceMode::Impulse);
    EXPECT_LT(spun->angularVelocity(), 0);
}

TEST_F(Mass, GravityAndDragFollowTheFields) {
    Rigidbody2D* rb = Box("Body", {0, 0});
    rb->linearDrag = 0;
    Run(1);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.5f);
    // Created after the first run, so it too has fallen for just one second when it is measured.
    Rigidbody2D* floaty = Box("Floaty", {5, 0});
    floaty->gravityScale = 0.5f;
    floaty->linearDrag = 0;
    Run(1);
    EXPECT_NEAR(floaty->velocity().y, -9.81f * 0.5f, 0.3f);
}

}  // namespace
