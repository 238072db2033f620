#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace hw {

class Collider2D;
class GameObject;
class HingeJoint2D;
class Rigidbody2D;
class Skeleton;
class SkeletonAnimation;
struct SkeletonData;
using SkeletonDataRef = std::shared_ptr<const SkeletonData>;

// Turns a skeleton into physics bodies. Apply makes one body for each bone its skeleton file's
// ragdoll lists, with a box or circle sized from the bone and a hinge to the body of the nearest
// listed bone above it, each at the bone's pose of that moment and moving as the bone moved
// (the body under the skeleton and the animation both count). From then on the bones follow
// their bodies every frame, and the picture follows the bones.
//
// The bodies live on child objects of the skeleton's object ("Ragdoll/<bone>"), made switched
// off when the ragdoll wakes (with its scene, at the load), so that a hit in play takes them
// rather than allocating them; they come alive, with their Box2D bodies, at Apply. A ragdoll
// that is switched off after Apply (its zombie taken out of play) gives its bodies up at the
// end of the frame, so a run's spent zombies do not weigh on every later physics step;
// switched on again, it makes them anew where its bones were, at rest. The settings are read
// at Apply.
//
// A ragdoll out of every camera's view that has come to rest goes to sleep as a whole: once no
// body of it has moved more than a few centimetres for half a second, whatever its limbs still
// swing on their hinges. A limb hanging from a hinge swings on for many seconds, and jointed
// limbs lying on the ground can tremble just above the physics engine's own limits for ever.
class SkeletonRagdoll2D : public Component {
public:
    SkeletonRagdoll2D();
    ~SkeletonRagdoll2D() override;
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

    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Part {
        int bone = 0;
        WeakRef<Rigidbody2D> body;
        Collider2D* shape = nullptr;    // on the body's object
        HingeJoint2D* hinge = nullptr;  // on the body's object; null for the root
        float restAngle = 0;            // the setup pose's angle from the parent's bone
        Vec2 scale{1, 1};  // the bone's scale in the skeleton's space
    };
    SkeletonAnimation* Animation() const;
    // How fast each listed bone moved in the world as the ragdoll takes over (units and
    // degrees per second), into linear_ and angular_.
    void BoneVelocities(SkeletonAnimation& anim);
    void WatchForRest();
    // One object per listed bone with its body, shape and hinge, under a switched-off container.
    void BuildParts(const SkeletonDataRef& data);
    // The parts at the bones' pose with the settings as they are now, switched on and moving
    // as given (per ragdoll bone).
    void PlaceParts(SkeletonAnimation& anim, const std::vector<Vec2>& linear, const std::vector<float>& angular);

    std::vector<Part> parts_;
    SkeletonDataRef builtFor_;  // the skeleton the parts were made for
    // The skeleton posed a moment ago, and the velocities taken from it: kept, so Apply allocates
    // nothing.
    std::unique_ptr<Skeleton> earlier_;
    std::vector<Vec2> linear_;
    std::vector<float> angular_;
    // Empty after Apply once the ragdoll was switched off: its bodies went with their container.
    WeakRef<GameObject> container_;
    // Where each body stood when the ragdoll last was seen still, and since when.
    std::vector<Vec2> restPlaces_;
    float stillSince_ = 0;
    bool applied_ = false;
    bool reportedNoRagdoll_ = false;
};

}  // namespace hw
