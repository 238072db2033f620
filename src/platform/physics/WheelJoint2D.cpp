#include "platform/physics/WheelJoint2D.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/util/Log.h"

namespace hw {

HW_REGISTER_COMPONENT(WheelJoint2D);

namespace {

// Reads the listed float members of a small struct from a JSON object; absent keys stay.
template <class S, size_t N>
bool ReadStruct(S& out, const nlohmann::json& j, ReadContext& ctx, const char* const (&names)[N],
                float S::*const (&members)[N]) {
    if (!j.is_object()) {
        ctx.Fail("expected an object");
        return false;
    }
    S value = out;
    for (auto& [key, v] : j.items()) {
        if (key == "comment") continue;
        size_t i = 0;
        while (i < N && key != names[i]) ++i;
        if (i == N) {
            ctx.Fail("unknown key \"" + key + "\"");
            return false;
        }
        if (!v.is_number()) {
            ctx.Fail("\"" + key + "\" must be a number");
            return false;
        }
        value.*members[i] = v.template get<float>();
    }
    out = value;
    return true;
}

}  // namespace

bool FieldTraits<JointMotor2D>::Read(JointMotor2D& out, const nlohmann::json& j, ReadContext& ctx) {
    static const char* const names[] = {"motorSpeed", "maxMotorTorque"};
    static float JointMotor2D::*const members[] = {&JointMotor2D::motorSpeed, &JointMotor2D::maxMotorTorque};
    return ReadStruct(out, j, ctx, names, members);
}

bool FieldTraits<JointSuspension2D>::Read(JointSuspension2D& out, const nlohmann::json& j, ReadContext& ctx) {
    static const char* const names[] = {"dampingRatio", "frequency", "angle"};
    static float JointSuspension2D::*const members[] = {&JointSuspension2D::dampingRatio,
                                                         &JointSuspension2D::frequency, &JointSuspension2D::angle};
    return ReadStruct(out, j, ctx, names, members);
}

void WheelJoint2D::Reflect(Fields<WheelJoint2D>& f) {
    f("connectedBody", &WheelJoint2D::connectedBody)("anchor", &WheelJoint2D::anchor)(
        "connectedAnchor", &WheelJoint2D::connectedAnchor)(
        "autoConfigureConnectedAnchor", &WheelJoint2D::autoConfigureConnectedAnchor)(
        "enableCollision", &WheelJoint2D::enableCollision)("useMotor", &WheelJoint2D::useMotor_)(
        "motor", &WheelJoint2D::motor)("suspension", &WheelJoint2D::suspension);
}

WheelJoint2D::~WheelJoint2D() {
    DestroyJoint();
    if (world_) world_->Unregister(this);
}

Rigidbody2D* WheelJoint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void WheelJoint2D::CreateJoint() {
    if (joint_) return;
    GameObject* o = gameObject();
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    if (!own) {
        Log::Error("WheelJoint2D on '" + o->Path() + "' needs a Rigidbody2D on the same object");
        return;
    }
    if (connectedBody == own) {
        Log::Error("WheelJoint2D on '" + o->Path() + "' is connected to its own body");
        return;
    }
    b2Body* a = own->EnsureBody();
    if (!a) return;
    PhysicsWorld* w = own->physicsWorld();
    if (w->isStepping()) return;
    b2Body* b = nullptr;
    if (connectedBody) {
        b = connectedBody->EnsureBody();
        if (b && connectedBody->physicsWorld() != w) {
            Log::Error("WheelJoint2D on '" + o->Path() + "' connects to '" + connectedBody->gameObject()->Path() +
                       "' in another scene");
            return;
        }
    } else {
        b = w->groundBody();
    }
    if (!b) return;

    Vec2 worldAnchor = transform().TransformPoint(anchor);
    Vec2 worldConnected;
    if (autoConfigureConnectedAnchor) {
        worldConnected = worldAnchor;
        connectedAnchor = connectedBody ? connectedBody->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    } else {
        worldConnected = connectedBody ? connectedBody->transform().TransformPoint(connectedAnchor) : connectedAnchor;
    }
    b2WheelJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = a->GetLocalPoint(ToB2(worldAnchor));
    def.localAnchorB = b->GetLocalPoint(ToB2(worldConnected));
    float angle = suspension.angle * kDeg2Rad;
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    def.enableMotor = useMotor_;
    def.motorSpeed = motor.motorSpeed * kDeg2Rad;
    def.maxMotorTorque = std::max(0.0f, motor.maxMotorTorque);
    def.collideConnected = enableCollision;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = static_cast<b2WheelJoint*>(w->world().CreateJoint(&def));
    world_ = w;
    w->Register(this);
    appliedMotor_ = motor;
    appliedUseMotor_ = useMotor_;
    ApplySpring();
}

void WheelJoint2D::ApplySpring() {
    if (!joint_) return;
    b2Body* a = joint_->GetBodyA();
    b2Body* b = joint_->GetBodyB();
    if (suspension.frequency > 0) {
        float stiffness = 0, damping = 0;
        b2LinearStiffness(stiffness, damping, suspension.frequency, std::max(0.0f, suspension.dampingRatio), a, b);
        joint_->SetStiffness(stiffness);
        joint_->SetDamping(damping);
        joint_->EnableLimit(false);
    } else {
        // No spring: the axle holds the wheel where it is.
        joint_->SetStiffness(0);
        joint_->SetDamping(0);
        joint_->SetLimits(0, 0);
        joint_->EnableLimit(true);
    }
    appliedSuspension_ = suspension;
    appliedMassA_ = a->GetMass();
    appliedMassB_ = b->GetMass();
}

void WheelJoint2D::DestroyJoint() {
    if (joint_ && world_ && !world_->isStepping()) world_->world().DestroyJoint(joint_);
    joint_ = nullptr;
}

void WheelJoint2D::SyncBeforeStep() {
    if (!joint_) return;
    if (suspension.angle != appliedSuspension_.angle) {
        // The axis is fixed in a Box2D joint: a new one takes the new angle.
        DestroyJoint();
        CreateJoint();
        if (!joint_) return;
    }
    if (useMotor_ != appliedUseMotor_) SetUseMotor(useMotor_);
    if (motor.motorSpeed != appliedMotor_.motorSpeed || motor.maxMotorTorque != appliedMotor_.maxMotorTorque)
        SetMotor(motor);
    if (suspension.frequency != appliedSuspension_.frequency ||
        suspension.dampingRatio != appliedSuspension_.dampingRatio ||
        joint_->GetBodyA()->GetMass() != appliedMassA_ || joint_->GetBodyB()->GetMass() != appliedMassB_)
        ApplySpring();
}

void WheelJoint2D::SetUseMotor(bool on) {
    useMotor_ = on;
    appliedUseMotor_ = on;
    if (joint_) joint_->EnableMotor(on);
}

void WheelJoint2D::SetMotor(JointMotor2D m) {
    motor = m;
    appliedMotor_ = m;
    if (!joint_) return;
    joint_->SetMotorSpeed(m.motorSpeed * kDeg2Rad);
    joint_->SetMaxMotorTorque(std::max(0.0f, m.maxMotorTorque));
}

float WheelJoint2D::jointSpeed() const { return joint_ ? joint_->GetJointAngularSpeed() * kRad2Deg : 0.0f; }

float WheelJoint2D::jointTranslation() const { return joint_ ? joint_->GetJointTranslation() : 0.0f; }

void WheelJoint2D::OnEnable() { CreateJoint(); }

void WheelJoint2D::OnDisable() { DestroyJoint(); }

void WheelJoint2D::OnDestroy() {
    DestroyJoint();
    if (world_) world_->Unregister(this);
    world_ = nullptr;
}

void WheelJoint2D::DetachFromWorld() {
    joint_ = nullptr;
    world_ = nullptr;
}

}  // namespace hw
