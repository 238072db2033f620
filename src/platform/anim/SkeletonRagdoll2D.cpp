#include "platform/anim/SkeletonRagdoll2D.h"

#include "platform/core/FieldTraits.h"

#include <cmath>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "platform/util/Log.h"

namespace hw {

namespace {

// The time over which the animation's own motion is measured as the ragdoll takes over.
constexpr float kVelocitySample = 0.02f;

// How still a ragdoll out of view must keep, and for how long (the physics engine's own wait),
// to sleep.
constexpr float kRestDistance = 0.03f;
constexpr float kRestSeconds = 0.5f;

// Each ragdoll's limbs share a collision group of their own: they never push one another apart
// (overlapping thighs would jitter for ever), while they still meet other ragdolls.
int NextCollisionGroup() {
    static int last = 0;
    last = last == 1 << 30 ? 1 : last + 1;
    return last;
}

float AngleOf(const Affine2& m) { return std::atan2(m.c, m.a) * kRad2Deg; }
Vec2 ScaleOf(const Affine2& m) { return {std::sqrt(m.a * m.a + m.c * m.c), std::sqrt(m.b * m.b + m.d * m.d)}; }

}  // namespace

void SkeletonRagdoll2D::Reflect(Fields<SkeletonRagdoll2D>& f) {
    f("skeletonAnimation", &SkeletonRagdoll2D::skeletonAnimation)("rootMass", &SkeletonRagdoll2D::rootMass)(
        "limbMassScale", &SkeletonRagdoll2D::limbMassScale)("gravityScale", &SkeletonRagdoll2D::gravityScale)(
        "friction", &SkeletonRagdoll2D::friction)("angularDrag", &SkeletonRagdoll2D::angularDrag)(
        "layer", &SkeletonRagdoll2D::layer);
}

SkeletonAnimation* SkeletonRagdoll2D::Animation() const {
    return skeletonAnimation ? skeletonAnimation : GetComponent<SkeletonAnimation>();
}

SkeletonRagdoll2D::SkeletonRagdoll2D() = default;
SkeletonRagdoll2D::~SkeletonRagdoll2D() = default;

// The parts made at Apply come alive there; until then the ragdoll has no bodies.
Rigidbody2D* SkeletonRagdoll2D::RootRigidbody() const {
    return !applied_ || parts_.empty() ? nullptr : parts_.front().body.get();
}

Rigidbody2D* SkeletonRagdoll2D::BodyOfBone(std::string_view bone) const {
    if (!applied_) return nullptr;
    const SkeletonAnimation* anim = Animation();
    int index = anim ? anim->skeleton().FindBone(bone) : -1;
    for (const Part& p : parts_)
        if (p.bone == index) return p.body.get();
    return nullptr;
}

void SkeletonRagdoll2D::BoneVelocities(SkeletonAnimation& anim) {
    const Skeleton& skeleton = anim.skeleton();
    const RagdollData& ragdoll = skeleton.data().ragdoll;
    const Affine2 toWorld = anim.transform().LocalToWorld();
    std::vector<Vec2>& linear = linear_;
    std::vector<float>& angular = angular_;
    linear.assign(ragdoll.bones.size(), {});
    angular.assign(ragdoll.bones.size(), 0);
    // The animation's own motion: the pose a moment ago against the pose now.
    if (anim.isActiveAndEnabled()) {
        if (!earlier_ || earlier_->dataRef() != skeleton.dataRef())
            earlier_ = std::make_unique<Skeleton>(skeleton.dataRef());
        Skeleton& before = *earlier_;
        before.SetToSetupPose();
        anim.state().ApplyEarlier(before, double(kVelocitySample) * anim.state().timeScale);
        before.UpdateWorldTransform();
        for (size_t i = 0; i < ragdoll.bones.size(); ++i) {
            const Affine2& now = skeleton.bones()[size_t(ragdoll.bones[i].bone)].world;
            const Affine2& then = before.bones()[size_t(ragdoll.bones[i].bone)].world;
            linear[i] = toWorld.ApplyVector(Vec2{now.tx - then.tx, now.ty - then.ty}) / kVelocitySample;
            angular[i] = std::remainder(AngleOf(now) - AngleOf(then), 360.0f) / kVelocitySample;
        }
    }
    // The body the skeleton stands on, which may be on its way out as the ragdoll takes over.
    const Rigidbody2D* carrier = anim.GetComponentInParent<Rigidbody2D>();
    if (!carrier || !carrier->body()) return;
    Vec2 v = carrier->velocity(), centre = carrier->worldCenterOfMass();
    float w = carrier->angularVelocity();
    for (size_t i = 0; i < ragdoll.bones.size(); ++i) {
        const Affine2& m = skeleton.bones()[size_t(ragdoll.bones[i].bone)].world;
        Vec2 r = toWorld.Apply({m.tx, m.ty}) - centre;
        linear[i] += v + Vec2{-r.y, r.x} * (w * kDeg2Rad);
        angular[i] += w;
    }
}

void SkeletonRagdoll2D::Apply() {
    if (applied_) return;
    SkeletonAnimation* anim = Animation();
    if (!anim || !gameObject()->activeInHierarchy() || !anim->gameObject()->activeInHierarchy()) return;
    Skeleton& skeleton = anim->skeleton();
    const SkeletonData& data = skeleton.data();
    if (data.ragdoll.empty()) {
        if (!reportedNoRagdoll_)
            Log::Error("SkeletonRagdoll2D on '" + gameObject()->Path() + "': " + data.file + " has no ragdoll");
        reportedNoRagdoll_ = true;
        return;
    }
    applied_ = true;
    BoneVelocities(*anim);
    // Made at the wake-up unless the skeleton came later, or another one.
    if (parts_.empty() || builtFor_ != skeleton.dataRef()) BuildParts(skeleton.dataRef());
    PlaceParts(*anim, linear_, angular_);
}

void SkeletonRagdoll2D::Awake() {
    const SkeletonAnimation* anim = Animation();
    if (!anim || applied_ || !parts_.empty()) return;
    // The animation's field: its skeleton may not be made yet if it wakes after this.
    if (anim->skeletonData && !anim->skeletonData->ragdoll.empty()) BuildParts(anim->skeletonData);
}

void SkeletonRagdoll2D::OnDisable() {
    if (!applied_ || parts_.empty()) return;
    Destroy(container_.get());
    container_.reset();
    parts_.clear();
    builtFor_.reset();
    restPlaces_.clear();
}

void SkeletonRagdoll2D::OnEnable() {
    // Switched on again after it gave its bodies up.
    if (!applied_ || !parts_.empty()) return;
    SkeletonAnimation* anim = Animation();
    if (!anim || !anim->gameObject()->activeInHierarchy()) return;
    const size_t n = anim->skeleton().data().ragdoll.bones.size();
    BuildParts(anim->skeleton().dataRef());
    PlaceParts(*anim, std::vector<Vec2>(n), std::vector<float>(n, 0.0f));
}

void SkeletonRagdoll2D::BuildParts(const SkeletonDataRef& dataRef) {
    // A set made for another skeleton, never switched on: it goes at the end of the frame.
    if (GameObject* old = container_.get()) Destroy(old);
    parts_.clear();
    builtFor_ = dataRef;
    const SkeletonData& data = *dataRef;
    SkeletonAnimation* anim = Animation();
    // Limits count from the setup pose: each hinge's reference is the setup angle between its
    // two bones, taken the same way round as the animated angle it starts from.
    Skeleton setup(dataRef);
    if (!earlier_ || earlier_->dataRef() != dataRef) earlier_ = std::make_unique<Skeleton>(dataRef);
    linear_.reserve(data.ragdoll.bones.size());
    angular_.reserve(data.ragdoll.bones.size());
    restPlaces_.reserve(data.ragdoll.bones.size());
    const int group = NextCollisionGroup();
    // Built switched off, then woken together at Apply, so every hinge finds its parent's body.
    Scene* scene = anim->gameObject()->scene();
    GameObject* container = scene->CreateObject("Ragdoll", &anim->transform());
    container_ = container;
    container->SetActive(false);
    for (size_t i = 0; i < data.ragdoll.bones.size(); ++i) {
        const RagdollBoneData& r = data.ragdoll.bones[i];
        const BoneData& boneData = data.bones[size_t(r.bone)];
        Part part;
        part.bone = r.bone;
        GameObject* o = scene->CreateObject(boneData.name, &container->transform());
        auto* body = o->AddComponent<Rigidbody2D>();
        if (r.circle)
            part.shape = o->AddComponent<CircleCollider2D>();
        else
            part.shape = o->AddComponent<BoxCollider2D>();
        part.shape->collisionGroup = group;
        if (r.jointParent >= 0) {
            const int parentBone = data.ragdoll.bones[size_t(r.jointParent)].bone;
            part.restAngle =
                AngleOf(setup.bones()[size_t(r.bone)].world) - AngleOf(setup.bones()[size_t(parentBone)].world);
            part.hinge = o->AddComponent<HingeJoint2D>();
            part.hinge->connectedBody = parts_[size_t(r.jointParent)].body.get();
            part.hinge->useLimits = r.hasLimits;
            part.hinge->limits = {r.minAngle, r.maxAngle};
        }
        part.body = body;
        parts_.push_back(part);
    }
}

void SkeletonRagdoll2D::PlaceParts(SkeletonAnimation& anim, const std::vector<Vec2>& linear,
                                   const std::vector<float>& angular) {
    Skeleton& skeleton = anim.skeleton();
    const SkeletonData& data = skeleton.data();
    GameObject* container = container_.get();
    if (!container) return;
    container->SetLayer(layer.index);
    for (size_t i = 0; i < parts_.size(); ++i) {
        Part& part = parts_[i];
        Rigidbody2D* body = part.body.get();
        if (!body) continue;
        const RagdollBoneData& r = data.ragdoll.bones[i];
        const BoneData& boneData = data.bones[size_t(r.bone)];
        const Affine2& m = skeleton.bones()[size_t(r.bone)].world;
        part.scale = ScaleOf(m);
        GameObject* o = body->gameObject();
        o->SetLayer(layer.index);
        o->transform().SetLocalPosition({m.tx, m.ty, 0});
        o->transform().SetLocalRotation(AngleOf(m));
        body->mass = i == 0 ? rootMass : rootMass * limbMassScale;
        body->gravityScale = gravityScale;
        body->angularDrag = angularDrag;
        // Along the bone from its joint; a bone without length is as long as it is thick.
        float length = boneData.length > 0 ? boneData.length * part.scale.x : r.thickness * part.scale.y;
        float thickness = r.thickness * part.scale.y;
        if (r.circle)
            static_cast<CircleCollider2D*>(part.shape)->radius = thickness * 0.5f;
        else
            static_cast<BoxCollider2D*>(part.shape)->size = {length, thickness};
        part.shape->offset = {boneData.length > 0 ? length * 0.5f : 0.0f, 0};
        part.shape->friction = friction;
        if (part.hinge) {
            const int parentBone = data.ragdoll.bones[size_t(r.jointParent)].bone;
            float now = AngleOf(m) - AngleOf(skeleton.bones()[size_t(parentBone)].world);
            part.hinge->referenceAngle = now - std::remainder(now - part.restAngle, 360.0f);
        }
    }
    container->SetActive(true);
    for (size_t i = 0; i < parts_.size(); ++i)
        if (Rigidbody2D* body = parts_[i].body.get()) {
            body->SetVelocity(linear[i]);
            body->SetAngularVelocity(angular[i]);
        }
    LateUpdate();
}

void SkeletonRagdoll2D::LateUpdate() {
    if (!applied_) return;
    SkeletonAnimation* anim = Animation();
    if (!anim) return;
    Skeleton& skeleton = anim->skeleton();
    for (const Part& p : parts_) {
        const Rigidbody2D* body = p.body.get();
        if (!body) continue;
        // The body's object sits in the skeleton's space, so its local pose is the bone's.
        const Transform& t = body->transform();
        Bone& bone = skeleton.bones()[size_t(p.bone)];
        bone.held = true;
        bone.heldWorld = Affine2::TRS(t.localPosition().xy(), t.localRotation(), p.scale);
    }
    skeleton.UpdateWorldTransform();
    WatchForRest();
}

void SkeletonRagdoll2D::WatchForRest() {
    const Renderer* picture = Animation()->GetComponent<Renderer>();
    bool awake = false, still = restPlaces_.size() == parts_.size() && !(picture && picture->isVisible());
    for (size_t i = 0; i < parts_.size(); ++i) {
        const Rigidbody2D* body = parts_[i].body.get();
        if (!body) continue;
        awake = awake || body->IsAwake();
        still = still && (body->position() - restPlaces_[i]).Length() <= kRestDistance;
    }
    if (!awake) {
        restPlaces_.clear();
        return;
    }
    if (!still) {
        restPlaces_.clear();
        for (const Part& p : parts_) {
            const Rigidbody2D* body = p.body.get();
            restPlaces_.push_back(body ? body->position() : Vec2{});
        }
        stillSince_ = Time::time();
        return;
    }
    if (Time::time() - stillSince_ < kRestSeconds) return;
    for (const Part& p : parts_)
        if (Rigidbody2D* body = p.body.get()) body->Sleep();
    restPlaces_.clear();
}

}  // namespace hw
