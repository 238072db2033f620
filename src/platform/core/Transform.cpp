/*
 * Keeps the tree of parents and children and turns the local position, rotation and scale stored
 * in each transform into world values. The setters share one path: store the local value, mark the
 * cached world matrix here and below as out of date, then call Changed so that listeners hear of
 * it. Matrices are worked out again only when asked for, parents first, while rotation and scale
 * are gathered up the parent chain on every call. SetParent also settles whether the object is
 * active under its new parent.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace hw {

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Matches one path part per level: "Body/Wheel" looks for a child "Body", then for "Wheel" below
// it. Where siblings share a name, a later one is tried if the rest of the path is not found under
// the earlier.
Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->owner_->name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* t = child->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// A root gives 0, the same as a first child.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

// Tells no listener; SetParent calls Changed itself once the new link is in place.
void Transform::Detach() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    parent_ = nullptr;
    ForceInvalidateWorld();
}

void Transform::InvalidateWorld() const {
    if (!worldValid_) return;
    ForceInvalidateWorld();
}

void Transform::ForceInvalidateWorld() const {
    worldValid_ = false;
    for (const Transform* child : children_) child->InvalidateWorld();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // A transform put under itself or its own descendant would close a loop, and the walks up the
    // parents would never end.
    if (newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(this))) return;
    // The world values have to be read while the old parent is still linked.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec2 worldScale = lossyScale();
    Vec3 euler = eulerAngles();
    Detach();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    // Detach does nothing for a former root, so the cache is marked here as well.
    ForceInvalidateWorld();
    if (worldPositionStays) {
        Vec2 parentScale = newParent ? newParent->lossyScale() : Vec2{1, 1};
        float parentRot = newParent ? newParent->rotation() : 0.0f;
        // World rotation 90 under a parent at 30 gives local 60. Likewise world scale 3 under a
        // parent scale of 2 gives 1.5; a parent scale of 0 cannot be divided by, so the world
        // scale is kept as it is.
        localEuler_ = {euler.x, euler.y, worldRot - parentRot};
        localScale_ = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y, localScale_.z};
        InvalidateWorld();
        SetPosition(worldPos);
    }
    // Under a parent that is (or is not) active the object may come alive or go to sleep: that
    // is a change like SetActive's, with its OnEnable or OnDisable, not only a flag.
    bool parentActive = newParent ? newParent->owner_->activeInHierarchy() : true;
    bool nowActive = !owner_->isTemplate() && owner_->activeSelf() && parentActive;
    World* engine = World::CurrentOrNull();
    Scene* scene = owner_->scene();
    if (nowActive != owner_->activeInHierarchy() && engine && scene && scene->isLoaded()) {
        if (nowActive)
            engine->Activate(owner_);
        else
            engine->Deactivate(owner_);
    } else {
        owner_->UpdateActiveInHierarchy(parentActive);
    }
    Changed();
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    InvalidateWorld();
    Changed();
}
void Transform::SetLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    InvalidateWorld();
    Changed();
}
void Transform::SetLocalRotation(float degrees) {
    localEuler_.z = degrees;
    InvalidateWorld();
    Changed();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    InvalidateWorld();
    Changed();
}

// Comparing bits lets a NaN angle match itself, which == would not, and tells -0 from 0. The
// starting values (angle 0, sine 0, cosine 1) already agree, so an unrotated transform needs no
// trigonometry.
Affine2 Transform::LocalMatrix() const {
    // Bit for bit the angle the sine and cosine were worked out for (-0 and NaN included).
    if (std::bit_cast<std::uint32_t>(trigDegrees_) != std::bit_cast<std::uint32_t>(localEuler_.z)) {
        float r = localEuler_.z * kDeg2Rad;
        sin_ = std::sin(r);
        cos_ = std::cos(r);
        trigDegrees_ = localEuler_.z;
    }
    return Affine2::TRSFromSinCos(localPosition_.xy(), sin_, cos_, {localScale_.x, localScale_.y});
}

Affine2 Transform::LocalToWorld() const {
    if (!worldValid_) {
        // One counter serves all transforms, so two matrices never share a serial. The first is 1,
        // which leaves 0 for a matrix not yet worked out.
        static std::uint64_t serials = 0;
        Affine2 local = LocalMatrix();
        // Asking the parent brings its cache up to date too. That keeps the rule InvalidateWorld
        // relies on: nothing valid sits below something out of date.
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        worldValid_ = true;
        worldSerial_ = ++serials;
    }
    return world_;
}

std::uint64_t Transform::WorldSerial() const {
    // Without this, a transform that has changed would still hand out its old serial.
    if (!worldValid_) LocalToWorld();
    return worldSerial_;
}

float Transform::WorldZ() const { return parent_ ? parent_->WorldZ() + localPosition_.z : localPosition_.z; }

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    Vec2 p = parent_->LocalToWorld().Apply(localPosition_.xy());
    return {p.x, p.y, parent_->WorldZ() + localPosition_.z};
}

void Transform::SetPosition(Vec3 p) {
    if (!parent_) {
        localPosition_ = p;
    } else {
        // The parent's inverse matrix takes x and y into its space; z is a plain difference, so z
        // 3 under a parent at 5 is stored as -2.
        Vec2 local = parent_->LocalToWorld().Inverse().Apply(p.xy());
        localPosition_ = {local.x, local.y, p.z - parent_->position().z};
    }
    InvalidateWorld();
    Changed();
}

// A plain sum: 350 on the parent and 20 here give 370.
float Transform::rotation() const { return parent_ ? parent_->rotation() + localEuler_.z : localEuler_.z; }

void Transform::SetRotation(float degrees) {
    localEuler_.z = parent_ ? degrees - parent_->rotation() : degrees;
    InvalidateWorld();
    Changed();
}

Vec3 Transform::eulerAngles() const {
    Vec3 e = localEuler_;
    if (parent_) {
        Vec3 pe = parent_->eulerAngles();
        e = {e.x + pe.x, e.y + pe.y, e.z + pe.z};
    }
    return {WrapDegrees360(e.x), WrapDegrees360(e.y), WrapDegrees360(e.z)};
}

// Multiplies axis by axis and ignores rotation, so under a turned parent with uneven scale it is
// not the full effect of the matrix.
Vec2 Transform::lossyScale() const {
    Vec2 s{localScale_.x, localScale_.y};
    if (parent_) {
        Vec2 ps = parent_->lossyScale();
        s = {s.x * ps.x, s.y * ps.y};
    }
    return s;
}

Vec2 Transform::right() const { return Vec2{1, 0}.Rotated(rotation()); }
Vec2 Transform::up() const { return Vec2{0, 1}.Rotated(rotation()); }

// Leaves out Changed, so no listener hears of the move, but still marks the matrices below, so
// children follow. The local pose is taken against the parent's pose at this moment; a parent
// moved afterwards carries this one along.
void Transform::SetWorldPoseFromPhysics(Vec2 p, float degrees) {
    if (!parent_) {
        localPosition_.x = p.x;
        localPosition_.y = p.y;
        localEuler_.z = degrees;
        InvalidateWorld();
        return;
    }
    Vec2 local = parent_->LocalToWorld().Inverse().Apply(p);
    localPosition_.x = local.x;
    localPosition_.y = local.y;
    localEuler_.z = degrees - parent_->rotation();
    InvalidateWorld();
}

// Runs after the new values are stored, so a listener that asks for the world pose gets the new
// one.
void Transform::Changed() {
    if (TransformListener* l = owner_->transformListener()) l->OnTransformChanged();
    for (Transform* child : children_) child->Changed();
}

}  // namespace hw
