#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneState.h"

class b2World;
class b2Contact;
class b2Body;
class b2Fixture;

namespace hw {

class Scene;
class Collider2D;
class Rigidbody2D;
class Joint2D;

// The closest collider a ray met; false when it met none.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point, normal;
    float distance = 0, fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// Every physics layer.
constexpr LayerMask kAllLayers{0xFFFFFFFFu};

// The physics world of one scene (Box2D). Bodies, fixtures and joints are made by the physics
// components; the world steps them, writes the simulated poses back to the transforms and
// hands out the contacts of each step once the step is over.
class PhysicsWorld final : public SceneState {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    // The scene's world, made on first use; IfAny makes none.
    static PhysicsWorld& Of(Scene& scene);
    static PhysicsWorld* IfAny(const Scene& scene);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: designer fields changed since the last step reach the bodies, Box2D
    // steps (8 velocity, 3 position iterations), dynamic and kinematic poses go back to the
    // transforms, parents before children. Contacts that began are queued.
    void Step(float dt);
    // Reports the queued contact begins and trigger entries to the components of both sides.
    void DeliverCallbacks();

    // The closest collider on `mask` along the ray; allocates nothing.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity(),
                         LayerMask mask = kAllLayers) const;
    // Appends every collider on `mask` that overlaps the circle (each once); returns how many.
    int OverlapCircleAll(Vec2 center, float radius, LayerMask mask, std::vector<Collider2D*>& out) const;

    // Whether Box2D times the phases of its steps (b2World::GetProfile); off unless a benchmark
    // asks, since the timing reads the clock some fifty times a step. Process-wide.
    static void SetStepProfiling(bool on);
    static bool stepProfiling();

    b2World& world() { return *world_; }
    const b2World& world() const { return *world_; }
    Scene& scene() const { return scene_; }
    // True while Box2D is inside its step (nothing may change the world then).
    bool isStepping() const;
    int pendingCallbackCount() const { return int(events_.size()); }

    // Physics components register while they own Box2D objects here.
    void Register(Rigidbody2D* rb);
    void Unregister(Rigidbody2D* rb);
    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    void Register(Joint2D* j);
    void Unregister(Joint2D* j);
    // A body changed its place in the hierarchy: the write-back order is sorted again.
    void MarkOrderDirty() { orderDirty_ = true; }
    // A body or collider was switched on or off, or gained or lost its Box2D parts: the lists
    // of what a step looks at are made again before the next one.
    void MarkStepListsDirty() { stepListsDirty_ = true; }
    // A static body at the origin for joints with nothing on their other end.
    b2Body* groundBody();
    // The layer matrix changed: every existing contact is filtered again.
    void RefilterAll();
    // What is wrong with the world's lists of physics components (a gone or foreign one); empty
    // when they are sound.
    void CheckRegistries(std::vector<std::string>& problems) const;

private:
    class Callbacks;
    friend class Callbacks;
    friend class Rigidbody2D;
    friend class Collider2D;

    struct ContactEvent {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool trigger = false;
        int pointCount = 0;
        Vec2 points[2];
        Vec2 normal;           // from a towards b
        Vec2 relativeVelocity;  // b's velocity minus a's at the contact, before the solver
    };

    static void ForgetJoint(Joint2D* j);
    static void ForgetFixture(Collider2D* c, b2Fixture* fixture);
    void SortBodies();
    void UpdateStepLists();
    void DeliverSide(const ContactEvent& e, bool toA);

    Scene& scene_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Callbacks> callbacks_;
    b2Body* ground_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;
    std::vector<ContactEvent> events_;
    // The bodies and colliders a step must sync or write back: pools keep most objects of a
    // section inactive, and going over all of them each step costs more than the rest.
    std::vector<Rigidbody2D*> stepBodies_;
    std::vector<Collider2D*> stepColliders_;
    // The step's length, and the resolved contacts it left out of its time-of-impact pass.
    float stepDt_ = 0;
    std::uint64_t stepCount_ = 0;
    std::vector<b2Contact*> outOfImpactPass_;
    bool stepListsDirty_ = false;
    bool orderDirty_ = false;
    std::uint64_t nextSerial_ = 0;
};

}  // namespace hw
