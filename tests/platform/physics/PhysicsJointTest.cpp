/*
 * Checks wheel and hinge joints against the real Box2D joints behind them: that they are built
 * with the right bodies and anchors, follow their fields as they change, and let go when a body is
 * destroyed. The wheel tests that simulate start from one car template, which is instantiated, run
 * for a while and then measured. The hinge test builds its bodies directly and reconfigures a
 * single joint through several stages, each relying on the state the last one left. The scene
 * tests parse JSON into components, then corrupt one nested object and expect the whole read to
 * fail with an error naming the field.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/engine/SceneFile.h"
#include "platform/physics/HingeJoint2D.h"

namespace {

using hwtest::PhysicsTest;
using namespace hw;

class Joints : public PhysicsTest {
protected:
    // A car template: a box body with two wheels on wheel joints, motors on and holding.
    GameObject* CarTemplate() {
        // A template holds components but no Box2D bodies or joints; those appear in the copies
        // that Instantiate makes. Tests must therefore measure a copy.
        GameObject* car = scene().CreateTemplate("Car");
        car->SetLayer(8);
        auto* rb = car->AddComponent<Rigidbody2D>();
        rb->mass = 20;
        car->AddComponent<BoxCollider2D>()->size = {2.4f, 0.6f};
        // Back wheel first, then front, so the joint at index i on the car belongs to child i. The
        // prefab test pairs them by that index.
        for (float x : {-0.9f, 0.9f}) {
            GameObject* wheel = scene().CreateTemplate(x < 0 ? "BackWheel" : "FrontWheel", &car->transform());
            wheel->SetLayer(8);
            wheel->transform().SetLocalPosition({x, -0.5f, 0});
            auto* wrb = wheel->AddComponent<Rigidbody2D>();
            wrb->mass = 2;
            auto* circle = wheel->AddComponent<CircleCollider2D>();
            circle->radius = 0.35f;
            circle->friction = 1;
            auto* joint = car->AddComponent<WheelJoint2D>();
            joint->connectedBody = wrb;
            // The anchor repeats the wheel's local position, so both ends of the joint coincide at
            // the start and the spring is not pulled sideways. Move one and the other must follow.
            joint->anchor = {x, -0.5f};
            // Target speed 0 with a large torque limit makes the motor a brake: it resists turning
            // in either direction.
            joint->motor = {0, 10000};
            joint->suspension = {0.7f, 6, 90};
        }
        return car;
    }
};

TEST_F(Joints, HeldByItsMotorsTheCarStaysOnASlopeAndRollsOnceReleased) {
    // About 14 degrees down to the right.
    Ground({{-40, 10}, {40, -10}});
    // The slope passes through (0, 0), and the car is tilted to match it so that both wheels land
    // together. The wheels reach 0.5 + 0.35 = 0.85 below the body's centre, so starting at 1.2
    // leaves a small drop.
    GameObject* car = Instantiate(CarTemplate(), Vec3{0, 1.2f, 0}, -14.0f);
    auto* rb = car->GetComponent<Rigidbody2D>();
    std::vector<WheelJoint2D*> joints;
    car->GetComponents(joints);
    ASSERT_EQ(joints.size(), 2u);
    for (WheelJoint2D* j : joints) {
        ASSERT_NE(j->joint(), nullptr);
        EXPECT_TRUE(j->useMotor());
    }
    Run(1.5);  // lands and settles on its springs
    // Taken after landing, because the drop itself may shift the car; only later drift counts
    // against the brakes.
    float settledX = rb->position().x;
    Run(2);
    EXPECT_NEAR(rb->position().x, settledX, 0.05f);
    EXPECT_NEAR(joints[0]->jointSpeed(), 0, 1.0f);

    for (WheelJoint2D* j : joints) j->SetUseMotor(false);
    EXPECT_FALSE(joints[0]->joint()->IsMotorEnabled());
    Run(2);
    EXPECT_GT(rb->position().x, settledX + 1) << "it rolled down the slope";
    EXPECT_LT(joints[0]->jointSpeed(), -10) << "the wheels turn clockwise rolling to the right";
}

TEST_F(Joints, PrefabCopiesGetTheirOwnBodiesAndJoints) {
    GameObject* t = CarTemplate();
    GameObject* a = Instantiate(t, Vec3{-5, 3, 0}, 0);
    GameObject* b = Instantiate(t, Vec3{5, 3, 0}, 0);
    // Two copies of three bodies each. The template adds none.
    EXPECT_EQ(bodyCount(), 6);
    for (GameObject* copy : {a, b}) {
        std::vector<WheelJoint2D*> joints;
        copy->GetComponents(joints);
        ASSERT_EQ(joints.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            auto* wheel = copy->transform().GetChild(int(i))->gameObject()->GetComponent<Rigidbody2D>();
            // The reference must be remapped to the copy's own wheel; left alone, it would still
            // point at the template's wheel, which has no body.
            EXPECT_EQ(joints[i]->connectedBody, wheel);
            ASSERT_NE(joints[i]->joint(), nullptr);
            EXPECT_EQ(joints[i]->joint()->GetBodyA(), copy->GetComponent<Rigidbody2D>()->body());
            EXPECT_EQ(joints[i]->joint()->GetBodyB(), wheel->body());
            // The anchors meet where the wheel sits.
            b2Vec2 pa = joints[i]->joint()->GetAnchorA(), pb = joints[i]->joint()->GetAnchorB();
            EXPECT_NEAR(pa.x, pb.x, 1e-4f);
            EXPECT_NEAR(pa.y, pb.y, 1e-4f);
            // Box2D gives anchors in world coordinates. For the copy at (-5, 3) the back wheel's
            // anchor is (-5.9, 2.5); no time has been simulated, so the tolerance can be tiny.
            EXPECT_NEAR(pb.x, wheel->position().x, 1e-4f);
        }
    }
    std::vector<WheelJoint2D*> templateJoints;
    t->GetComponents(templateJoints);
    EXPECT_EQ(templateJoints[0]->joint(), nullptr);
    EXPECT_EQ(templateJoints[0]->connectedBody->body(), nullptr);
}

TEST_F(Joints, MotorAndSpringFollowTheirFieldsAndTheMasses) {
    GameObject* car = Instantiate(CarTemplate(), Vec3{0, 5, 0}, 0);
    std::vector<WheelJoint2D*> joints;
    car->GetComponents(joints);
    WheelJoint2D* j = joints[0];
    j->SetMotor({-360, 500});
    // Fields are in degrees per second and Box2D works in radians, so -360 becomes -2π. SetMotor
    // reaches the joint at once, with no frame in between.
    EXPECT_NEAR(j->joint()->GetMotorSpeed(), -2 * kPi, 1e-4f);
    EXPECT_FLOAT_EQ(j->joint()->GetMaxMotorTorque(), 500);
    float stiffness = j->joint()->GetStiffness();
    EXPECT_GT(stiffness, 0);
    // Plain field writes, unlike SetMotor, are checked after a frame has run. With the usual
    // reduced mass, 20 and 2 give about 1.82 and 40 and 2 about 1.90, so stiffness rises only
    // slightly and the test asks just for an increase.
    car->GetComponent<Rigidbody2D>()->mass = 40;
    j->motor.motorSpeed = 90;
    engine().RunFrame();
    EXPECT_NEAR(j->joint()->GetMotorSpeed(), kPi / 2, 1e-4f);
    EXPECT_GT(j->joint()->GetStiffness(), stiffness) << "a heavier car needs a stiffer spring for the same frequency";

    j->suspension.frequency = 0;
    engine().RunFrame();
    EXPECT_TRUE(j->joint()->IsLimitEnabled()) << "no spring: the wheel is held on its axle";
}

TEST_F(Joints, JointFieldsReadFromAScene) {
    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Car", "components": [
            {"type": "Rigidbody2D", "bodyType": 0, "mass": 50, "angularDrag": 1},
            {"type": "WheelJoint2D", "connectedBody": "Car/Wheel", "anchor": [1, -0.5], "useMotor": false,
             "motor": {"motorSpeed": 30, "maxMotorTorque": 200}, "suspension": {"frequency": 4, "angle": 80}}],
         "children": [{"name": "Wheel", "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.4}]}]}
    ]})");
    // The joint names "Car/Wheel" before that child appears in the document, so the reference has
    // to resolve to an object described later.
    SceneReadResult r = ReadSceneDocument(doc, "car.json", "car", 0);
    ASSERT_TRUE(r.scene) << r.error;
    GameObject* car = r.scene->GetRootGameObjects()[0];
    auto* j = car->GetComponent<WheelJoint2D>();
    EXPECT_FALSE(j->useMotor());
    EXPECT_FLOAT_EQ(j->motor.motorSpeed, 30);
    EXPECT_FLOAT_EQ(j->motor.maxMotorTorque, 200);
    EXPECT_FLOAT_EQ(j->suspension.frequency, 4);
    EXPECT_FLOAT_EQ(j->suspension.angle, 80);
    EXPECT_FLOAT_EQ(j->suspension.dampingRatio, 0.7f) << "a key left out keeps its default";
    EXPECT_EQ(j->connectedBody, car->transform().GetChild(0)->gameObject()->GetComponent<Rigidbody2D>());
    EXPECT_FLOAT_EQ(car->GetComponent<Rigidbody2D>()->mass, 50);

    // Replaces the whole motor object, leaving one key the reader does not know. The error must
    // name both the component's field and the offending key.
    doc["objects"][0]["components"][1]["motor"] = {{"speed", 3}};
    SceneReadResult bad = ReadSceneDocument(doc, "car.json", "car", 0);
    EXPECT_FALSE(bad.scene);
    EXPECT_NE(bad.error.find("WheelJoint2D.motor"), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("speed"), std::string::npos) << bad.error;
}

TEST_F(Joints, JointWithoutABodyOnItsObjectIsReported) {
    auto* o = Make("Loose");
    o->AddComponent<WheelJoint2D>();
    EXPECT_TRUE(Logged("WheelJoint2D on 'Loose' needs a Rigidbody2D"));
}

// A bar pinned at its left end to a post that does not move, free to swing within limits.
TEST_F(Joints, AHingeSwingsToItsLimitAndGoesQuietlyWithTheBodyItHangsFrom) {
    Rigidbody2D* post = Box("Post", {0, 5}, {0.2f, 0.2f});
    post->SetBodyType(BodyType::Kinematic);
    // The bar is 2 long and centred at x = 1, so its left end, local (-1, 0), lies exactly on the
    // post at (0, 5).
    Rigidbody2D* bar = Box("Bar", {1, 5}, {2, 0.2f});
    bar->mass = 3;
    auto* hinge = bar->gameObject()->AddComponent<HingeJoint2D>();
    ASSERT_NE(hinge->joint(), nullptr) << "made as it is switched on, with the default fields";
    // With no connected body the first joint pinned the bar to the world. Switching the hinge off
    // and on again rebuilds it from the new fields, now against the post.
    hinge->SetEnabled(false);
    hinge->connectedBody = post;
    hinge->anchor = {-1, 0};
    hinge->useLimits = true;
    hinge->limits = {-40, 30};
    hinge->SetEnabled(true);
    ASSERT_NE(hinge->joint(), nullptr);
    // The connected body is body A here, the reverse of the wheel joint, so the joint angle
    // follows the bar's own rotation and clockwise is negative.
    EXPECT_EQ(hinge->joint()->GetBodyA(), post->body());
    EXPECT_NEAR(hinge->jointAngle(), 0, 1e-3f);

    Run(2);
    EXPECT_NEAR(hinge->jointAngle(), -40, 1.5f) << "gravity swings the bar down onto its lower limit";
    EXPECT_NEAR(bar->rotation(), -40, 1.5f);
    // The bar's pinned end, taken back to world space, must still be at the post after the swing.
    Vec2 pin = bar->transform().TransformPoint({-1, 0});
    EXPECT_NEAR(pin.x, 0, 0.02f);
    EXPECT_NEAR(pin.y, 5, 0.02f);

    // Set while the joint is live, without switching it off. At -90 the bar hangs straight down
    // with its centre near (0, 4), which is why a height below 4 later proves that it fell.
    hinge->limits = {-90, 30};
    Run(2);
    EXPECT_NEAR(hinge->jointAngle(), -90, 2.0f) << "a limit changed at run time reaches the joint";

    Destroy(post->gameObject());
    Run(0.5);
    EXPECT_EQ(hinge->joint(), nullptr) << "Box2D took the joint with the post's body; the hinge forgot it";
    EXPECT_LT(bar->position().y, 4.0f) << "the bar falls free";
    // The hinge has already lost its joint, so this also covers destroying a hinge with nothing
    // left to release.
    Destroy(bar->gameObject());
    engine().RunFrame();
    EXPECT_EQ(bodyCount(), 1) << "only the world's ground body, which the first pin to the world made";
}

TEST_F(Joints, HingeFieldsReadFromAScene) {
    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Arm", "components": [
            {"type": "Rigidbody2D"},
            {"type": "HingeJoint2D", "referenceAngle": 10, "useLimits": true, "limits": {"min": -20, "max": 45}}]}
    ]})");
    SceneReadResult r = ReadSceneDocument(doc, "arm.json", "arm", 0);
    ASSERT_TRUE(r.scene) << r.error;
    auto* j = r.scene->GetRootGameObjects()[0]->GetComponent<HingeJoint2D>();
    EXPECT_FLOAT_EQ(j->referenceAngle, 10);
    EXPECT_TRUE(j->useLimits);
    EXPECT_FLOAT_EQ(j->limits.min, -20);
    EXPECT_FLOAT_EQ(j->limits.max, 45);
    // With no connectedBody key the reference stays null, the case in which a hinge pins to the
    // world.
    EXPECT_EQ(j->connectedBody, nullptr);

    doc["objects"][0]["components"][1]["limits"] = {{"lower", -3}};
    SceneReadResult bad = ReadSceneDocument(doc, "arm.json", "arm", 0);
    EXPECT_FALSE(bad.scene);
    EXPECT_NE(bad.error.find("HingeJoint2D.limits: unknown key \"lower\""), std::string::npos) << bad.error;
}

}  // namespace
