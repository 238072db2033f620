#pragma once
#include <memory>

class b2World;

namespace hw {

class Scene;

// The physics world of one scene (Box2D). Filled in by the physics layer.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    void Step(float dt);
    void DeliverCallbacks();

private:
    Scene& scene_;
    std::unique_ptr<b2World> world_;
};

}  // namespace hw
