/*
 * Builds a Box2D revolute joint from the component's fields and keeps the two in step while the
 * game runs. MakeJoint creates the joint and hands it to ApplySettings, which pushes limits and
 * motor and keeps a copy of what it pushed. Before a physics step SyncJoint compares the fields
 * with those copies, then does nothing, pushes them again or rebuilds the joint. Fields and
 * results are in degrees, Box2D's side in radians.
 */
#include "platform/physics/HingeJoint2D.h"

#include "platform/physics/JointFields.h"

#include <algorithm>

#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody2D.h"

namespace hw {

bool FieldTraits<JointAngleLimits2D>::Read(JointAngleLimits2D& out, const nlohmann::json& j, ReadContext& ctx) {
    static const char* const names[] = {"min", "max"};
    static float JointAngleLimits2D::*const members[] = {&JointAngleLimits2D::min, &JointAngleLimits2D::max};
    return ReadFloatStruct(out, j, ctx, names, members);
}

void HingeJoint2D::Reflect(Fields<HingeJoint2D>& f) {
    f.Inherit<Joint2D>();
    f("referenceAngle", &HingeJoint2D::referenceAngle)("useLimits", &HingeJoint2D::useLimits)(
        "limits", &HingeJoint2D::limits)("useMotor", &HingeJoint2D::useMotor)("motor", &HingeJoint2D::motor);
}

b2RevoluteJoint* HingeJoint2D::joint() const { return static_cast<b2RevoluteJoint*>(baseJoint()); }

b2Joint* HingeJoint2D::MakeJoint(b2World& world, b2Body* own, b2Body* other, Vec2 worldAnchor, Vec2 worldConnected) {
    // Box2D measures body B against body A: the connected body is A, so the angle is this body's.
    b2RevoluteJointDef def;
    def.bodyA = other;
    def.bodyB = own;
    def.localAnchorA = other->GetLocalPoint(ToB2(worldConnected));
    def.localAnchorB = own->GetLocalPoint(ToB2(worldAnchor));
    def.referenceAngle = referenceAngle * kDeg2Rad;
    def.collideConnected = enableCollision;
    auto* j = static_cast<b2RevoluteJoint*>(world.CreateJoint(&def));
    appliedReference_ = referenceAngle;
    ApplySettings(j);
    return j;
}

void HingeJoint2D::ApplySettings(b2RevoluteJoint* j) {
    // Box2D needs the lower limit first, so limits given the wrong way round are swapped: min 30
    // and max -10 become -10 to 30.
    float lo = std::min(limits.min, limits.max), hi = std::max(limits.min, limits.max);
    j->SetLimits(lo * kDeg2Rad, hi * kDeg2Rad);
    j->EnableLimit(useLimits);
    j->SetMotorSpeed(motor.motorSpeed * kDeg2Rad);
    j->SetMaxMotorTorque(std::max(0.0f, motor.maxMotorTorque));
    j->EnableMotor(useMotor);
    // The copies hold the fields as written, not the sorted or clamped values; otherwise reversed
    // limits would look changed before every step.
    appliedUseLimits_ = useLimits;
    appliedLimits_ = limits;
    appliedUseMotor_ = useMotor;
    appliedMotor_ = motor;
}

void HingeJoint2D::SyncJoint() {
    if (referenceAngle != appliedReference_) {
        // The reference is fixed in a Box2D joint: a new one takes the new angle.
        DestroyJoint();
        CreateJoint();
        // MakeJoint applies limits and motor to the joint it makes, so the comparison below has
        // nothing to add.
        return;
    }
    if (useLimits != appliedUseLimits_ || limits.min != appliedLimits_.min || limits.max != appliedLimits_.max ||
        useMotor != appliedUseMotor_ || motor.motorSpeed != appliedMotor_.motorSpeed ||
        motor.maxMotorTorque != appliedMotor_.maxMotorTorque)
        ApplySettings(joint());
}

// Reads 0 while there is no joint, for example when the component is switched off.
float HingeJoint2D::jointAngle() const { return joint() ? joint()->GetJointAngle() * kRad2Deg : 0.0f; }

float HingeJoint2D::jointSpeed() const { return joint() ? joint()->GetJointSpeed() * kRad2Deg : 0.0f; }

}  // namespace hw
