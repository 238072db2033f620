#include "platform/anim/SkeletonRagdoll2D.h"

#include "platform/core/FieldTraits.h"

#include <cmath>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Renderer.h"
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

Rigidbody2D* SkeletonRagdoll2D::RootRigidbody() const { return parts_.empty() ? nullptr : parts_.front().body.get(); }

Rigidbody2D* SkeletonRagdoll2D::BodyOfBone(std::string_view bone) const {
    const SkeletonAnimation* anim = Animation();
    int index = anim ? anim->skeleton().FindBone(bone) : -1;
    for (const Part& p : parts_)
        if (p.bone == index) return p.body.get();
    return nullptr;
}

void SkeletonRagdoll2D::BoneVelocities(SkeletonAnimation& anim, std::vector<Vec2>& linear,
                                       std::vector<float>& angular) const {
    const Skeleton& skeleton = anim.skeleton();
    const RagdollData& ragdoll = skeleton.data().ragdoll;
    const Affine2 toWorld = anim.transform().LocalToWorld();
    linear.assign(ragdoll.bones.size(), {});
    angular.assign(ragdoll.bones.size(), 0);
    // The animation's own motion: the pose a moment ago against the pose now.
    if (anim.isActiveAndEnabled()) {
        Skeleton before(skeleton.dataRef());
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
    std::vector<Vec2> linear;
    std::vector<float> angular;
    BoneVelocities(*anim, linear, angular);
    MakeBodies(*anim, linear, angular);
}

void SkeletonRagdoll2D::OnDisable() {
    if (!applied_ || parts_.empty()) return;
    Destroy(container_.get());
    container_.reset();
    parts_.clear();
    restPlaces_.clear();
}

void SkeletonRagdoll2D::OnEnable() {
    // Switched on again after it gave its bodies up.
    if (!applied_ || !parts_.empty()) return;
    SkeletonAnimation* anim = Animation();
    if (!anim || !anim->gameObject()->activeInHierarchy()) return;
    const size_t n = anim->skeleton().data().ragdoll.bones.size();
    MakeBodies(*anim, std::vector<Vec2>(n), std::vector<float>(n, 0.0f));
}

void SkeletonRagdoll2D::MakeBodies(SkeletonAnimation& anim, const std::vector<Vec2>& linear,
                                   const std::vector<float>& angular) {
    Skeleton& skeleton = anim.skeleton();
    const SkeletonData& data = skeleton.data();
    // Limits count from the setup pose: each hinge's reference is the setup angle between its
    // two bones, taken the same way round as the animated angle it starts from.
    Skeleton setup(skeleton.dataRef());
    const int group = NextCollisionGroup();
    // Built switched off, then woken together, so every hinge finds its parent's body made.
    Scene* scene = anim.gameObject()->scene();
    GameObject* container = scene->CreateObject("Ragdoll", &anim.transform());
    container_ = container;
    container->SetActive(false);
    container->SetLayer(layer.index);
    for (size_t i = 0; i < data.ragdoll.bones.size(); ++i) {
        const RagdollBoneData& r = data.ragdoll.bones[i];
        const BoneData& boneData = data.bones[size_t(r.bone)];
        const Affine2& m = skeleton.bones()[size_t(r.bone)].world;
        Part part;
        part.bone = r.bone;
        part.scale = ScaleOf(m);
        GameObject* o = scene->CreateObject(boneData.name, &container->transform());
        o->SetLayer(layer.index);
        o->transform().SetLocalPosition({m.tx, m.ty, 0});
        o->transform().SetLocalRotation(AngleOf(m));
        auto* body = o->AddComponent<Rigidbody2D>();
        body->mass = i == 0 ? rootMass : rootMass * limbMassScale;
        body->gravityScale = gravityScale;
        body->angularDrag = angularDrag;
        // Along the bone from its joint; a bone without length is as long as it is thick.
        float length = boneData.length > 0 ? boneData.length * part.scale.x : r.thickness * part.scale.y;
        float thickness = r.thickness * part.scale.y;
        Collider2D* shape = nullptr;
        if (r.circle) {
            auto* c = o->AddComponent<CircleCollider2D>();
            c->radius = thickness * 0.5f;
            shape = c;
        } else {
            auto* c = o->AddComponent<BoxCollider2D>();
            c->size = {length, thickness};
            shape = c;
        }
        shape->offset = {boneData.length > 0 ? length * 0.5f : 0.0f, 0};
        shape->friction = friction;
        shape->collisionGroup = group;
        if (r.jointParent >= 0) {
            const int parentBone = data.ragdoll.bones[size_t(r.jointParent)].bone;
            float now = AngleOf(m) - AngleOf(skeleton.bones()[size_t(parentBone)].world);
            float rest = AngleOf(setup.bones()[size_t(r.bone)].world) - AngleOf(setup.bones()[size_t(parentBone)].world);
            auto* hinge = o->AddComponent<HingeJoint2D>();
            hinge->connectedBody = parts_[size_t(r.jointParent)].body.get();
            hinge->referenceAngle = now - std::remainder(now - rest, 360.0f);
            hinge->useLimits = r.hasLimits;
            hinge->limits = {r.minAngle, r.maxAngle};
        }
        part.body = body;
        parts_.push_back(part);
    }
    restPlaces_.reserve(parts_.size());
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
