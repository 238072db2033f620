/*
 * Ties the life of a Box2D joint to its component. CreateJoint checks both bodies, works out the
 * two anchors in world space and leaves the kind of joint to the subclass's MakeJoint; the result
 * is then linked back to the component and registered with the physics world. DestroyJoint undoes
 * the Box2D side only, while OnDestroy and the destructor also unregister.
 */
#include "platform/physics/Joint2D.h"

#include "platform/physics/JointFields.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/util/Log.h"

namespace hw {

bool FieldTraits<JointMotor2D>::Read(JointMotor2D& out, const nlohmann::json& j, ReadContext& ctx) {
    static const char* const names[] = {"motorSpeed", "maxMotorTorque"};
    static float JointMotor2D::*const members[] = {&JointMotor2D::motorSpeed, &JointMotor2D::maxMotorTorque};
    return ReadFloatStruct(out, j, ctx, names, members);
}

// Repeats OnDestroy's cleanup; after OnDestroy both pointers are null and nothing happens here.
Joint2D::~Joint2D() {
    DestroyJoint();
    if (world_) world_->Unregister(this);
}

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Joint2D::CreateJoint() {
    // A second call while a joint exists changes nothing, so a rebuild must call DestroyJoint
    // first.
    if (joint_) return;
    GameObject* o = gameObject();
    const std::string kind = type().name;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    if (!own) {
        Log::Error(kind + " on '" + o->Path() + "' needs a Rigidbody2D on the same object");
        return;
    }
    if (connectedBody == own) {
        Log::Error(kind + " on '" + o->Path() + "' is connected to its own body");
        return;
    }
    b2Body* a = own->EnsureBody();
    if (!a) return;
    PhysicsWorld* w = own->physicsWorld();
    // Box2D locks its world during a step and cannot take a new joint then.
    if (w->isStepping()) return;
    b2Body* b = nullptr;
    if (connectedBody) {
        b = connectedBody->EnsureBody();
        // A Box2D joint can only hold two bodies of the same world.
        if (b && connectedBody->physicsWorld() != w) {
            Log::Error(kind + " on '" + o->Path() + "' connects to '" + connectedBody->gameObject()->Path() +
                       "' in another scene");
            return;
        }
    } else {
        // Box2D joints need two bodies, so the world's ground body stands in for a fixed point.
        b = w->groundBody();
    }
    if (!b) return;

    Vec2 worldAnchor = transform().TransformPoint(anchor);
    Vec2 worldConnected;
    if (autoConfigureConnectedAnchor) {
        // Both anchors start at one point, and connectedAnchor is overwritten to match. With
        // unrotated, unscaled objects, anchor (1, 0) on an object at (2, 3) is world (3, 3); for a
        // connected body at (1, 1), connectedAnchor becomes (2, 2).
        worldConnected = worldAnchor;
        connectedAnchor = connectedBody ? connectedBody->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    } else {
        worldConnected = connectedBody ? connectedBody->transform().TransformPoint(connectedAnchor) : connectedAnchor;
    }
    joint_ = MakeJoint(w->world(), a, b, worldAnchor, worldConnected);
    if (!joint_) return;
    // Lets code that holds only the Box2D joint find its component.
    joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    world_ = w;
    w->Register(this);
}

void Joint2D::DestroyJoint() {
    if (joint_ && world_ && !world_->isStepping()) world_->world().DestroyJoint(joint_);
    // world_ stays set, so the component remains registered until it is destroyed or detached.
    joint_ = nullptr;
}

void Joint2D::OnEnable() { CreateJoint(); }

void Joint2D::OnDisable() { DestroyJoint(); }

void Joint2D::OnDestroy() {
    DestroyJoint();
    if (world_) world_->Unregister(this);
    world_ = nullptr;
}

// Drops the pointers without calling Box2D or Unregister, for a joint that the world has already
// let go. Later cleanup then finds nothing to do.
void Joint2D::DetachFromWorld() {
    joint_ = nullptr;
    world_ = nullptr;
}

}  // namespace hw
