#pragma once
// Shared by the physics layer's own files: conversions and the links from Box2D objects back
// to the components that own them.
#include <box2d/box2d.h>

#include "platform/core/Math.h"

namespace hw {

class Collider2D;
class Rigidbody2D;
class Joint2D;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline Collider2D* ColliderOf(const b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}
inline Rigidbody2D* RigidbodyOf(const b2Body* b) {
    return b ? reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(b)->GetUserData().pointer) : nullptr;
}
inline Joint2D* JointOf(const b2Joint* j) {
    return j ? reinterpret_cast<Joint2D*>(const_cast<b2Joint*>(j)->GetUserData().pointer) : nullptr;
}

}  // namespace hw
