#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

class CarController;

// Presses the car's controls for a headless run: from a timed list, or as the autopilot
// (gas held, tilt to keep level in the air, turbo on the ground while there is turbo).
// It acts at the start of every physics step, before the car's own step.
class RunDriver : public hw::Component {
public:
    enum class Control { GasDown, GasUp, TurboDown, TurboUp, TurnLeft, TurnRight, TurnUp };
    struct TimedControl {
        double seconds;
        Control control;
    };

    bool autopilot = false;
    std::vector<TimedControl> script;

    // A new run: the controls from the start, as given.
    void Restart(bool autopilotOn, std::vector<TimedControl> timed);
    void FixedUpdate() override;
    // Seconds since the first physics step of the run.
    double elapsed() const { return steps_ * 0.02; }

    static bool ParseControl(const std::string& name, Control& out);

private:
    void Press(CarController& car, Control c);
    void Autopilot(CarController& car);
    long long steps_ = 0;
    size_t next_ = 0;
    bool turboHeld_ = false;
};
