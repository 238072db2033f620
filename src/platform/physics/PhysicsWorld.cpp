#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_timer.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/Joint2D.h"

namespace hw {
namespace {

constexpr float kMaxRayLength = 100000.0f;

// A contact pair may be reported again by another child edge of a chain while the pair already
// touches; the game hears of a collider pair once, when it first touches.
bool PairAlreadyTouching(b2Contact* contact, const Collider2D* a, const Collider2D* b) {
    b2Body* bodyA = contact->GetFixtureA()->GetBody();
    b2Body* bodyB = contact->GetFixtureB()->GetBody();
    b2Body* body = bodyA->GetType() == b2_staticBody ? bodyB : bodyA;
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* other = e->contact;
        if (other == contact || !other->IsTouching()) continue;
        const Collider2D* oa = ColliderOf(other->GetFixtureA());
        const Collider2D* ob = ColliderOf(other->GetFixtureB());
        if ((oa == a && ob == b) || (oa == b && ob == a)) return true;
    }
    return false;
}

bool Receives(const Collider2D* c) {
    return c && c->IsAlive() && c->isActiveAndEnabled() && c->gameObject()->IsAlive();
}

}  // namespace

// Box2D's hooks into the world: the layer matrix as contact filter, contact begins queued for
// delivery after the step, and joints and fixtures that go with a destroyed body.
class PhysicsWorld::Callbacks final : public b2ContactListener,
                                      public b2ContactFilter,
                                      public b2DestructionListener {
public:
    explicit Callbacks(PhysicsWorld& w) : w_(w) {}

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider2D* a = ColliderOf(fa);
        const Collider2D* b = ColliderOf(fb);
        if (!a || !b) return true;
        if (!a->enabled() || !b->enabled()) return false;
        if (a->collisionGroup != 0 && a->collisionGroup == b->collisionGroup) return false;
        return Physics2D::LayersCollide(a->gameObject()->layer(), b->gameObject()->layer());
    }

    // A body that moves little for its size this step cannot pass through anything, so once
    // the solver has resolved it, its pairs with other such bodies and with fixed ones sit out
    // the step's time-of-impact pass: that pass is there for fast bodies, and resting piles and
    // slow pieces made most of its work. Every pair with a fast body (the car at speed, a piece
    // thrown by a blast) still takes part.
    void PostSolve(b2Contact* contact, const b2ContactImpulse*) override {
        LeaveOutOfImpactPass(contact->GetFixtureA()->GetBody());
        LeaveOutOfImpactPass(contact->GetFixtureB()->GetBody());
    }

    bool Slow(b2Body* b) {
        if (b->GetType() == b2_staticBody) return true;
        Rigidbody2D* rb = RigidbodyOf(b);
        return rb && !rb->MovesFastForItsSize();
    }

    void LeaveOutOfImpactPass(b2Body* b) {
        if (b->GetType() == b2_staticBody) return;
        Rigidbody2D* rb = RigidbodyOf(b);
        if (!rb || rb->impactPassStep_ == w_.stepCount_) return;
        rb->impactPassStep_ = w_.stepCount_;
        if (rb->MovesFastForItsSize()) return;
        for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
            b2Contact* c = e->contact;
            if (!c->IsEnabled() || !Slow(e->other)) continue;
            c->SetEnabled(false);
            w_.outOfImpactPass_.push_back(c);
        }
    }

    // Called inside the step, before the solver touches the pair (or, for a pair found by the
    // continuous pass, before its impact is resolved): the velocities are those of first touch.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b || a == b) return;
        if (PairAlreadyTouching(contact, a, b)) return;
        ContactEvent e;
        e.a = a;
        e.b = b;
        e.trigger = fa->IsSensor() || fb->IsSensor();
        if (!e.trigger) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            int n = std::min(contact->GetManifold()->pointCount, 2);
            e.pointCount = n;
            e.normal = FromB2(wm.normal);
            b2Vec2 at(0, 0);
            for (int i = 0; i < n; ++i) {
                e.points[i] = FromB2(wm.points[i]);
                at += wm.points[i];
            }
            if (n > 0)
                at = (1.0f / float(n)) * at;
            else
                at = 0.5f * (fa->GetBody()->GetWorldCenter() + fb->GetBody()->GetWorldCenter());
            e.relativeVelocity = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(at) -
                                        fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
        }
        w_.events_.push_back(e);
    }

    void SayGoodbye(b2Joint* joint) override {
        if (Joint2D* j = JointOf(joint)) PhysicsWorld::ForgetJoint(j);
    }

    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider2D* c = ColliderOf(fixture)) PhysicsWorld::ForgetFixture(c, fixture);
    }

private:
    PhysicsWorld& w_;
};

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (!scene.physicsState()) scene.SetPhysicsState(std::make_unique<PhysicsWorld>(scene));
    return *IfAny(scene);
}

PhysicsWorld* PhysicsWorld::IfAny(const Scene& scene) { return static_cast<PhysicsWorld*>(scene.physicsState()); }

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      callbacks_(std::make_unique<Callbacks>(*this)) {
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
    world_->SetDestructionListener(callbacks_.get());
    // Room for a level's bodies and colliders (pools, zombies, ragdolls) and a busy step's
    // contacts, so neither waking pooled objects nor steady play allocates.
    events_.reserve(256);
    outOfImpactPass_.reserve(1024);
    bodies_.reserve(1024);
    colliders_.reserve(2048);
    joints_.reserve(512);
    stepBodies_.reserve(1024);
    stepColliders_.reserve(2048);
}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the world (objects moved to another scene) forget their Box2D parts.
    for (Rigidbody2D* rb : bodies_) rb->DetachFromWorld();
    for (Collider2D* c : colliders_) c->DetachFromWorld();
    for (Joint2D* j : joints_) j->DetachFromWorld();
    bodies_.clear();
    colliders_.clear();
    joints_.clear();
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    world_.reset();
}

void PhysicsWorld::ForgetJoint(Joint2D* j) { j->joint_ = nullptr; }

void PhysicsWorld::ForgetFixture(Collider2D* c, b2Fixture* fixture) {
    // The fixture went with its body; the collider no longer holds it.
    int keep = 0;
    for (int i = 0; i < c->fixtureCount_; ++i)
        if (c->fixtures_[i] != fixture) c->fixtures_[keep++] = c->fixtures_[i];
    for (int i = keep; i < 2; ++i) c->fixtures_[i] = nullptr;
    c->fixtureCount_ = keep;
    c->StepListsChanged();
}

bool PhysicsWorld::isStepping() const { return world_->IsLocked(); }

void PhysicsWorld::Register(Rigidbody2D* rb) {
    if (std::find(bodies_.begin(), bodies_.end(), rb) != bodies_.end()) return;
    rb->serial_ = nextSerial_++;
    bodies_.push_back(rb);
    orderDirty_ = true;
    stepListsDirty_ = true;
}

namespace {
template <class T>
void Erase(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
}  // namespace

void PhysicsWorld::Unregister(Rigidbody2D* rb) {
    Erase(bodies_, rb);
    Erase(stepBodies_, rb);
    stepListsDirty_ = true;
}

void PhysicsWorld::Register(Collider2D* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
    stepListsDirty_ = true;
}

void PhysicsWorld::Unregister(Collider2D* c) {
    Erase(colliders_, c);
    Erase(stepColliders_, c);
    stepListsDirty_ = true;
    // Queued contacts of a collider that is gone are dropped.
    for (ContactEvent& e : events_)
        if (e.a == c || e.b == c) e.a = e.b = nullptr;
}

void PhysicsWorld::Register(Joint2D* j) {
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
}

void PhysicsWorld::Unregister(Joint2D* j) { Erase(joints_, j); }

b2Body* PhysicsWorld::groundBody() {
    if (!ground_ && !isStepping()) {
        b2BodyDef def;
        def.type = b2_staticBody;
        ground_ = world_->CreateBody(&def);
    }
    return ground_;
}

void PhysicsWorld::RefilterAll() {
    if (isStepping()) return;
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void PhysicsWorld::CheckRegistries(std::vector<std::string>& problems) const {
    auto check = [&](const Component* c, const char* what) {
        if (!c || !c->IsAlive() || !c->gameObject() || c->gameObject()->scene() != &scene_)
            problems.push_back(std::string("the physics world of '") + scene_.name() + "' holds a gone or foreign " +
                               what);
    };
    for (const Rigidbody2D* rb : bodies_) check(rb, "body");
    for (const Collider2D* c : colliders_) check(c, "collider");
    for (const Joint2D* j : joints_) check(j, "joint");
}

void PhysicsWorld::SortBodies() {
    for (Rigidbody2D* rb : bodies_) rb->depth_ = rb->HierarchyDepth();
    // std::sort works in place: no allocation, and the serial keeps the order stable.
    std::sort(bodies_.begin(), bodies_.end(), [](const Rigidbody2D* a, const Rigidbody2D* b) {
        return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->serial_ < b->serial_;
    });
    orderDirty_ = false;
    stepListsDirty_ = true;
}

void PhysicsWorld::UpdateStepLists() {
    if (orderDirty_) SortBodies();
    if (!stepListsDirty_) return;
    // In the sorted order, so the write-back still goes parents before children.
    stepBodies_.clear();
    for (Rigidbody2D* rb : bodies_)
        if (rb->TakesPartInSteps()) stepBodies_.push_back(rb);
    stepColliders_.clear();
    for (Collider2D* c : colliders_)
        if (c->TakesPartInSteps()) stepColliders_.push_back(c);
    stepListsDirty_ = false;
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0) || isStepping()) return;
    // Field changes and pending moves reach Box2D; collider and joint changes may alter masses,
    // so bodies go first and joints last. Indexed loops: a sync may register new parts, which
    // join the lists after the step.
    UpdateStepLists();
    for (size_t i = 0; i < stepBodies_.size(); ++i) stepBodies_[i]->SyncBeforeStep(dt);
    for (size_t i = 0; i < stepColliders_.size(); ++i) stepColliders_[i]->SyncBeforeStep();
    for (size_t i = 0; i < joints_.size(); ++i) joints_[i]->SyncBeforeStep();

    stepDt_ = dt;
    ++stepCount_;
    world_->Step(dt, 8, 3);
    // A contact left out of the pass is whole again: one that falls asleep now must still carry
    // its bodies into an island when something wakes them.
    for (b2Contact* c : outOfImpactPass_) c->SetEnabled(true);
    outOfImpactPass_.clear();

    UpdateStepLists();
    for (size_t i = 0; i < stepBodies_.size(); ++i) stepBodies_[i]->AfterStep();
}

void PhysicsWorld::DeliverSide(const ContactEvent& e, bool toA) {
    Collider2D* own = toA ? e.a : e.b;
    Collider2D* other = toA ? e.b : e.a;
    Collision2D col;
    col.collider = other;
    col.otherCollider = own;
    col.gameObject = other->gameObject();
    col.relativeVelocity = toA ? e.relativeVelocity : -e.relativeVelocity;
    col.contactCount = e.pointCount;
    // The normal points from the other collider towards this one.
    Vec2 normal = toA ? -e.normal : e.normal;
    for (int i = 0; i < e.pointCount; ++i) col.contacts[i] = {e.points[i], normal};

    GameObject* targets[2] = {own->gameObject(), nullptr};
    if (Rigidbody2D* rb = own->attachedRigidbody(); rb && rb->gameObject() != targets[0])
        targets[1] = rb->gameObject();
    for (GameObject* target : targets) {
        if (!target) continue;
        for (size_t k = 0; k < target->components().size(); ++k) {
            // A callback may deactivate or destroy its own object: the rest of it hears nothing.
            if (!target->activeInHierarchy() || !target->IsAlive()) break;
            Component* c = target->components()[k].get();
            if (!c->IsAlive()) continue;
            if (e.trigger)
                c->OnTriggerEnter2D(other);
            else
                c->OnCollisionEnter2D(col);
        }
    }
}

void PhysicsWorld::DeliverCallbacks() {
    // Callbacks never run inside the step, so they may change the world freely; the queue is
    // only appended to by a step.
    for (size_t i = 0; i < events_.size(); ++i) {
        ContactEvent e = events_[i];
        if (!Receives(e.a) || !Receives(e.b)) continue;
        DeliverSide(e, true);
        // The first side's callbacks may have switched off or removed the second side.
        if (!events_[i].b || !Receives(events_[i].b) || !events_[i].a) continue;
        DeliverSide(e, false);
    }
    events_.clear();
}

namespace {

// A ray against one edge of a chain, solid from the right of the way the chain runs (the side
// Box2D's chains collide on). Box2D's own test misses a ray that passes exactly through a
// vertex, on both edges that meet there, by rounding: ground whose vertices lie on whole
// numbers would have holes for rays at whole numbers. Here the ends count a hair further.
bool RayCastChainEdge(const b2ChainShape& chain, int child, const b2Transform& xf, const b2RayCastInput& in,
                      b2RayCastOutput& out) {
    const b2Vec2 v1 = chain.m_vertices[child], v2 = chain.m_vertices[child + 1];
    const b2Vec2 p1 = b2MulT(xf.q, in.p1 - xf.p), p2 = b2MulT(xf.q, in.p2 - xf.p);
    const b2Vec2 d = p2 - p1, e = v2 - v1;
    b2Vec2 normal(e.y, -e.x);
    if (normal.Normalize() == 0) return false;
    float numerator = b2Dot(normal, v1 - p1);
    if (numerator > 0) return false;  // from behind
    float denominator = b2Dot(normal, d);
    if (denominator == 0) return false;
    float t = numerator / denominator;
    if (t < 0 || t > in.maxFraction) return false;
    float s = b2Dot(p1 + t * d - v1, e) / b2Dot(e, e);
    constexpr float kEndTolerance = 1e-5f;
    if (s < -kEndTolerance || s > 1 + kEndTolerance) return false;
    out.fraction = t;
    out.normal = b2Mul(xf.q, normal);
    return true;
}

class ClosestRay {
public:
    ClosestRay(const b2BroadPhase& bp, LayerMask mask, float length) : bp_(bp), mask_(mask), length_(length) {}
    // Called by the broad phase for each proxy the ray's box meets; the value returned clips
    // the ray (only closer hits count from here on) or, as the input's fraction, leaves it.
    float RayCastCallback(const b2RayCastInput& in, int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(bp_.GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        Collider2D* c = ColliderOf(f);
        if (!c || !mask_.Contains(c->gameObject()->layer()) || !c->isActiveAndEnabled()) return in.maxFraction;
        if (f->IsSensor() && !Physics2D::queriesHitTriggers) return in.maxFraction;
        b2RayCastOutput out;
        const b2Shape* shape = f->GetShape();
        bool met = shape->GetType() == b2Shape::e_chain
                       ? RayCastChainEdge(*static_cast<const b2ChainShape*>(shape), proxy->childIndex,
                                          f->GetBody()->GetTransform(), in, out)
                       : f->RayCast(&out, in, proxy->childIndex);
        if (!met) return in.maxFraction;
        hit.collider = c;
        hit.point = FromB2((1.0f - out.fraction) * in.p1 + out.fraction * in.p2);
        hit.normal = FromB2(out.normal);
        hit.fraction = out.fraction;
        hit.distance = out.fraction * length_;
        return out.fraction;
    }
    RaycastHit2D hit;

private:
    const b2BroadPhase& bp_;
    LayerMask mask_;
    float length_;
};

}  // namespace

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) const {
    Vec2 d = direction.Normalized();
    if (d.SqrLength() == 0 || !(distance > 1e-6f) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return {};
    float length = std::min(distance, kMaxRayLength);
    const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
    ClosestRay cb(bp, mask, length);
    b2RayCastInput in;
    in.p1 = ToB2(origin);
    in.p2 = ToB2(origin + d * length);
    in.maxFraction = 1;
    bp.RayCast(&cb, in);
    return cb.hit;
}

namespace {

class CircleOverlap {
public:
    CircleOverlap(const b2BroadPhase& bp, const b2CircleShape& circle, LayerMask mask, std::vector<Collider2D*>& out,
                  size_t start)
        : bp_(bp), circle_(circle), mask_(mask), out_(out), start_(start) {
        xf_.SetIdentity();
    }
    bool QueryCallback(int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(bp_.GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        Collider2D* c = ColliderOf(f);
        if (!c || !mask_.Contains(c->gameObject()->layer()) || !c->isActiveAndEnabled()) return true;
        if (f->IsSensor() && !Physics2D::queriesHitTriggers) return true;
        for (size_t i = start_; i < out_.size(); ++i)
            if (out_[i] == c) return true;
        if (b2TestOverlap(&circle_, 0, f->GetShape(), proxy->childIndex, xf_, f->GetBody()->GetTransform()))
            out_.push_back(c);
        return true;
    }

private:
    const b2BroadPhase& bp_;
    const b2CircleShape& circle_;
    LayerMask mask_;
    std::vector<Collider2D*>& out_;
    size_t start_;
    b2Transform xf_;
};

}  // namespace

int PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, LayerMask mask, std::vector<Collider2D*>& out) const {
    if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y)) return 0;
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = radius;
    b2AABB box;
    box.lowerBound = ToB2(center - Vec2{radius, radius});
    box.upperBound = ToB2(center + Vec2{radius, radius});
    size_t start = out.size();
    const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
    CircleOverlap query(bp, circle, mask, out, start);
    bp.Query(&query, box);
    return int(out.size() - start);
}

// Box2D's step timers read the clock only while switched on (third_party/box2d/patches).
void PhysicsWorld::SetStepProfiling(bool on) { b2Timer::SetEnabled(on); }
bool PhysicsWorld::stepProfiling() { return b2Timer::IsEnabled(); }

}  // namespace hw
