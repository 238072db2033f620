#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace hw {

class GameObject;
class Rigidbody2D;
class SkeletonAnimation;

// Turns a skeleton into physics bodies. Apply makes one body for each bone its skeleton file's
// ragdoll lists, with a box or circle sized from the bone and a hinge to the body of the nearest
// listed bone above it, each at the bone's pose of that moment and moving as the bone moved
// (the body under the skeleton and the animation both count). From then on the bones follow
// their bodies every frame, and the picture follows the bones.
//
// The bodies live on child objects of the skeleton's object ("Ragdoll/<bone>"). A ragdoll that
// is switched off (its zombie taken out of play) gives its bodies up at the end of the frame,
// so a run's spent zombies do not weigh on every later physics step; switched on again, it
// makes them anew where its bones were, at rest. The settings are read at Apply.
//
// A ragdoll out of every camera's view that has come to rest goes to sleep as a whole: once no
// body of it has moved more than a few centimetres for half a second, whatever its limbs still
// swing on their hinges. A limb hanging from a hinge swings on for many seconds, and jointed
// limbs lying on the ground can tremble just above the physics engine's own limits for ever.
class SkeletonRagdoll2D : public Component {
public:
    SkeletonAnimation* skeletonAnimation = nullptr;  // null: the one on this object
    float rootMass = 10;
    float limbMassScale = 0.25f;  // every other body weighs rootMass times this
    float gravityScale = 1;
    float friction = 0.6f;
    float angularDrag = 0.5f;
    PhysicsLayer layer;

    // Once; later calls, and a skeleton without a ragdoll (logged), do nothing.
    void Apply();
    bool isApplied() const { return applied_; }
    // The body of the ragdoll's root bone, once applied; null before.
    Rigidbody2D* RootRigidbody() const;
    Rigidbody2D* BodyOfBone(std::string_view bone) const;

    static void Reflect(Fields<SkeletonRagdoll2D>& f);

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Part {
        int bone = 0;
        WeakRef<Rigidbody2D> body;
        Vec2 scale{1, 1};  // the bone's scale in the skeleton's space
    };
    SkeletonAnimation* Animation() const;
    // How fast each listed bone moved in the world as the ragdoll takes over (units and
    // degrees per second).
    void BoneVelocities(SkeletonAnimation& anim, std::vector<Vec2>& linear, std::vector<float>& angular) const;
    void WatchForRest();
    // One body per listed bone at the bones' pose, moving as given (per ragdoll bone).
    void MakeBodies(SkeletonAnimation& anim, const std::vector<Vec2>& linear, const std::vector<float>& angular);

    std::vector<Part> parts_;
    // Empty after Apply once the ragdoll was switched off: its bodies went with their container.
    WeakRef<GameObject> container_;
    // Where each body stood when the ragdoll last was seen still, and since when.
    std::vector<Vec2> restPlaces_;
    float stillSince_ = 0;
    bool applied_ = false;
    bool reportedNoRagdoll_ = false;
};

}  // namespace hw
