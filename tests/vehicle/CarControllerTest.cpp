#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/WheelJoint2D.h"
#include "vehicle/Gun.h"
#include "support/SectionTest.h"

namespace {

using hwtest::SectionTest;

class CarDriving : public SectionTest {
protected:
    // The steepest stretch of the section's ground between two X values: its middle and slope.
    struct Slope {
        hw::Vec2 at;
        float slope = 0;
    };
    Slope SteepestGround(float fromX, float toX) {
        auto* ground = hw::GameObject::Find("Level/Terrain/Ground0");
        Slope best;
        if (!ground) return best;
        const auto& pts = ground->GetComponent<hw::EdgeCollider2D>()->points;
        for (size_t i = 1; i < pts.size(); ++i) {
            if (pts[i - 1].x < fromX || pts[i].x > toX) continue;
            float s = (pts[i].y - pts[i - 1].y) / (pts[i].x - pts[i - 1].x);
            if (std::fabs(s) > std::fabs(best.slope)) best = {(pts[i - 1] + pts[i]) * 0.5f, s};
        }
        return best;
    }
    // Holds the gas until the car is this fast (on the flat start ground of lvl_1_1).
    void DriveUpTo(float speed) {
        car().GasDown();
        for (int i = 0; i < 300 && car().speed() < speed; ++i) Frames(1);
        ASSERT_GE(car().speed(), speed);
    }
};

// Before the first gas press the wheel motors hold the car, and only the gas is accepted.
TEST_F(CarDriving, HeldWheelsKeepTheCarInPlaceUntilTheFirstGasPress) {
    for (bool onSlope : {false, true}) {
        SCOPED_TRACE(onSlope ? "on the steepest slope" : "on the start ground");
        LoadSection(1, 1);
        CarController& c = car();
        if (onSlope) {
            Slope s = SteepestGround(30, 300);
            ASSERT_GT(std::fabs(s.slope), 0.3f);
            Teleport({s.at.x, s.at.y + 1.0f}, std::atan(s.slope) * hw::kRad2Deg);
        }
        Seconds(2);  // lands and settles on its springs
        for (auto* j : c.wheelJoints) EXPECT_TRUE(j->useMotor());
        hw::Vec3 before = c.transform().position();
        float rotationBefore = c.transform().rotation();

        c.TurnLeft();
        c.TurnRight();
        c.TurboDown();
        c.GasUp();
        EXPECT_EQ(c.torqueDirection, 0);
        EXPECT_FALSE(c.isTurboEnabled);
        EXPECT_TRUE(c.firstTimeSlowText) << "GasUp is ignored before the first press";
        Seconds(3);
        EXPECT_NEAR(c.transform().position().x, before.x, 0.03f);
        EXPECT_NEAR(c.transform().position().y, before.y, 0.03f);
        EXPECT_NEAR(c.transform().rotation(), rotationBefore, 1.0f);
        EXPECT_EQ(c.fuelAmount, c.maxFuelAmount);
        EXPECT_EQ(run().runTime(), 0.0f);
        EXPECT_EQ(ui().lastWarningShown, 0);
        EXPECT_FALSE(LevelController::isGameover);

        c.GasDown();
        EXPECT_FALSE(c.firstStart);
        EXPECT_EQ(c.direction, 1);
        for (auto* j : c.wheelJoints) EXPECT_FALSE(j->useMotor());
        float t0 = run().runTime();
        EXPECT_GT(t0, 0.0f) << "the timer adds its first frame at once";
        Frames(30);
        EXPECT_NEAR(run().runTime() - t0, 1.0f, 1e-3f);
    }
}

// Level 0 has no turbo: no thrust and an empty reserve.
TEST_F(CarDriving, TurboAtLevelZeroIsOnForOnePhysicsStepOnly) {
    std::vector<std::pair<bool, bool>> turboAroundTheCarsStep;  // before, after
    bool before = false;
    EarlyProbe([&] { before = LevelController::Instance->carController->isTurboEnabled; });
    LoadSection(1, 1);
    CarController& c = car();
    Probe([&] { turboAroundTheCarsStep.push_back({before, car().isTurboEnabled}); });
    EXPECT_EQ(c.turboPower, 0.0f);
    EXPECT_EQ(c.turboAmount, 0.0f);
    c.GasDown();
    Frames(3);
    c.TurboDown();
    EXPECT_TRUE(c.isTurboEnabled);
    EXPECT_EQ(c.direction, 0) << "the turbo takes the place of the gas";
    turboAroundTheCarsStep.clear();
    Frames(3);
    ASSERT_GE(turboAroundTheCarsStep.size(), 3u);
    EXPECT_EQ(turboAroundTheCarsStep[0], std::make_pair(true, false));
    for (size_t i = 1; i < turboAroundTheCarsStep.size(); ++i)
        EXPECT_EQ(turboAroundTheCarsStep[i], std::make_pair(false, false)) << "step " << i;
    EXPECT_FALSE(c.isEnoughTurbo);
    EXPECT_EQ(c.turboAmount, 0.0f);
    EXPECT_EQ(ui().lastWarningShown, 2);
    EXPECT_TRUE(ui().isTurboWarningOnScreen);

    // Pressing again only asks for the warning, which is still on screen.
    ui().lastWarningShown = 0;
    c.TurboDown();
    EXPECT_FALSE(c.isTurboEnabled);
    EXPECT_EQ(ui().lastWarningShown, 0);
    ui().isTurboWarningOnScreen = false;
    c.TurboDown();
    EXPECT_EQ(ui().lastWarningShown, 2);
}

TEST_F(CarDriving, TurboTopSpeedIsTenAboveTheCarsWhenTheTransmissionReachesIt) {
    struct Case {
        int car;
        Levels levels;
        float maxSpeed, maxTurboSpeed;
    } cases[] = {
        {0, kFactory, 17, 27},                     // no turbo: its row holds 0
        {0, {1, 0, 0, 0, 0, 0, 0, 6}, 26, 36},     // turbo 26 equals the transmission's 26
        {0, {1, 0, 0, 0, 0, 0, 0, 5}, 24.5f, 26},  // turbo 26 above 24.5 stays
        {1, {1, 0, 0, 0, 0, 0, 0, 6}, 30, 40},     // 30 and 30
        {1, {1, 0, 0, 0, 0, 0, 0, 5}, 29, 30},
        {3, {8, 0, 0, 0, 0, 0, 0, 6}, 32, 46},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("car " + std::to_string(k.car) + " turbo " + std::to_string(k.levels[0]) + " transmission " +
                     std::to_string(k.levels[7]));
        LoadSection(1, 1, k.car, k.levels);
        EXPECT_FLOAT_EQ(car().maxSpeed, k.maxSpeed);
        EXPECT_FLOAT_EQ(car().maxTurboSpeed, k.maxTurboSpeed);
    }
}

TEST_F(CarDriving, SetCarTakesItsFiguresFromTheUpgradeTables) {
    struct Case {
        int car;
        Levels levels;
        float acceleration, fuelBurnRate, hill, armor;
        int bullets;
        float fuel;
        int weightCoef;
        float maxSpeed, turboPower, maxTurboSpeed, turboAmount;
        int platesShown;
    } cases[] = {
        {0, kFactory, 350, 0.45f, -150, 0.4f, 0, 7, 6, 17, 0, 27, 0, 0},
        {1, {2, 1, 3, 4, 5, 2, 3, 6}, 575, 0.39f, -200, 0.1f, 12, 14, 2, 30, 2250, 32, 2.2f, 3},
        {2, {0, 3, 1, 1, 8, 3, 0, 0}, 700, 0.45f, -50, 0.2f, 6, 15, 1, 27, 0, 37, 0, 1},
        {3, {8, 3, 2, 10, 8, 1, 6, 0}, 850, 0.33f, -50, 0.15f, 24, 15, 1, 26, 2950, 46, 3.4f, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("car " + std::to_string(k.car));
        LoadSection(1, 1, k.car, k.levels);
        CarController& c = car();
        EXPECT_EQ(c.carID, k.car);
        EXPECT_FLOAT_EQ(c.acceleration, k.acceleration);
        EXPECT_FLOAT_EQ(c.fuelBurnRate, k.fuelBurnRate);
        EXPECT_FLOAT_EQ(c.hillAccelerationCoef, k.hill);
        EXPECT_FLOAT_EQ(c.accelerationToHill, k.acceleration + k.hill);
        EXPECT_FLOAT_EQ(c.armor, k.armor);
        ASSERT_NE(c.gun, nullptr);
        EXPECT_EQ(c.gun->bullets, k.bullets);
        EXPECT_FLOAT_EQ(c.fuelAmount, k.fuel);
        EXPECT_FLOAT_EQ(c.maxFuelAmount, k.fuel);
        EXPECT_EQ(LevelController::obstacleWeightsCoef, k.weightCoef) << "truncated toward zero";
        EXPECT_FLOAT_EQ(c.maxSpeed, k.maxSpeed);
        EXPECT_FLOAT_EQ(c.slowSpeedLimit, k.maxSpeed * 0.2f);
        EXPECT_FLOAT_EQ(c.turboPower, k.turboPower);
        EXPECT_FLOAT_EQ(c.maxTurboSpeed, k.maxTurboSpeed);
        EXPECT_FLOAT_EQ(c.turboAmount, k.turboAmount);
        EXPECT_FLOAT_EQ(c.maxTurboAmount, k.turboAmount);
        EXPECT_TRUE(c.isEnoughFuel);
        EXPECT_TRUE(c.isEnoughTurbo);
        EXPECT_FLOAT_EQ(c.defaultFuelBurnRate, 0.2f);

        int shown = 0;
        for (auto* plate : c.armors) shown += plate->activeSelf();
        EXPECT_EQ(shown, k.platesShown);
        for (size_t i = 0; i < c.armors.size(); ++i) EXPECT_EQ(c.armors[i]->activeSelf(), int(i) < k.platesShown);
        EXPECT_EQ(c.turbo->activeSelf(), k.levels[0] > 0);
        EXPECT_EQ(c.gun->gameObject()->activeSelf(), k.levels[3] > 0);
        int w = k.levels[1];
        for (auto* sr : c.wheelSRs) {
            if (w > 0)
                EXPECT_EQ(sr->sprite, c.wheelSprites[size_t(w - 1)]);
            else
                for (auto& s : c.wheelSprites) EXPECT_NE(sr->sprite, s);
        }
    }
}

// Ground friction and the free wheels act too, so from one step to the next the body loses a
// little less than the 3 % the braking step takes.
TEST_F(CarDriving, ReleasingTheGasOnTheGroundTakesThreePercentOfTheVelocityEveryStep) {
    hw::Vec2 before;
    float powerBefore = 0;
    EarlyProbe([&] {
        before = LevelController::Instance->carController->carBody->velocity();
        powerBefore = LevelController::Instance->carController->power;
    });
    LoadSection(1, 1);
    DriveUpTo(7);
    EXPECT_LT(car().transform().position().x, 20.0f) << "still on the flat start ground";
    struct Step {
        hw::Vec2 before, after;
        float powerBefore, powerAfter;
    };
    std::vector<Step> steps;
    Probe([&] { steps.push_back({before, body().velocity(), powerBefore, car().power}); });
    car().GasUp();
    Frames(10);
    ASSERT_GE(steps.size(), 14u);
    ASSERT_TRUE(car().isGrounded);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_NEAR(steps[i].after.x, steps[i].before.x * 0.97f, 1e-4f);
        EXPECT_NEAR(steps[i].after.y, steps[i].before.y * 0.97f, 1e-4f);
        EXPECT_NEAR(steps[i].powerAfter, std::max(0.0f, steps[i].powerBefore - 350 * 0.5f * 0.02f), 1e-3f);
        if (i > 0) {
            float ratio = steps[i].before.Length() / steps[i - 1].before.Length();
            EXPECT_GT(ratio, 0.965f);
            EXPECT_LT(ratio, 0.98f);
        }
    }
}

TEST_F(CarDriving, GasHeldAtTopSpeedKeepsThePowerAndStillBurnsFuel) {
    LoadSection(1, 1);
    DriveUpTo(3);
    float top = car().maxSpeed;
    EarlyProbe([&] { body().SetVelocity({top + 0.5f, 0}); });
    struct Step {
        float power, fuel;
    };
    std::vector<Step> steps;
    Probe([&] { steps.push_back({car().power, car().fuelAmount}); });
    Frames(6);
    ASSERT_GE(steps.size(), 8u);
    for (size_t i = 2; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].power, steps[i - 1].power) << "step " << i;
        EXPECT_NEAR(steps[i - 1].fuel - steps[i].fuel, car().fuelBurnRate * 0.02f, 1e-5f) << "step " << i;
    }
}

// Lost a bit more than 2 s after the car dropped below 20 % of its top speed with the gas off.
TEST_F(CarDriving, ASlowCarWithoutGasIsLostJustOverTwoSecondsLater) {
    double slowSince = -1;
    float speedAtStepStart = 0;
    EarlyProbe([&] { speedAtStepStart = LevelController::Instance->carController->speed(); });
    LoadSection(1, 1);
    DriveUpTo(7);
    Probe([&] {
        if (slowSince < 0 && speedAtStepStart < car().slowSpeedLimit) slowSince = hw::Time::time();
    });
    car().GasUp();
    double lostAt = -1;
    for (int i = 0; i < 300 && lostAt < 0; ++i) {
        Frames(1);
        if (LevelController::isGameover) lostAt = hw::Time::time();
    }
    ASSERT_GT(slowSince, 0);
    ASSERT_GT(lostAt, 0);
    EXPECT_GT(lostAt - slowSince, 2.0);
    EXPECT_LT(lostAt - slowSince, 2.15);

    EXPECT_EQ(ui().resultScreen, 1);
    EXPECT_NEAR(LevelController::distance, car().transform().position().x - run().startPosition->transform().position().x,
                0.2f);
    EXPECT_FLOAT_EQ(LevelController::averageSpeed, LevelController::distance / run().runTime());
    ASSERT_EQ(CountEvents("resultEvent"), 1);
    const hw::AnalyticsEvent* e = FindEvent("resultEvent");
    hw::AnalyticsParams expected = {{"sectionNumber", 1},
                                    {"levelNumber", 1},
                                    {"distanceDiff", 0},
                                    {"lastUpgratedUpgrade", 0},
                                    {"lastUpgratedUpgradeLevel", 0}};
    EXPECT_EQ(e->params, expected);

    // Once over, the car ignores the controls and coasts to a stop; the run ends only once.
    float timeAtEnd = run().runTime();
    car().GasDown();
    EXPECT_EQ(car().direction, 0);
    Seconds(3);
    EXPECT_LT(car().speed(), 0.05f);
    EXPECT_EQ(CountEvents("resultEvent"), 1);
    EXPECT_EQ(run().runTime(), timeAtEnd);
    EXPECT_EQ(ui().resultScreen, 1);
}

TEST_F(CarDriving, HoldingATiltKeepsASlowCarInPlay) {
    LoadSection(1, 1);
    car().GasDown();
    car().GasUp();
    car().TurnLeft();
    Seconds(4);
    EXPECT_FALSE(LevelController::isGameover);
    car().TurnUp();
    Seconds(2.5);
    EXPECT_TRUE(LevelController::isGameover);
}

// With the gas held the slow checker ends at its first check; only running dry ends the run.
TEST_F(CarDriving, ACarStuckAgainstAWallWithTheGasHeldIsLostOnlyOnceTheFuelRunsOut) {
    LoadSection(1, 1);
    StaticBox("Wall", {2.0f, 1.5f}, {0.5f, 3});
    CarController& c = car();
    Seconds(1);  // lands from the start point first
    c.GasDown();
    Seconds(10);
    EXPECT_FALSE(LevelController::isGameover);
    EXPECT_LT(c.transform().position().x, 1.0f);
    EXPECT_TRUE(c.firstTimeSlowText) << "never got going";
    EXPECT_EQ(ui().lastWarningShown, 0) << "no too-slow warning before the car first got going";

    // Once the first-time flag is clear, every step raises the warning and hides it again.
    c.GasUp();
    c.GasDown();
    EXPECT_FALSE(c.firstTimeSlowText);
    int raisedAndHidden = 0, steps = 0;
    ui().lastWarningShown = 0;
    auto* probe = Probe([&] {
        ++steps;
        raisedAndHidden += ui().lastWarningShown == 3 && !ui().isSlowSpeedWarningOnScreen;
        ui().lastWarningShown = 0;
    });
    Frames(15);
    probe->onStep = nullptr;
    EXPECT_GE(steps, 20);
    EXPECT_EQ(raisedAndHidden, steps);
    EXPECT_FALSE(LevelController::isGameover);

    double gasAt = 1, dryAt = -1, lostAt = -1;
    probe->onStep = [&] {
        if (dryAt >= 0 || car().isEnoughFuel) return;
        dryAt = hw::Time::time();
        EXPECT_EQ(car().direction, 0);
        EXPECT_EQ(car().fuelAmount, 0.0f);
        EXPECT_TRUE(ui().isFuelWarningOnScreen);
    };
    for (int i = 0; i < 30 * 20 && lostAt < 0; ++i) {
        Frames(1);
        if (LevelController::isGameover) lostAt = hw::Time::time();
    }
    ASSERT_GT(dryAt, 0);
    ASSERT_GT(lostAt, 0);
    EXPECT_NEAR(dryAt - gasAt, 7 / 0.45, 0.1) << "the whole tank at the gas's burn rate";
    EXPECT_GT(lostAt - dryAt, 2.0);
    EXPECT_LT(lostAt - dryAt, 2.2);
    EXPECT_EQ(ui().resultScreen, 1);
}

// The idle rate is 0 only with every one of the 47 upgrades; the gas always burns its rate.
TEST_F(CarDriving, EveryUpgradeBoughtBurnsFuelOnlyWithTheGas) {
    struct Case {
        Levels levels;
        float idleRate;
    } cases[] = {
        {kEverything, 0.0f},
        {{8, 3, 3, 10, 8, 3, 6, 5}, 0.2f},
    };
    for (const Case& k : cases) {
        int total = 0;
        for (int l : k.levels) total += l;
        SCOPED_TRACE(std::to_string(total) + " upgrades");
        LoadSection(1, 1, 0, k.levels);
        CarController& c = car();
        EXPECT_FLOAT_EQ(c.defaultFuelBurnRate, k.idleRate);
        int steps = 0;
        Probe([&] { ++steps; });
        auto burnt = [&](auto&& during) {
            steps = 0;
            float fuel = c.fuelAmount;
            during();
            return std::pair<float, float>(fuel - c.fuelAmount, float(steps) * 0.02f);
        };

        c.GasDown();
        c.GasUp();
        auto [idle, idleSeconds] = burnt([&] { Seconds(1); });
        EXPECT_NEAR(idle, k.idleRate * idleSeconds, 1e-4f) << "idle";
        c.TurboDown();
        auto [turbo, turboSeconds] = burnt([&] { Seconds(0.5); });
        EXPECT_TRUE(c.isTurboEnabled);
        EXPECT_NEAR(turbo, k.idleRate * turboSeconds, 1e-4f) << "under turbo";
        c.TurboUp();
        c.GasDown();
        auto [gas, gasSeconds] = burnt([&] { Seconds(1); });
        EXPECT_NEAR(gas, c.fuelBurnRate * gasSeconds, 1e-4f) << "gas held";
        EXPECT_FLOAT_EQ(c.fuelBurnRate, 0.33f);
        EXPECT_FALSE(LevelController::isGameover);
    }
}

// The stabiliser's torque as the car reckons it: the up axis a little ahead along the spin,
// its X component, and the sine of the angle's degrees read as radians.
float StabiliserTorque(const CarController& c) {
    float omega = c.carBody->angularVelocity();
    hw::Vec2 u = c.transform().up().Rotated(omega * 57.29578f * 0.025f);
    return u.x * 350 * std::sin(hw::WrapDegrees360(c.transform().localRotation()));
}

// In the air with no tilt and no turbo a torque acts on the car at every step. The same drop
// before the first gas press (the step ends early then) shows what the springs alone do.
TEST_F(CarDriving, AirborneTheStabiliserTurnsTheCarAtEveryStep) {
    struct Case {
        float degrees;
        int expectedTurn;  // sign of the turn the stabiliser gives at the start
    } cases[] = {
        {45, -1},   // nose up: turned back toward level
        {-45, 1},   // nose down: turned back toward level
        {30, 1},    // sin(30 rad) < 0: this angle is turned further up
        {-30, -1},  // and this one further down
    };
    struct Step {
        float omega, expectedTurn;  // degrees per second; T·dt/I in degrees per second
        bool grounded;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.degrees) + " degrees");
        std::vector<Step> runs[2];
        for (int stabilised = 0; stabilised < 2; ++stabilised) {
            LoadSection(1, 1);
            Seconds(0.5);
            if (stabilised) {
                car().GasDown();
                car().GasUp();
            }
            Teleport({0, 25}, k.degrees);
            std::vector<Step>& steps = runs[stabilised];
            Probe([&] {
                float t = StabiliserTorque(car()) / body().inertia() * 0.02f * hw::kRad2Deg;
                steps.push_back({body().angularVelocity(), t, car().isGrounded});
            });
            Frames(18);
            ASSERT_FALSE(car().isGrounded);
            ASSERT_GE(steps.size(), 28u);
        }
        const std::vector<Step>& held = runs[0];
        const std::vector<Step>& free = runs[1];
        EXPECT_LT(std::fabs(held.back().omega), 0.2f) << "without the stabiliser only the springs turn the car";

        // The first airborne steps: the turn beyond the springs' is about T·dt/I.
        size_t first = 0;
        while (first < free.size() && free[first].grounded) ++first;
        ASSERT_LE(first, 2u) << "the ground checker notices the drop within a frame";
        EXPECT_EQ(free[first].expectedTurn > 0 ? 1 : -1, k.expectedTurn);
        for (size_t i = first; i < first + 3; ++i) {
            float extra = (free[i + 1].omega - free[i].omega) - (held[i + 1].omega - held[i].omega);
            float ratio = extra / free[i].expectedTurn;
            EXPECT_GT(ratio, 0.7f) << "step " << i << ": " << extra << " for " << free[i].expectedTurn;
            EXPECT_LT(ratio, 1.25f) << "step " << i << ": " << extra << " for " << free[i].expectedTurn;
        }
        // Then, once the springs have calmed down, at every step where the torque is clearly
        // one way the car turns that way.
        int checked = 0;
        for (size_t i = first + 8; i + 1 < free.size(); ++i) {
            if (std::fabs(free[i].expectedTurn) < 1.0f) continue;
            ++checked;
            float turn = free[i + 1].omega - free[i].omega;
            EXPECT_GT(turn * free[i].expectedTurn, 0.0f) << "step " << i;
        }
        EXPECT_GE(checked, 4);
    }
}

}  // namespace
