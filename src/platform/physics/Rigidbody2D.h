#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

class b2Body;

namespace hw {

class PhysicsWorld;
class Collider2D;
class Rigidbody2D;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode { Force = 0, Impulse = 1 };

// A Box2D body that moves its scene object. Positions are world units, rotations and angular
// velocities degrees (counter-clockwise positive). The body carries every collider of its
// object and of child objects without a body of their own. The mass is explicit; the
// colliders give the shape of the inertia and the centre of mass.
//
// Designer fields changed at run time reach the body at the next physics step it takes part in
// (an inactive object's body sits steps out); the setters below act at once.
class Rigidbody2D : public Component, public TransformListener {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool fixedRotation = false;
    bool useCustomCenterOfMass = false;
    Vec2 centerOfMass;  // local

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // World position and rotation (degrees) of the body.
    Vec2 position() const;
    float rotation() const;

    // Force: accumulated for the next step only. Impulse: changes the velocity at once.
    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
    // N·m (Force) or N·m·s (Impulse).
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);
    // The body arrives there in the next step: a kinematic body by velocity (which is restored
    // after the step), a dynamic body by a teleport at the start of the step.
    void MovePosition(Vec2 p);

    float GetMass() const { return mass; }
    void SetMass(float m);
    // Rotational inertia about the centre of mass, kg·m².
    float inertia() const;
    Vec2 worldCenterOfMass() const;
    // The centre of mass in the body's own frame (position and rotation, no scale): the custom
    // one, or the colliders' while none is set.
    Vec2 localCenterOfMass() const;
    void SetBodyType(BodyType t);
    bool IsAwake() const;
    void WakeUp();
    // Puts the body to sleep at once, as the physics engine does by itself with a body that has
    // been still for a while; a touch, a force or a move wakes it again.
    void Sleep();

    b2Body* body() const { return body_; }
    PhysicsWorld* physicsWorld() const { return world_; }

    static void Reflect(Fields<Rigidbody2D>& f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformChanged() override;

    // The body, made on first use (a collider may wake before the body's own component).
    b2Body* EnsureBody();
    // Explicit mass, inertia scaled from the colliders, centre of mass from them or custom.
    void ApplyMassData();

private:
    friend class PhysicsWorld;
    friend class Collider2D;

    void SyncBeforeStep(float dt);
    void AfterStep();
    // Whether the body moved far for its size in the step just solved: a fast body needs the
    // time-of-impact pass to keep it from passing through thin ground; a slow one does not.
    bool MovesFastForItsSize();
    // Whether a step must sync or write the body back: its Box2D body is switched on, or a
    // move is still to be made.
    bool TakesPartInSteps() const;
    void ApplyType();
    void Release(bool rehomeColliders);
    void DetachFromWorld();
    int HierarchyDepth() const;

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    bool dying_ = false;
    int depth_ = 0;
    std::uint64_t serial_ = 0;

    // What the body was last given, so field changes are noticed before a step.
    BodyType appliedType_ = BodyType::Dynamic;
    float appliedMass_ = 0, appliedGravity_ = 0, appliedLinearDrag_ = 0, appliedAngularDrag_ = 0;
    bool appliedFixedRotation_ = false, appliedCustomCenter_ = false;
    Vec2 appliedCenter_;

    // The smallest and largest reach of the body's solid shapes from its centre of mass, made
    // again after the colliders change.
    bool extentsKnown_ = false;
    float minExtent_ = 0, maxExtent_ = 0;
    // The world's step the answer above holds for, and the step whose time-of-impact pass this
    // body's slow pairs were last taken out of (the world counts its steps).
    std::uint64_t fastStep_ = 0, impactPassStep_ = 0;
    bool fast_ = false;

    bool hasPendingMove_ = false;
    Vec2 pendingMove_;
    bool restoreVelocity_ = false;
    Vec2 savedVelocity_;

    // The pose last written back to the transform.
    bool written_ = false;
    Vec2 writtenPosition_;
    float writtenAngle_ = 0;
};

}  // namespace hw
