#pragma once
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Joint2D.h"

class b2RevoluteJoint;

namespace hw {

// The range a hinge may turn through, degrees of its joint angle.
struct JointAngleLimits2D {
    float min = 0;
    float max = 0;
};

// A pin at the anchor about which this object's body and the connected one turn freely, or
// within limits. The joint angle is this body's rotation less the connected body's (the world's
// with none) less `referenceAngle`, in degrees counter-clockwise, so a ragdoll's limb limits
// read as the limb's angle to its parent.
//
// Fields changed at run time reach the joint at the next physics step.
class HingeJoint2D : public Joint2D {
public:
    float referenceAngle = 0;
    bool useLimits = false;
    JointAngleLimits2D limits;
    bool useMotor = false;
    JointMotor2D motor;

    float jointAngle() const;
    // Degrees per second.
    float jointSpeed() const;
    b2RevoluteJoint* joint() const;

    static void Reflect(Fields<HingeJoint2D>& f);

protected:
    b2Joint* MakeJoint(b2World& world, b2Body* own, b2Body* other, Vec2 worldAnchor, Vec2 worldConnected) override;
    void SyncJoint() override;

private:
    void ApplySettings(b2RevoluteJoint* j);

    bool appliedUseLimits_ = false;
    JointAngleLimits2D appliedLimits_;
    bool appliedUseMotor_ = false;
    JointMotor2D appliedMotor_;
    float appliedReference_ = 0;
};

template <>
struct FieldTraits<JointAngleLimits2D> {
    // {"min": degrees, "max": degrees}; a missing key keeps its default.
    static bool Read(JointAngleLimits2D& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(JointAngleLimits2D& dst, const JointAngleLimits2D& src, const CopyContext&) { dst = src; }
};

}  // namespace hw
