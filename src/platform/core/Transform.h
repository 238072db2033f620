#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace hw {

class GameObject;

// Position, rotation and scale of a scene object, local to its parent and in the world.
// Only the Z rotation takes part in 2D placement; X and Y Euler angles are kept for the camera's
// tilt effects. Z of the position orders drawing and does not scale.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    Transform* root();
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const { return children_[size_t(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    // A child or deeper descendant by name path ("Body/Wheel"), active or not.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    // Reparents; by default the world placement stays where it was.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e);
    float localRotation() const { return localEuler_.z; }
    void SetLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 position() const;
    void SetPosition(Vec3 p);
    // World Z rotation in degrees (counter-clockwise), not wrapped.
    float rotation() const;
    void SetRotation(float degrees);
    Vec3 eulerAngles() const;
    Vec2 lossyScale() const;

    Vec2 right() const;  // the object's X axis in the world
    Vec2 up() const;     // its Y axis in the world
    Affine2 LocalToWorld() const;
    // A number that changes whenever the world matrix may have: what is worked out from the
    // matrix can be kept while it stays the same.
    std::uint64_t WorldSerial() const;
    // Whether the world matrix worked out last still holds: nothing here or above has changed.
    bool WorldMatrixKept() const { return worldValid_; }
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return LocalToWorld().Inverse().Apply(world); }
    Vec2 TransformDirection(Vec2 local) const { return local.Rotated(rotation()); }

    // Physics writes simulated poses back without teleporting the bodies below.
    void SetWorldPoseFromPhysics(Vec2 position, float degrees);

private:
    friend class GameObject;
    friend class World;
    friend class Scene;
    friend class Instantiator;
    void Changed();
    void Detach();
    // The cached world matrix of this transform and of every one below it is out of date. A
    // transform whose cache is out of date has none below it that is not, so the walk stops at
    // the first one already marked; `ForceInvalidateWorld` starts below a transform that has
    // just been linked or unlinked, where that need not hold.
    void InvalidateWorld() const;
    void ForceInvalidateWorld() const;
    Affine2 LocalMatrix() const;
    float WorldZ() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    // Sine and cosine of the local rotation, kept for the angle they were worked out for: world
    // matrices are asked for many times a frame and most rotations stay put.
    mutable float trigDegrees_ = 0, sin_ = 0, cos_ = 1;
    // The world matrix, kept until this transform or one above it changes: visibility, sprites
    // and physics ask for it many times a frame, and walking up the parents each time costs.
    mutable Affine2 world_{};
    mutable bool worldValid_ = false;
    mutable std::uint64_t worldSerial_ = 0;
};

}  // namespace hw
