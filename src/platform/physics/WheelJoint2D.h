#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

class b2WheelJoint;

namespace hw {

class PhysicsWorld;
class Rigidbody2D;

struct JointMotor2D {
    float motorSpeed = 0;          // degrees per second
    float maxMotorTorque = 10000;  // N·m
};
struct JointSuspension2D {
    float dampingRatio = 0.7f;
    float frequency = 2;  // Hz; 0 or less holds the wheel rigidly on its axle
    float angle = 90;     // of the suspension axis, degrees, in the body's frame
};

// A wheel on a sprung axle: sits on the car body's object (which needs a Rigidbody2D) and holds
// the connected wheel body, whose rotation the motor drives or holds.
//
// Motor and suspension fields changed at run time reach the joint at the next physics step;
// SetMotor and SetUseMotor act at once.
class WheelJoint2D : public Component {
public:
    WheelJoint2D() = default;
    ~WheelJoint2D() override;

    Rigidbody2D* connectedBody = nullptr;  // null: held to a fixed point in the world
    Vec2 anchor;           // in this object's local space
    Vec2 connectedAnchor;  // in the connected object's local space (the world with no body)
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;
    JointMotor2D motor;
    JointSuspension2D suspension;

    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    void SetMotor(JointMotor2D m);
    // Rotation speed of the wheel relative to the body, degrees per second.
    float jointSpeed() const;
    // Travel along the suspension axis, world units.
    float jointTranslation() const;
    b2WheelJoint* joint() const { return joint_; }
    Rigidbody2D* attachedRigidbody() const;

    static void Reflect(Fields<WheelJoint2D>& f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    void CreateJoint();
    void DestroyJoint();
    void ApplySpring();
    void SyncBeforeStep();
    void DetachFromWorld();

    bool useMotor_ = true;
    PhysicsWorld* world_ = nullptr;
    b2WheelJoint* joint_ = nullptr;
    JointMotor2D appliedMotor_;
    bool appliedUseMotor_ = true;
    JointSuspension2D appliedSuspension_;
    float appliedMassA_ = 0, appliedMassB_ = 0;
};

template <>
struct FieldTraits<JointMotor2D> {
    // {"motorSpeed": .., "maxMotorTorque": ..}; a missing key keeps its default.
    static bool Read(JointMotor2D& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(JointMotor2D& dst, const JointMotor2D& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<JointSuspension2D> {
    // {"dampingRatio": .., "frequency": .., "angle": ..}; a missing key keeps its default.
    static bool Read(JointSuspension2D& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(JointSuspension2D& dst, const JointSuspension2D& src, const CopyContext&) { dst = src; }
};

}  // namespace hw
