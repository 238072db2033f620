/*
 * Feeds control presses to the current car, once per physics step, from a timed list or from a
 * simple pilot that reads the car's state. FixedUpdate looks the car up anew through
 * LevelController, and both sources end in Press. The step count it advances is the clock that
 * elapsed() reads. Restart resets that count, the list position and the turbo flag together, so a
 * new run starts from its first press.
 */
#include "app/RunDriver.h"

#include <cmath>

#include "level/LevelController.h"
#include "platform/core/GameObject.h"
#include "vehicle/CarController.h"

bool RunDriver::ParseControl(const std::string& name, Control& out) {
    // Names match exactly, case included; an unknown name leaves `out` untouched.
    static const std::pair<const char*, Control> names[] = {
        {"GasDown", Control::GasDown},     {"GasUp", Control::GasUp},         {"TurboDown", Control::TurboDown},
        {"TurboUp", Control::TurboUp},     {"TurnLeft", Control::TurnLeft},   {"TurnRight", Control::TurnRight},
        {"TurnUp", Control::TurnUp}};
    for (auto& [n, c] : names)
        if (name == n) {
            out = c;
            return true;
        }
    return false;
}

void RunDriver::Press(CarController& car, Control c) {
    switch (c) {
        case Control::GasDown: car.GasDown(); break;
        case Control::GasUp: car.GasUp(); break;
        case Control::TurboDown: car.TurboDown(); break;
        case Control::TurboUp: car.TurboUp(); break;
        case Control::TurnLeft: car.TurnLeft(); break;
        case Control::TurnRight: car.TurnRight(); break;
        case Control::TurnUp: car.TurnUp(); break;
    }
}

void RunDriver::Autopilot(CarController& car) {
    // The gas is pressed once here and stays held; later steps press it again only after a turbo.
    if (steps_ == 0) {
        Press(car, Control::GasDown);
        return;
    }
    bool wantTurbo = car.isGrounded && car.isEnoughTurbo;
    if (wantTurbo && !turboHeld_) {
        Press(car, Control::TurboDown);
        turboHeld_ = true;
    } else if (!wantTurbo && turboHeld_) {
        Press(car, Control::TurboUp);
        Press(car, Control::GasDown);  // the turbo took the place of the gas
        turboHeld_ = false;
    }
    // A car lying still on its roof is not in the air: it gets no tilt, and the run can end.
    bool inTheAir = !car.isGrounded && car.speed() >= car.slowSpeedLimit;
    if (!inTheAir) {
        if (car.torqueDirection != 0) Press(car, Control::TurnUp);
        return;
    }
    // In the air: tilt back toward level, nose down when it points up and up when it points down.
    float a = std::remainder(car.transform().rotation(), 360.0f);
    // The remainder lies within -180 to 180, so a rotation of 350 counts as -10 and gets TurnLeft.
    // Within 8 degrees of level any tilt is let go.
    if (a > 8)
        Press(car, Control::TurnRight);
    else if (a < -8)
        Press(car, Control::TurnLeft);
    else if (car.torqueDirection != 0)
        Press(car, Control::TurnUp);
}

void RunDriver::Restart(bool autopilotOn, std::vector<TimedControl> timed) {
    autopilot = autopilotOn;
    script = std::move(timed);
    steps_ = 0;
    next_ = 0;
    turboHeld_ = false;
}

void RunDriver::FixedUpdate() {
    LevelController* run = LevelController::Instance.get();
    CarController* car = run ? run->carController : nullptr;
    // Steps without a car are not counted, so the clock waits for one.
    if (!car) return;
    // The list must be in time order, since a later entry in front holds back those behind it. An
    // entry at 0.05 is pressed when elapsed() reaches 0.06.
    if (autopilot) {
        Autopilot(*car);
    } else {
        while (next_ < script.size() && script[next_].seconds <= elapsed() + 1e-9) Press(*car, script[next_++].control);
    }
    ++steps_;
}
