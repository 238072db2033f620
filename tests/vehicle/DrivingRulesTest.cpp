#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "support/SectionTest.h"

namespace {

using hwtest::SectionTest;

class DrivingRules : public SectionTest {
protected:
    // lvl_1_1 with car 0, sat on its flat start ground, the first gas press made.
    void StartOnTheFlat(Levels levels = kFactory) {
        LoadSection(1, 1, 0, levels);
        Seconds(0.5);
        car().GasDown();
    }
    // High above the section, where nothing but what a test builds is in reach.
    static constexpr hw::Vec2 kUpInTheAir{5, 30};

    // Clears the warnings so that the next request shows again; returns the last one shown.
    int TakeWarning() {
        int shown = ui().lastWarningShown;
        ui().lastWarningShown = 0;
        ui().isFuelWarningOnScreen = ui().isTurboWarningOnScreen = ui().isSlowSpeedWarningOnScreen = false;
        return shown;
    }
};

// The car's step sees each rotation in turn: the probe before it turns the car, the probe
// after it turns the car back, so the ground and the physics stay those of the flat.
TEST_F(DrivingRules, PowerGrowsAtTheHillRateOnlyBetweenTwentyAndEightyDegrees) {
    struct Case {
        float degrees;
        bool climbing;
    };
    const std::vector<Case> cases = {
        {0, false},   {19, false},  {21, true},   {45, true},    {79, true},    {81, false},
        {90, false},  {200, false}, {340, false}, {-315, true},  {-45, false},  {395, true},
    };
    struct Step {
        float powerBefore, powerAfter, speed;
        bool grounded;
    };
    std::vector<Step> steps;
    int next = -1;
    float restore = 0;
    EarlyProbe([&] {
        if (next < 0 || next >= int(cases.size())) return;
        CarController& c = *LevelController::Instance->carController;
        restore = c.transform().rotation();
        c.transform().SetRotation(cases[size_t(next)].degrees);
        steps.push_back({c.power, 0, c.speed(), c.isGrounded});
    });
    StartOnTheFlat();
    Probe([&] {
        if (next < 0 || next >= int(cases.size())) return;
        steps.back().powerAfter = car().power;
        car().transform().SetRotation(restore);
        ++next;
    });
    Frames(3);
    next = 0;
    Frames(12);
    ASSERT_EQ(steps.size(), cases.size());

    const CarController& c = car();
    ASSERT_FLOAT_EQ(c.acceleration, 350);
    ASSERT_FLOAT_EQ(c.accelerationToHill, 200);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::to_string(cases[i].degrees) + " degrees");
        ASSERT_TRUE(steps[i].grounded);
        ASSERT_LT(steps[i].speed, c.maxSpeed);
        float rate = cases[i].climbing ? c.accelerationToHill : c.acceleration;
        EXPECT_NEAR(steps[i].powerAfter - steps[i].powerBefore, rate * 0.02f, 1e-3f);
    }
}

// In the air the engine's push fades at half the acceleration per second down to nothing;
// only the ground's braking step slows the car, so the car's own step leaves its velocity be.
TEST_F(DrivingRules, InTheAirThePowerFadesAndTheVelocityIsLeftAlone) {
    struct Step {
        float powerBefore, powerAfter, fuelBefore, fuelAfter;
        hw::Vec2 velocityBefore, velocityAfter;
        bool grounded;
    };
    std::vector<Step> steps;
    bool recording = false;
    EarlyProbe([&] {
        if (!recording) return;
        const CarController& c = *LevelController::Instance->carController;
        steps.push_back({c.power, 0, c.fuelAmount, 0, c.carBody->velocity(), {}, c.isGrounded});
    });
    StartOnTheFlat();
    Seconds(0.5);
    ASSERT_GT(car().power, 100.0f);
    // On the flat the power grows by whole fade steps; after a climb it need not, and then the
    // last fade step would overshoot below 0.
    car().power += 1.3f;
    Probe([&] {
        if (!recording) return;
        Step& s = steps.back();
        s.powerAfter = car().power;
        s.fuelAfter = car().fuelAmount;
        s.velocityAfter = body().velocity();
    });
    Teleport(kUpInTheAir);
    recording = true;
    Frames(45);
    ASSERT_EQ(car().direction, 1) << "the gas is still held";

    const float fade = car().acceleration * 0.5f * 0.02f;
    int airborne = 0, idleAtZero = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.grounded) continue;
        SCOPED_TRACE("step " + std::to_string(i));
        ++airborne;
        EXPECT_NEAR(s.powerAfter, std::max(0.0f, s.powerBefore - fade), 1e-3f);
        EXPECT_GE(s.powerAfter, 0.0f);
        idleAtZero += s.powerBefore == 0;
        EXPECT_EQ(s.velocityAfter.x, s.velocityBefore.x);
        EXPECT_EQ(s.velocityAfter.y, s.velocityBefore.y);
        EXPECT_NEAR(s.fuelBefore - s.fuelAfter, car().fuelBurnRate * 0.02f, 1e-5f) << "the gas still burns";
    }
    EXPECT_GE(airborne, 60);
    EXPECT_GE(idleAtZero, 5) << "the power ran down to nothing and stayed there";
    EXPECT_FALSE(car().isGrounded);
}

// Each wheel casts its ray straight down. The car stands on the ground only with both wheels
// on it; a wheel spinning faster than 80 degrees a second raises dust at a fiftieth of its
// spin, except on layers 11 and 20.
TEST_F(DrivingRules, GroundNeedsBothWheelsAndDustNeedsSpinOnADustyLayer) {
    struct Case {
        const char* what;
        int layer;
        std::array<bool, 2> under;  // a pillar under the back and the front wheel
        std::array<float, 2> spin;  // degrees per second
        bool grounded;
        std::array<bool, 2> dust;
    } cases[] = {
        {"both wheels on layer 9, spun either way", 9, {true, true}, {82, -82}, true, {true, true}},
        {"layer 22, one wheel below the threshold", 22, {true, true}, {79, 82}, true, {false, true}},
        {"layer 11 raises no dust", 11, {true, true}, {300, -300}, true, {false, false}},
        {"layer 20 raises no dust", 20, {true, true}, {300, -300}, true, {false, false}},
        {"only the back wheel on ground", 9, {true, false}, {300, 300}, false, {true, false}},
        {"only the front wheel on ground", 22, {false, true}, {300, 300}, false, {false, true}},
        {"no ground in reach", 9, {false, false}, {300, 300}, false, {false, false}},
        {"a layer the rays pass through", 0, {true, true}, {300, 300}, false, {false, false}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        StartOnTheFlat();
        car().GasUp();  // the wheels run free from the first press on
        Teleport(kUpInTheAir);
        CarController& c = car();
        ASSERT_EQ(c.wheelBodies.size(), 2u);
        ASSERT_EQ(c.wheelEmitters.size(), 2u);
        ASSERT_GT(c.wheelSize, 0.0f);
        for (size_t j = 0; j < 2; ++j) {
            hw::Vec2 w = c.wheelBodies[j]->position();
            // Its top three quarters of a ray below the wheel's centre: in reach, not yet touched.
            if (k.under[j])
                StaticBox("Pillar" + std::to_string(j), {w.x, w.y - 0.75f * c.wheelSize - 0.25f}, {0.3f, 0.5f},
                          k.layer);
            c.wheelBodies[j]->SetAngularVelocity(k.spin[j]);
        }
        Frames(1);
        EXPECT_EQ(c.isGrounded, k.grounded);
        for (size_t j = 0; j < 2; ++j) {
            SCOPED_TRACE(j == 0 ? "back wheel" : "front wheel");
            float spin = std::fabs(c.wheelBodies[j]->angularVelocity());
            ASSERT_NEAR(spin, std::fabs(k.spin[j]), 0.01f * std::fabs(k.spin[j])) << "spinning freely";
            EXPECT_FLOAT_EQ(c.wheelEmitters[j]->rateOverTime, k.dust[j] ? spin / 50 : 0.0f);
        }
    }
}

// An empty tank stops the gas but leaves the tilt while turbo is left; an empty turbo stops
// only the turbo. Each refused press asks the run controller for its warning.
TEST_F(DrivingRules, EmptyFuelOrTurboRefusesItsControlAndShowsItsWarning) {
    struct Case {
        const char* what;
        int turboLevel;
        bool emptyTurbo, emptyFuel;
    } cases[] = {
        {"empty tank, turbo left", 1, false, true},
        {"fuel left, no turbo", 0, true, false},
        {"empty tank and no turbo", 0, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        StartOnTheFlat({k.turboLevel, 0, 0, 0, 0, 0, 0, 0});
        CarController& c = car();
        if (k.emptyTurbo) {
            c.TurboDown();
            Frames(2);  // a turbo of level 0 has no reserve
            ASSERT_FALSE(c.isEnoughTurbo);
            ASSERT_EQ(TakeWarning(), 2);
            c.GasDown();
        }
        if (k.emptyFuel) {
            c.fuelAmount = 0.005f;  // one step of gas left
            Frames(2);
            ASSERT_FALSE(c.isEnoughFuel);
            EXPECT_EQ(c.direction, 0) << "running dry lets go of the gas";
            EXPECT_EQ(c.fuelAmount, 0.0f);
            ASSERT_EQ(TakeWarning(), 1);
        }
        ASSERT_EQ(c.isEnoughTurbo, !k.emptyTurbo);
        ASSERT_EQ(c.isEnoughFuel, !k.emptyFuel);

        c.GasUp();
        c.GasDown();
        EXPECT_EQ(c.direction, k.emptyFuel ? 0 : 1);
        EXPECT_EQ(TakeWarning(), k.emptyFuel ? 1 : 0);

        c.TurboDown();
        EXPECT_EQ(c.isTurboEnabled, !k.emptyTurbo);
        EXPECT_EQ(c.direction, k.emptyFuel || !k.emptyTurbo ? 0 : 1) << "a refused turbo leaves the gas held";
        EXPECT_EQ(TakeWarning(), k.emptyTurbo ? 2 : 0);
        c.TurboUp();

        const bool canTilt = !k.emptyFuel || !k.emptyTurbo;
        c.TurnLeft();
        EXPECT_EQ(c.torqueDirection, canTilt ? 1 : 0);
        c.TurnUp();
        EXPECT_EQ(c.torqueDirection, 0);
        c.TurnRight();
        EXPECT_EQ(c.torqueDirection, canTilt ? -1 : 0);
        EXPECT_EQ(TakeWarning(), 0) << "tilting shows no warning";
    }
}

// The thrust shrinks with speed and is nothing from the turbo's top speed on; it never pulls
// back. Each speed is flown twice, with and without turbo, from the same start in the air:
// the difference in the first step's gain of X velocity is the thrust's.
TEST_F(DrivingRules, TurboThrustFadesWithSpeedAndNeverPullsBack) {
    const Levels turboTop{8, 0, 0, 0, 0, 0, 0, 0};
    float totalMass = 0, turboPower = 0, maxTurboSpeed = 0;
    auto gainOfX = [&](float speed, bool turbo) {
        StartOnTheFlat(turboTop);
        car().GasUp();
        Teleport(kUpInTheAir);
        Frames(2);  // the ground checker finds the car in the air
        EXPECT_FALSE(car().isGrounded);
        StopBodies();
        body().SetVelocity({speed, 0});
        for (auto* w : car().wheelBodies) w->SetVelocity({speed, 0});
        std::vector<float> vx;
        Probe([&] { vx.push_back(body().velocity().x); });
        if (turbo) car().TurboDown();
        Frames(2);
        EXPECT_EQ(car().isTurboEnabled, turbo);
        totalMass = body().GetMass();
        for (auto* w : car().wheelBodies) totalMass += w->GetMass();
        turboPower = car().turboPower;
        maxTurboSpeed = car().maxTurboSpeed;
        return vx.size() >= 2 ? vx[1] - vx[0] : NAN;
    };
    auto thrustAt = [&](float speed) { return gainOfX(speed, true) - gainOfX(speed, false); };

    const float atRest = thrustAt(0);
    ASSERT_FLOAT_EQ(turboPower, 2350);
    ASSERT_FLOAT_EQ(maxTurboSpeed, 40);
    EXPECT_NEAR(atRest, turboPower * 0.02f / totalMass, 0.05f * turboPower * 0.02f / totalMass)
        << "the whole turbo power at standstill";
    for (float share : {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f}) {
        float speed = share * maxTurboSpeed;
        SCOPED_TRACE("at " + std::to_string(speed));
        EXPECT_NEAR(thrustAt(speed) / atRest, std::max(0.0f, 1 - share), 0.01f);
    }
}

}  // namespace
