#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

namespace hw {

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float dt) { world_->Step(dt, 8, 3); }
void PhysicsWorld::DeliverCallbacks() {}

}  // namespace hw
