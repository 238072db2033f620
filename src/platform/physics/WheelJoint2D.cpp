/*
 * Builds a Box2D wheel joint from designer fields and keeps its motor and spring matched to them.
 * MakeJoint gives a new joint its settings, and SyncJoint later compares the fields with the
 * applied copies and passes on what differs. Whatever writes a setting to the joint must also
 * record it in those copies, or the next sync would apply it again.
 */
#include "platform/physics/WheelJoint2D.h"

#include "platform/physics/JointFields.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody2D.h"

namespace hw {

bool FieldTraits<JointSuspension2D>::Read(JointSuspension2D& out, const nlohmann::json& j, ReadContext& ctx) {
    // The two tables pair up by index, so a new field needs an entry at the same place in both.
    static const char* const names[] = {"dampingRatio", "frequency", "angle"};
    static float JointSuspension2D::*const members[] = {&JointSuspension2D::dampingRatio,
                                                         &JointSuspension2D::frequency, &JointSuspension2D::angle};
    return ReadFloatStruct(out, j, ctx, names, members);
}

void WheelJoint2D::Reflect(Fields<WheelJoint2D>& f) {
    f.Inherit<Joint2D>();
    f("useMotor", &WheelJoint2D::useMotor_)("motor", &WheelJoint2D::motor)("suspension", &WheelJoint2D::suspension);
}

b2WheelJoint* WheelJoint2D::joint() const { return static_cast<b2WheelJoint*>(baseJoint()); }

b2Joint* WheelJoint2D::MakeJoint(b2World& world, b2Body* own, b2Body* other, Vec2 worldAnchor, Vec2 worldConnected) {
    b2WheelJointDef def;
    def.bodyA = own;
    def.bodyB = other;
    def.localAnchorA = own->GetLocalPoint(ToB2(worldAnchor));
    def.localAnchorB = other->GetLocalPoint(ToB2(worldConnected));
    float angle = suspension.angle * kDeg2Rad;
    // The axis lies in the own body's frame and turns with it: 90 degrees gives about (0, 1), the
    // body's local up.
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    def.enableMotor = useMotor_;
    def.motorSpeed = motor.motorSpeed * kDeg2Rad;
    def.maxMotorTorque = std::max(0.0f, motor.maxMotorTorque);
    def.collideConnected = enableCollision;
    auto* j = static_cast<b2WheelJoint*>(world.CreateJoint(&def));
    appliedMotor_ = motor;
    appliedUseMotor_ = useMotor_;
    ApplySpring(j);
    return j;
}

void WheelJoint2D::ApplySpring(b2WheelJoint* j) {
    b2Body* a = j->GetBodyA();
    b2Body* b = j->GetBodyB();
    if (suspension.frequency > 0) {
        float stiffness = 0, damping = 0;
        // Box2D takes stiffness and damping, which depend on both masses. Masses 4 and 1 act as 4
        // * 1 / 5 = 0.8; at 2 Hz (12.57 rad/s) the stiffness is about 0.8 * 158 = 126.
        b2LinearStiffness(stiffness, damping, suspension.frequency, std::max(0.0f, suspension.dampingRatio), a, b);
        j->SetStiffness(stiffness);
        j->SetDamping(damping);
        // A joint that was rigid until now still has its zero-length limit on, which would hold
        // the wheel against the spring.
        j->EnableLimit(false);
    } else {
        // No spring: the axle holds the wheel where it is.
        j->SetStiffness(0);
        j->SetDamping(0);
        j->SetLimits(0, 0);
        j->EnableLimit(true);
    }
    appliedSuspension_ = suspension;
    appliedMassA_ = a->GetMass();
    appliedMassB_ = b->GetMass();
}

// Needs a live joint on entry; only the rebuild for a new angle can leave none, and then there is
// nothing more to sync.
void WheelJoint2D::SyncJoint() {
    if (suspension.angle != appliedSuspension_.angle) {
        // The axis is fixed in a Box2D joint: a new one takes the new angle.
        DestroyJoint();
        CreateJoint();
        if (!joint()) return;
    }
    if (useMotor_ != appliedUseMotor_) SetUseMotor(useMotor_);
    if (motor.motorSpeed != appliedMotor_.motorSpeed || motor.maxMotorTorque != appliedMotor_.maxMotorTorque)
        SetMotor(motor);
    b2WheelJoint* j = joint();
    // The masses count as well: a changed mass makes the old stiffness wrong for the same
    // frequency.
    if (suspension.frequency != appliedSuspension_.frequency ||
        suspension.dampingRatio != appliedSuspension_.dampingRatio || j->GetBodyA()->GetMass() != appliedMassA_ ||
        j->GetBodyB()->GetMass() != appliedMassB_)
        ApplySpring(j);
}

void WheelJoint2D::SetUseMotor(bool on) {
    useMotor_ = on;
    appliedUseMotor_ = on;
    if (b2WheelJoint* j = joint()) j->EnableMotor(on);
}

void WheelJoint2D::SetMotor(JointMotor2D m) {
    motor = m;
    // The copy keeps the torque unclamped, like the field. With -5 the joint gets 0, yet both
    // copies hold -5, so SyncJoint sees no change.
    appliedMotor_ = m;
    b2WheelJoint* j = joint();
    if (!j) return;
    j->SetMotorSpeed(m.motorSpeed * kDeg2Rad);
    j->SetMaxMotorTorque(std::max(0.0f, m.maxMotorTorque));
}

float WheelJoint2D::jointSpeed() const { return joint() ? joint()->GetJointAngularSpeed() * kRad2Deg : 0.0f; }

float WheelJoint2D::jointTranslation() const { return joint() ? joint()->GetJointTranslation() : 0.0f; }

}  // namespace hw
