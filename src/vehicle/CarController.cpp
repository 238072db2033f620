/*
 * Drives the car's physics from the player's controls. The control methods record what is wanted
 * in direction, torqueDirection and the turbo flag, and FixedUpdate turns that into force, torque
 * and fuel use. SetCar must run before driving, since it fills the tanks and sets the limits
 * FixedUpdate works with. One coroutine refreshes isGrounded at the end of each frame, and another
 * counts how long the car has been too slow. Nothing drives until the first GasDown clears
 * firstStart, and the game-over flag leaves only braking.
 */
#include "vehicle/CarController.h"

#include "platform/core/FieldTraits.h"

#include <cmath>

#include "level/Layers.h"
#include "level/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routine.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenService.h"
#include "replay/ReplayRecorder.h"
#include "state/CarUpgrades.h"
#include "state/GameData.h"
#include "vehicle/Gun.h"

void CarController::Reflect(hw::Fields<CarController>& f) {
    f("carID", &CarController::carID)("torqueForce", &CarController::torqueForce)(
        "maxTurboSpeed", &CarController::maxTurboSpeed)("turboPower", &CarController::turboPower)(
        "maxTurboAmount", &CarController::maxTurboAmount)("turboBurnRate", &CarController::turboBurnRate)(
        "maxSpeed", &CarController::maxSpeed)("acceleration", &CarController::acceleration)(
        "slowCoef", &CarController::slowCoef)("hillAccelerationCoef", &CarController::hillAccelerationCoef)(
        "fuelBurnRate", &CarController::fuelBurnRate)("defaultFuelBurnRate", &CarController::defaultFuelBurnRate)(
        "wheelColliders", &CarController::wheelColliders)("wheelJoints", &CarController::wheelJoints)(
        "wheelBodies", &CarController::wheelBodies)("thrusterParticles", &CarController::thrusterParticles)(
        "carBody", &CarController::carBody)("wheelSRs", &CarController::wheelSRs)(
        "wheelSprites", &CarController::wheelSprites)("turbo", &CarController::turbo)(
        "armors", &CarController::armors)("gun", &CarController::gun)(
        "wheelParticles", &CarController::wheelParticles)("engineSound", &CarController::engineSound)(
        "engineVolume", &CarController::engineVolume)("turboSound", &CarController::turboSound);
}

namespace {
int Level(int car, CarUpgrades kind) { return GameData::GetCarUpgradeLevel(car, int(kind)); }
// The upgrade kind picks the table, the row picks the property and the level picks the column: for
// Engine, row 0 is the acceleration and row 1 the fuel burn rate.
float Table(const CarUpdateData& d, CarUpgrades kind, int row, int level) {
    return d.updateData[size_t(kind)](size_t(row), size_t(level));
}
LevelController* Run() { return LevelController::Instance.get(); }
}  // namespace

float CarController::speed() const { return carBody ? carBody->velocity().Length() : 0.0f; }

// Turns the car's upgrade levels into live values. The tables are indexed by the level itself, so
// level 0 needs a column too, while wheelSprites begins at level 1.
void CarController::SetCar() {
    const CarUpdateData& t = GameData::GetCarUpdate(carID);
    int armorLevel = Level(carID, CarUpgrades::Armor);
    // Level 2 shows armors 0 and 1 and hides the rest, so the parts must be listed in upgrade
    // order.
    for (size_t i = 0; i < armors.size(); ++i)
        if (armors[i]) armors[i]->SetActive(int(i) < armorLevel);
    int w = Level(carID, CarUpgrades::Wheel);
    if (w > 0 && size_t(w - 1) < wheelSprites.size())
        for (auto* sr : wheelSRs)
            if (sr) sr->sprite = wheelSprites[size_t(w - 1)];
    int turboLevel = Level(carID, CarUpgrades::Turbo);
    if (turboLevel > 0 && turbo) turbo->SetActive(true);
    int g = Level(carID, CarUpgrades::Gun);
    if (g > 0 && gun) gun->gameObject()->SetActive(true);
    int e = Level(carID, CarUpgrades::Engine);
    acceleration = Table(t, CarUpgrades::Engine, 0, e);
    fuelBurnRate = Table(t, CarUpgrades::Engine, 1, e);
    hillAccelerationCoef = Table(t, CarUpgrades::Wheel, 0, w);
    armor = Table(t, CarUpgrades::Armor, 0, armorLevel);
    if (gun) gun->bullets = int(Table(t, CarUpgrades::Gun, 0, g));
    fuelAmount = maxFuelAmount = Table(t, CarUpgrades::Fuel, 0, Level(carID, CarUpgrades::Fuel));
    LevelController::obstacleWeightsCoef = int(Table(t, CarUpgrades::Weight, 0, Level(carID, CarUpgrades::Weight)));
    maxSpeed = Table(t, CarUpgrades::Transmission, 0, Level(carID, CarUpgrades::Transmission));
    turboPower = Table(t, CarUpgrades::Turbo, 0, turboLevel);
    maxTurboSpeed = Table(t, CarUpgrades::Turbo, 1, turboLevel);
    maxTurboAmount = turboAmount = Table(t, CarUpgrades::Turbo, 2, turboLevel);
    // Without a turbo (its row holds 0) the turbo's top speed sits above the car's own.
    if (!(maxTurboSpeed > maxSpeed)) maxTurboSpeed = maxSpeed + 10;
    isEnoughTurbo = true;
    isEnoughFuel = true;
    // These are derived from table values, so they must follow the reads above. A maxSpeed of 20
    // gives a slow limit of 4.
    accelerationToHill = acceleration + hillAccelerationCoef;
    slowSpeedLimit = maxSpeed * 0.2f;
    // A car with every upgrade burns nothing while idle, braking or under turbo.
    if (GameData::GetTotalUpgrades(GameData::actualCarIndex) > 46) defaultFuelBurnRate = 0;
}

void CarController::Start() {
    // Null systems get a null entry, so an index means the same wheel here as in wheelBodies when
    // the ground checker looks it up.
    wheelEmitters.clear();
    for (auto* p : wheelParticles) wheelEmitters.push_back(p ? &p->emission : nullptr);
    raycastLayerMask = hw::LayerMask::Of({Layers::kGround, Layers::kMovableObject, Layers::kGroundNoDust, Layers::kGroundExtra});
    // The wheel's diameter after scaling, also used as the length of the ground ray: a radius of
    // 0.5 with scales 1 and 2 gives 2. The ray starts at the wheel's centre, so it reaches one
    // radius below the rim.
    if (!wheelColliders.empty() && wheelColliders[0])
        wheelSize = wheelColliders[0]->radius * wheelColliders[0]->transform().localScale().x *
                    transform().localScale().x * 2;
    // Must be true by the checker's first test, or the checker ends after a single pass.
    checkDistance = true;
    StartCoroutine(WheelGroundDistanceChecker());
    if (GameData::isSoundsEnabled) PlayEngineSound();
}

// Drains power at half the acceleration and cuts the velocity by slowCoef. The cut is made per
// call and not scaled by dt, so changing the step rate changes the braking: at 0.97, a speed of 20
// becomes 19.4 after one step. The caller must have checked carBody.
void CarController::BrakingStep(float dt) {
    if (power > 0) {
        power += acceleration * -0.5f * dt;
        if (power < 0) power = 0;
    }
    carBody->SetVelocity(carBody->velocity() * slowCoef);
}

void CarController::FixedUpdate() {
    if (!carBody) return;
    const float dt = hw::Time::deltaTime();
    float s = speed();
    // Stands above the early return so that the car goes on slowing down after the run is over.
    if (LevelController::isGameover && s > 0) BrakingStep(dt);
    // Pitch rises from 0.8 at rest toward 1.2 at top speed, with 1.0 at half speed. Above maxSpeed
    // it keeps its last value.
    if (s < maxSpeed && engineSound) engineSound->pitch = s / maxSpeed * 0.4f + 0.8f;
    if (LevelController::isGameover || firstStart) return;

    // The angular velocity is zeroed on every step a turn is held, so spin from earlier steps does
    // not pile up.
    if (torqueDirection == -1) {
        carBody->AddTorque(-torqueForce);
        carBody->SetAngularVelocity(0);
    } else if (torqueDirection == 1) {
        carBody->AddTorque(torqueForce);
        carBody->SetAngularVelocity(0);
    }

    hw::Vec2 forward = transform().right();
    // Tested first, so turbo overrides the gas. It needs neither ground contact nor fuel, though
    // it still drains fuel at the default rate.
    if (isTurboEnabled && isEnoughTurbo) {
        // The push fades as the speed nears maxTurboSpeed: at 30 of 40 a quarter of turboPower is
        // left. Past 40 the max keeps it at zero instead of pulling the car back.
        float factor = std::max(0.0f, 1 - s / maxTurboSpeed);
        carBody->AddForce(forward * turboPower * factor);
        UseTurbo();
        UseFuel(defaultFuelBurnRate);
    } else if (direction == 0) {
        // Coasting brakes only on the ground; in the air both velocity and power are left alone.
        if (s > 0 && isGrounded) BrakingStep(dt);
        UseFuel(defaultFuelBurnRate);
    } else if (direction == 1 && isEnoughFuel) {
        if (isGrounded && s < maxSpeed) {
            // Assuming the wrap to 0 to 360, a downhill tilt of -30 reads as 330 and falls outside
            // the 20 to 80 band that earns the hill bonus.
            float z = hw::WrapDegrees360(transform().rotation());
            if (z > 20 && z < 80) {
                power += accelerationToHill * dt;
                power = std::max(power, 0.0f);
            } else {
                power += acceleration * dt;
            }
            carBody->AddForce(forward.Normalized() * power);
        } else if (!isGrounded && power > 0) {
            // In the air the engine's push fades as it does when braking, the velocity untouched.
            power += acceleration * -0.5f * dt;
            if (power < 0) power = 0;
        }
        // Holding the gas costs the full rate even in the air or at top speed, where no engine
        // force is added.
        UseFuel(fuelBurnRate);
    }

    // The flag allows one SlowChecker at a time; without it each slow step would start another.
    if (s < slowSpeedLimit && !isSlowCheckRoutineRunning) {
        if (!firstTimeSlowText) Run()->ShowTooSlowText();
        StartCoroutine(SlowChecker());
    } else if (firstTimeSlowText && s > slowSpeedLimit) {
        firstTimeSlowText = false;
    }

    if (!isGrounded && !isTurboEnabled && torqueDirection == 0) {
        // The air stabiliser: turns the car back toward level, stronger the further it leans.
        float omega = carBody->angularVelocity();
        hw::Vec2 u = transform().up().Rotated(omega * 57.29578f * 0.025f);
        float pz = u.x;  // (u × up) projected on the car's Z axis
        float a = hw::WrapDegrees360(transform().localRotation());
        carBody->AddTorque(pz * 350 * std::sin(a));
    }
}

// Burns one step's share of a per-second rate. An empty tank is noticed on the call after the
// amount reaches zero or less; that call resets it to 0 and shows the text, and isEnoughFuel then
// turns later calls away, so the text is not repeated from here.
void CarController::UseFuel(float burnRate) {
    if (!isEnoughFuel) return;
    if (fuelAmount > 0) {
        fuelAmount -= burnRate * hw::Time::deltaTime();
    } else {
        fuelAmount = 0;
        isEnoughFuel = false;
        // Lets go of the gas for the player, so the car coasts even while the button is still
        // held.
        direction = 0;
        Run()->ShowNoFuelText();
    }
}

void CarController::StopThruster() {
    if (thrusterParticles && thrusterParticles->isPlaying()) {
        thrusterParticles->Clear();
        thrusterParticles->Stop();
    }
}

// Works like UseFuel: the call after the last of the turbo is spent shuts it down.
void CarController::UseTurbo() {
    if (!isEnoughTurbo) return;
    if (turboAmount > 0) {
        turboAmount -= turboBurnRate * hw::Time::deltaTime();
    } else {
        if (thrusterParticles && thrusterParticles->isPlaying()) {
            StopThruster();
            if (GameData::isSoundsEnabled) StopTurboSound();
        }
        turboAmount = 0;
        // Clearing both flags sends FixedUpdate back to its gas and coasting branches and makes
        // TurboDown show the text instead of firing.
        isEnoughTurbo = false;
        isTurboEnabled = false;
        Run()->ShowNoTurboText();
    }
}

void CarController::StopCar() {
    isTurboEnabled = false;
    direction = 0;
    torqueDirection = 0;
    StopThruster();
    for (auto* p : wheelParticles)
        if (p && p->isPlaying()) p->Stop();
    // The checker sees this on its next pass and ends, after which isGrounded keeps its last
    // value.
    checkDistance = false;
    if (GameData::isSoundsEnabled) {
        // Stopped outright, because StopEngineSound cancels the tweens bound to the car, and a
        // turbo fade-out is one of them.
        if (turboSound) turboSound->Stop();
        StopEngineSound();
    }
}

void CarController::GasDown() {
    // Reported ahead of the checks, here and in the other controls, so the recorder is told of
    // presses that are then ignored.
    ReplayRecorder::Heard(ReplayControl::GasDown);
    if (LevelController::isGameover) return;
    // The first press begins the run: it starts the timer and switches off the wheel motors. The
    // other controls return early until then.
    if (firstStart) {
        firstStart = false;
        Run()->StartTimer();
        for (auto* j : wheelJoints)
            if (j) j->SetUseMotor(false);
    }
    if (isEnoughFuel)
        direction = 1;
    else
        Run()->ShowNoFuelText();
}

void CarController::GasUp() {
    ReplayRecorder::Heard(ReplayControl::GasUp);
    if (LevelController::isGameover || firstStart) return;
    direction = 0;
    // One release of the gas also unlocks the too-slow text, even if the car has not yet passed
    // the limit.
    firstTimeSlowText = false;
}

void CarController::TurboDown() {
    ReplayRecorder::Heard(ReplayControl::TurboDown);
    if (LevelController::isGameover || firstStart) return;
    if (!isEnoughTurbo) {
        Run()->ShowNoTurboText();
        return;
    }
    // Tested before the flag is set, so a repeated press does not start the sound again.
    if (!isTurboEnabled && GameData::isSoundsEnabled) PlayTurboSound();
    isTurboEnabled = true;
    if (thrusterParticles) thrusterParticles->Play();
    // Turbo takes the place of the gas, so once it ends the car coasts unless the gas has been
    // pressed again.
    direction = 0;
}

void CarController::TurboUp() {
    ReplayRecorder::Heard(ReplayControl::TurboUp);
    if (LevelController::isGameover || firstStart) return;
    StopThruster();
    // Tested before the flag is cleared, so no second fade-out starts when the turbo has already
    // run dry.
    if (isTurboEnabled && GameData::isSoundsEnabled) StopTurboSound();
    isTurboEnabled = false;
}

void CarController::TurnLeft() {
    ReplayRecorder::Heard(ReplayControl::TurnLeft);
    if (LevelController::isGameover || firstStart) return;
    // Either supply is enough to turn. The turn lasts until TurnUp or StopCar; running out of both
    // later does not end it.
    if (isEnoughFuel || isEnoughTurbo) torqueDirection = 1;
}

void CarController::TurnRight() {
    ReplayRecorder::Heard(ReplayControl::TurnRight);
    if (LevelController::isGameover || firstStart) return;
    if (isEnoughFuel || isEnoughTurbo) torqueDirection = -1;
}

void CarController::TurnUp() {
    ReplayRecorder::Heard(ReplayControl::TurnUp);
    if (LevelController::isGameover || firstStart) return;
    torqueDirection = 0;
}

void CarController::PlayEngineSound() {
    if (!engineSound) return;
    hw::TweenService& tweens = hw::TweenService::Current();
    // Drops a fade-out that is still running, which would otherwise pull the volume down and stop
    // the source after this Play.
    tweens.Cancel(gameObject());
    engineSound->Play();
    hw::AudioSource* src = engineSound;
    tweens.Value(gameObject(), src->volume, engineVolume, 0.6f).SetOnUpdate([src](float v) { src->volume = v; });
}

void CarController::StopEngineSound() {
    if (!engineSound) return;
    hw::TweenService& tweens = hw::TweenService::Current();
    tweens.Cancel(gameObject());
    hw::AudioSource* src = engineSound;
    // The source stops only when the fade completes, so the sound is not cut off abruptly.
    tweens.Value(gameObject(), src->volume, 0, 0.6f)
        .SetOnUpdate([src](float v) { src->volume = v; })
        .SetOnComplete([src] { src->Stop(); });
}

void CarController::PlayTurboSound() {
    if (!turboSound) return;
    turboSound->Play();
    // Not bound to the car, so stopping the engine sound leaves it alone.
    hw::WeakRef<hw::AudioSource> src(turboSound);
    // No owner ends this tween, so the weak reference lets the callback do nothing once the source
    // is gone.
    hw::TweenService::Current().Value(nullptr, turboSound->volume, 1.5f, 0.5f).SetOnUpdate([src](float v) {
        if (auto* s = src.get()) s->volume = v;
    });
}

void CarController::StopTurboSound() {
    if (!turboSound) return;
    hw::AudioSource* src = turboSound;
    hw::TweenService::Current()
        .Value(gameObject(), src->volume, 0, 0.5f)
        .SetOnUpdate([src](float v) { src->volume = v; })
        .SetOnComplete([src] { src->Stop(); });
}

// Casts a ray down from each wheel once a frame and sets isGrounded and the dust rates from the
// hits.
hw::Routine CarController::WheelGroundDistanceChecker() {
    // Sized once, so wheelBodies must not grow while the routine runs.
    std::vector<hw::RaycastHit2D> hits(wheelBodies.size());
    co_await hw::EndOfFrame{};
    for (;;) {
        int grounded = 0;
        hw::PhysicsWorld& world = hw::PhysicsWorld::Of(*gameObject()->scene());
        for (size_t j = 0; j < wheelBodies.size(); ++j) {
            if (!wheelBodies[j]) continue;
            hits[j] = world.Raycast(wheelBodies[j]->position(), {0, -1}, wheelSize, raycastLayerMask);
            // Starting at 0 turns the dust off for a wheel in the air instead of leaving its last
            // rate.
            float rate = 0;
            if (hits[j]) {
                ++grounded;
                // The absolute value makes both rolling directions count. A spin of 100 gives a
                // rate of 2, and 80 or less gives none.
                float spin = std::fabs(wheelBodies[j]->angularVelocity());
                int layer = hits[j].collider->gameObject()->layer();
                // Loose objects and soft ground raise no dust.
                if (spin > 80 && layer != Layers::kGroundNoDust && layer != Layers::kMovableObject) rate = spin / 50;
            }
            if (j < wheelEmitters.size() && wheelEmitters[j]) wheelEmitters[j]->rateOverTime = rate;
        }
        // Two wheels must touch: a car balanced on one counts as airborne, and a missing wheel
        // body never counts.
        isGrounded = grounded >= 2;
        if (!checkDistance) co_return;
        co_await hw::EndOfFrame{};
    }
}

// Gives a slow car two seconds before the run is lost. Regaining speed, pressing the gas or
// turning ends the count; turbo alone does so only once the speed is back.
hw::Routine CarController::SlowChecker() {
    isSlowCheckRoutineRunning = true;
    bool stop = false;
    float timer = 0;
    for (;;) {
        if (speed() >= slowSpeedLimit || stop || direction != 0 || torqueDirection != 0) {
            // Lets FixedUpdate start a fresh check, whose timer begins again at 0.
            isSlowCheckRoutineRunning = false;
            Run()->HideTooSlowText();
            co_return;
        }
        timer += hw::Time::deltaTime();
        if (timer > 2) {
            // Makes the next pass leave through the exit above, so GameLost is called once and the
            // text is still hidden.
            stop = true;
            Run()->GameLost();
        }
        co_await hw::NextFrame{};
    }
}
