#pragma once
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Joint2D.h"

class b2WheelJoint;

namespace hw {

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
class WheelJoint2D : public Joint2D {
public:
    JointMotor2D motor;
    JointSuspension2D suspension;

    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    void SetMotor(JointMotor2D m);
    // Rotation speed of the wheel relative to the body, degrees per second.
    float jointSpeed() const;
    // Travel along the suspension axis, world units.
    float jointTranslation() const;
    b2WheelJoint* joint() const;

    static void Reflect(Fields<WheelJoint2D>& f);

protected:
    b2Joint* MakeJoint(b2World& world, b2Body* own, b2Body* other, Vec2 worldAnchor, Vec2 worldConnected) override;
    void SyncJoint() override;

private:
    void ApplySpring(b2WheelJoint* j);

    bool useMotor_ = true;
    JointMotor2D appliedMotor_;
    bool appliedUseMotor_ = true;
    JointSuspension2D appliedSuspension_;
    float appliedMassA_ = 0, appliedMassB_ = 0;
};

template <>
struct FieldTraits<JointSuspension2D> {
    // {"dampingRatio": .., "frequency": .., "angle": ..}; a missing key keeps its default.
    static bool Read(JointSuspension2D& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(JointSuspension2D& dst, const JointSuspension2D& src, const CopyContext&) { dst = src; }
};

}  // namespace hw
