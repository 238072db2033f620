/*
 * Holds the car's tuning values, its references to scene parts and its live driving state. SetCar
 * overwrites many of the tuning defaults from the upgrade tables. The public state is shared by
 * the controls, the physics step and the two coroutines.
 */
#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/routine/Routine.h"

class Gun;

// The car: turns the player's controls into forces and torques on its body, keeps its fuel
// and turbo, finds out whether its wheels touch the ground, and tells the run controller when
// it has run out of fuel or turbo or stayed too slow for too long.
class CarController : public hw::Component {
public:
    // Selects both the upgrade levels and the table that SetCar reads.
    int carID = 0;
    float torqueForce = 4000;
    float maxTurboSpeed = 40;
    float turboPower = 2000;
    float maxTurboAmount = 20;
    float turboBurnRate = 1;
    float turboAmount = 0;
    float maxSpeed = 20;
    float acceleration = 50;
    // Velocity factor for each braking step; the closer to 1, the longer the car rolls.
    float slowCoef = 0.97f;
    float hillAccelerationCoef = 1;
    float fuelAmount = 0;
    float maxFuelAmount = 0;
    float fuelBurnRate = 1;
    float defaultFuelBurnRate = 0.2f;
    std::vector<hw::CircleCollider2D*> wheelColliders;
    std::vector<hw::WheelJoint2D*> wheelJoints;
    std::vector<hw::Rigidbody2D*> wheelBodies;
    hw::ParticleSystem* thrusterParticles = nullptr;
    hw::Rigidbody2D* carBody = nullptr;
    std::vector<hw::SpriteRenderer*> wheelSRs;
    std::vector<hw::SpriteRef> wheelSprites;
    hw::GameObject* turbo = nullptr;
    std::vector<hw::GameObject*> armors;
    Gun* gun = nullptr;
    std::vector<hw::ParticleSystem*> wheelParticles;
    hw::AudioSource* engineSound = nullptr;
    float engineVolume = 0.55f;
    hw::AudioSource* turboSound = nullptr;
    float armor = 0;

    // Both supplies count as empty until SetCar fills them.
    bool isEnoughTurbo = false;
    bool isEnoughFuel = false;
    // 1 while the gas is on, otherwise 0; turbo and an empty tank also reset it.
    int direction = 0;
    // The sign of the applied torque; 0 lets the air stabiliser act.
    int torqueDirection = 0;
    bool isTurboEnabled = false;
    float wheelSize = 0;
    hw::LayerMask raycastLayerMask;
    bool checkDistance = false;
    bool isGrounded = false;
    bool firstStart = true;
    // Engine force, which builds up while the gas is held on the ground and carries over between
    // steps, so the push grows gradually.
    float power = 0;
    float accelerationToHill = 0;
    float slowSpeedLimit = 0;
    // Points into the wheelParticles systems, index for index, so those must outlive the car's
    // ground checker.
    std::vector<hw::ParticleSystem::EmissionModule*> wheelEmitters;
    // Holds back the too-slow text while the car first gets up to speed.
    bool firstTimeSlowText = true;
    // Set and cleared by SlowChecker itself, and read by FixedUpdate before starting one.
    bool isSlowCheckRoutineRunning = false;

    // The run controller's calls.
    void SetCar();
    void StopCar();

    // The HUD's buttons.
    void GasDown();
    void GasUp();
    void TurboDown();
    void TurboUp();
    void TurnLeft();
    void TurnRight();
    void TurnUp();

    void PlayEngineSound();
    void StopEngineSound();
    void PlayTurboSound();
    void StopTurboSound();

    void UseFuel(float burnRate);
    void UseTurbo();

    float speed() const;

    void Start() override;
    void FixedUpdate() override;

    static void Reflect(hw::Fields<CarController>& f);

private:
    void BrakingStep(float dt);
    hw::Routine WheelGroundDistanceChecker();
    hw::Routine SlowChecker();
    void StopThruster();
};
