#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

class b2Body;
class b2Joint;
class b2World;

namespace hw {

class PhysicsWorld;
class Rigidbody2D;

struct JointMotor2D {
    float motorSpeed = 0;          // degrees per second
    float maxMotorTorque = 10000;  // N·m
};

// What the joint components share: the body of this object (it needs a Rigidbody2D) held to a
// connected body, or to a fixed point in the world when there is none. The Box2D joint is made
// when the component is switched on and goes when it is switched off or destroyed, never inside
// a step; one whose body goes first is forgotten, not destroyed twice.
class Joint2D : public Component {
public:
    ~Joint2D() override;

    Rigidbody2D* connectedBody = nullptr;  // null: held to a fixed point in the world
    Vec2 anchor;           // in this object's local space
    Vec2 connectedAnchor;  // in the connected object's local space (the world with no body)
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;

    Rigidbody2D* attachedRigidbody() const;
    b2Joint* baseJoint() const { return joint_; }

    template <class D>
    static void ReflectBase(Fields<D>& f) {
        f("connectedBody", &Joint2D::connectedBody)("anchor", &Joint2D::anchor)(
            "connectedAnchor", &Joint2D::connectedAnchor)(
            "autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor)(
            "enableCollision", &Joint2D::enableCollision);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The Box2D joint of the kind between this object's body and the other one (the world's
    // ground body when nothing is connected), with both anchors in world space.
    virtual b2Joint* MakeJoint(b2World& world, b2Body* own, b2Body* other, Vec2 worldAnchor,
                               Vec2 worldConnected) = 0;
    // Designer fields changed at run time reach the joint here, before a step.
    virtual void SyncJoint() {}

    void CreateJoint();
    void DestroyJoint();

private:
    friend class PhysicsWorld;

    void SyncBeforeStep() {
        if (joint_) SyncJoint();
    }
    void DetachFromWorld();

    PhysicsWorld* world_ = nullptr;
    b2Joint* joint_ = nullptr;
};

template <>
struct FieldTraits<JointMotor2D> {
    // {"motorSpeed": .., "maxMotorTorque": ..}; a missing key keeps its default.
    static bool Read(JointMotor2D& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(JointMotor2D& dst, const JointMotor2D& src, const CopyContext&) { dst = src; }
};

}  // namespace hw
