#include "platform/physics/Rigidbody2D.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/util/Log.h"

namespace hw {

namespace {

b2BodyType ToB2Type(BodyType t) {
    switch (t) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// The field can hold any integer, so it is checked before use: EnsureBody and ApplyType both turn
// an unknown value into Dynamic.
bool ValidType(BodyType t) { return t == BodyType::Dynamic || t == BodyType::Kinematic || t == BodyType::Static; }

// Floor for the mass given to Box2D, which would replace a mass of zero or less by 1.
constexpr float kMinMass = 1e-4f;

// Made at start-up, with room for the colliders of any body (see Release).
std::vector<Collider2D*> g_releaseSpare = [] {
    std::vector<Collider2D*> room;
    room.reserve(16);
    return room;
}();

}  // namespace

void Rigidbody2D::Reflect(Fields<Rigidbody2D>& f) {
    f("bodyType", &Rigidbody2D::bodyType)("mass", &Rigidbody2D::mass)("gravityScale", &Rigidbody2D::gravityScale)(
        "linearDrag", &Rigidbody2D::linearDrag)("angularDrag", &Rigidbody2D::angularDrag)(
        "fixedRotation", &Rigidbody2D::fixedRotation)("useCustomCenterOfMass", &Rigidbody2D::useCustomCenterOfMass)(
        "centerOfMass", &Rigidbody2D::centerOfMass);
}

// Does nothing if OnDestroy ran first. Otherwise colliders are let go without being given a new
// home.
Rigidbody2D::~Rigidbody2D() { Release(false); }

// A root has depth 0, its grandchild 2. The world sorts bodies by this, so a parent's pose is
// written before its child's.
int Rigidbody2D::HierarchyDepth() const {
    int d = 0;
    for (const Transform* t = transform().parent(); t; t = t->parent()) ++d;
    return d;
}

b2Body* Rigidbody2D::EnsureBody() {
    if (body_) return body_;
    GameObject* o = gameObject();
    if (dying_ || !o || o->isTemplate() || !o->scene()) return nullptr;
    PhysicsWorld& w = PhysicsWorld::Of(*o->scene());
    if (w.isStepping()) return nullptr;
    if (!ValidType(bodyType)) {
        Log::Error("Rigidbody2D on '" + o->Path() + "': bodyType " + std::to_string(int(bodyType)) +
                   " is not 0 (dynamic), 1 (kinematic) or 2 (static); using dynamic");
        bodyType = BodyType::Dynamic;
    }
    world_ = &w;
    b2BodyDef def;
    def.type = ToB2Type(bodyType);
    def.position = ToB2(transform().position().xy());
    def.angle = transform().rotation() * kDeg2Rad;
    def.linearDamping = std::max(0.0f, linearDrag);
    def.angularDamping = std::max(0.0f, angularDrag);
    def.gravityScale = gravityScale;
    def.fixedRotation = fixedRotation;
    def.enabled = enabled() && o->activeInHierarchy();
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = w.world().CreateBody(&def);
    appliedType_ = bodyType;
    appliedGravity_ = gravityScale;
    appliedLinearDrag_ = linearDrag;
    appliedAngularDrag_ = angularDrag;
    appliedFixedRotation_ = fixedRotation;
    depth_ = HierarchyDepth();
    w.Register(this);
    // The body follows the object's transform; it takes the object's hook over from a collider.
    TransformListener* current = o->transformListener();
    if (!current || dynamic_cast<Collider2D::TransformHook*>(current)) o->SetTransformListener(this);
    ApplyMassData();
    return body_;
}

void Rigidbody2D::ApplyMassData() {
    // The colliders or the centre of mass may have changed.
    extentsKnown_ = false;
    if (!body_ || dying_) return;
    appliedMass_ = mass;
    appliedCustomCenter_ = useCustomCenterOfMass;
    appliedCenter_ = centerOfMass;
    if (body_->GetType() != b2_dynamicBody || world_->isStepping()) return;
    float m = mass > kMinMass ? mass : kMinMass;
    // The colliders' own mass distribution (solid colliders only; a trigger changes no handling),
    // with unit density if they weigh nothing at all.
    float total = 0, originInertia = 0;
    b2Vec2 moment(0, 0);
    for (int pass = 0; pass < 2 && total <= 0; ++pass) {
        total = 0;
        originInertia = 0;
        moment.SetZero();
        for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            float d = pass == 0 ? f->GetDensity() : 1.0f;
            if (!(d > 0)) continue;
            b2MassData fm;
            f->GetShape()->ComputeMass(&fm, d);
            total += fm.mass;
            moment += fm.mass * fm.center;
            originInertia += fm.I;
        }
    }
    b2Vec2 shapeCenter = total > 0 ? (1.0f / total) * moment : b2Vec2(0, 0);
    float centralInertia = total > 0 ? (originInertia - total * b2Dot(shapeCenter, shapeCenter)) * (m / total) : 0;
    b2MassData md;
    md.mass = m;
    md.center = useCustomCenterOfMass ? ToB2(centerOfMass) : shapeCenter;
    float arm = m * b2Dot(md.center, md.center);
    // Box2D takes the inertia about the body origin and subtracts the arm again; an inertia lost
    // in rounding would trip its check, so such a body simply does not turn.
    md.I = centralInertia > 1e-6f * arm && centralInertia > 0 ? centralInertia + arm : 0;
    body_->SetMassData(&md);
}

// During a step it returns without touching appliedType_, so the difference remains and the next
// SyncBeforeStep applies the type.
void Rigidbody2D::ApplyType() {
    if (!body_ || world_->isStepping()) return;
    if (!ValidType(bodyType)) bodyType = BodyType::Dynamic;
    appliedType_ = bodyType;
    if (body_->GetType() != ToB2Type(bodyType)) body_->SetType(ToB2Type(bodyType));
    // SetType makes Box2D recompute the mass from densities, which would drop the field's mass.
    ApplyMassData();
}

// Called by PhysicsWorld::Step, which has already refused a dt that is not above zero, so the
// division below is sound.
void Rigidbody2D::SyncBeforeStep(float dt) {
    if (!body_) return;
    if (bodyType != appliedType_) ApplyType();
    if (gravityScale != appliedGravity_) {
        body_->SetGravityScale(gravityScale);
        appliedGravity_ = gravityScale;
    }
    if (linearDrag != appliedLinearDrag_) {
        body_->SetLinearDamping(std::max(0.0f, linearDrag));
        appliedLinearDrag_ = linearDrag;
    }
    if (angularDrag != appliedAngularDrag_) {
        body_->SetAngularDamping(std::max(0.0f, angularDrag));
        appliedAngularDrag_ = angularDrag;
    }
    if (fixedRotation != appliedFixedRotation_) {
        body_->SetFixedRotation(fixedRotation);
        appliedFixedRotation_ = fixedRotation;
        // SetFixedRotation also resets the mass from densities.
        ApplyMassData();
    }
    if (mass != appliedMass_ || useCustomCenterOfMass != appliedCustomCenter_ ||
        (useCustomCenterOfMass && centerOfMass != appliedCenter_))
        ApplyMassData();
    if (hasPendingMove_) {
        hasPendingMove_ = false;
        // Measured from where the body is now, not from where it was when the move was asked for.
        Vec2 delta = pendingMove_ - FromB2(body_->GetPosition());
        // Box2D moves a body at most b2_maxTranslation per step; a longer move is a teleport.
        if (body_->GetType() == b2_kinematicBody && delta.Length() < 0.99f * b2_maxTranslation) {
            // A short kinematic move is made by velocity, so the body sweeps through the step and
            // pushes what it meets. A move of 0.1 with dt 0.02 needs a velocity of 5; AfterStep
            // then puts the old velocity back.
            savedVelocity_ = FromB2(body_->GetLinearVelocity());
            restoreVelocity_ = true;
            body_->SetLinearVelocity(ToB2(delta / dt));
        } else {
            // Dynamic and static bodies always take this path. The angle is kept.
            body_->SetTransform(ToB2(pendingMove_), body_->GetAngle());
            body_->SetAwake(true);
        }
    }
}

bool Rigidbody2D::MovesFastForItsSize() {
    if (!body_ || body_->GetType() == b2_staticBody) return false;
    const std::uint64_t step = world_->stepCount_;
    if (fastStep_ == step) return fast_;
    const float dt = world_->stepDt_;
    if (!extentsKnown_) {
        const b2Vec2 center = body_->GetLocalCenter();
        float minExtent = std::numeric_limits<float>::max(), maxExtent = 0;
        bool any = false;
        for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            any = true;
            const b2Shape* shape = f->GetShape();
            switch (shape->GetType()) {
                case b2Shape::e_circle: {
                    const auto* c = static_cast<const b2CircleShape*>(shape);
                    minExtent = std::min(minExtent, c->m_radius);
                    maxExtent = std::max(maxExtent, (c->m_p - center).Length() + c->m_radius);
                    break;
                }
                case b2Shape::e_polygon: {
                    // The nearest face from the shape's own centre, the farthest corner from
                    // the body's.
                    const auto* poly = static_cast<const b2PolygonShape*>(shape);
                    for (int i = 0; i < poly->m_count; ++i) {
                        minExtent = std::min(minExtent, b2Dot(poly->m_normals[i], poly->m_vertices[i] - poly->m_centroid) +
                                                            poly->m_radius);
                        maxExtent = std::max(maxExtent, (poly->m_vertices[i] - center).Length() + poly->m_radius);
                    }
                    break;
                }
                default:
                    // A line has no inside to stop in: always fast.
                    minExtent = 0;
                    break;
            }
        }
        minExtent_ = any ? minExtent : 0;
        maxExtent_ = maxExtent;
        extentsKnown_ = true;
    }
    // Box2D's later versions use the same measure: the step's travel, linear plus the farthest
    // point's turn, against half the thinnest part of the body.
    const float travel = body_->GetLinearVelocity().Length() * dt + std::fabs(body_->GetAngularVelocity()) * dt * maxExtent_;
    fastStep_ = step;
    fast_ = travel >= 0.5f * minExtent_;
    return fast_;
}

// Decides who enters the world's step lists. A switched-off body stays in while a move is pending
// or a velocity has to be restored. Whatever changes the answer must mark the lists dirty.
bool Rigidbody2D::TakesPartInSteps() const {
    return body_ && !dying_ && (body_->IsEnabled() || hasPendingMove_ || restoreVelocity_);
}

void Rigidbody2D::AfterStep() {
    if (!body_) return;
    if (restoreVelocity_) {
        body_->SetLinearVelocity(ToB2(savedVelocity_));
        restoreVelocity_ = false;
    }
    if (body_->GetType() == b2_staticBody || !body_->IsEnabled()) return;
    // A body that did not move (asleep, or held) under a transform that has not moved either
    // is where its object stands already.
    const Vec2 p = FromB2(body_->GetPosition());
    const float angle = body_->GetAngle();
    if (written_ && p == writtenPosition_ && angle == writtenAngle_ && transform().WorldMatrixKept()) return;
    transform().SetWorldPoseFromPhysics(p, angle * kRad2Deg);
    written_ = true;
    writtenPosition_ = p;
    writtenAngle_ = angle;
}

void Rigidbody2D::Awake() {
    if (!EnsureBody()) return;
    // Colliders below that woke before this body (it was added at run time) move onto it. The
    // list is kept between calls: a pooled object waking for the first time allocates nothing.
    static std::vector<Collider2D*> below;
    // Pointers left from the previous call may be gone by now.
    below.clear();
    gameObject()->GetComponentsInChildren(below, true);
    for (Collider2D* c : below)
        if (c->host_ != this && c->built_ && c->FindHost() == this) c->Rehome();
}

void Rigidbody2D::OnEnable() {
    // Awake may have failed to get a body, so it is tried again here.
    if (!EnsureBody() || world_->isStepping()) return;
    if (!body_->IsEnabled()) body_->SetEnabled(true);
    world_->MarkStepListsDirty();
    // A child switched off while this object was inactive kept its fixtures on the disabled body.
    for (size_t i = 0; i < world_->colliders_.size(); ++i) {
        Collider2D* c = world_->colliders_[i];
        // Switching the body on puts all its fixtures back into the broad phase, including those
        // of colliders that are off.
        if (c->host_ == this && c->fixtureCount_ > 0 && !c->isActiveAndEnabled()) c->DestroyFixtures();
    }
}

// The body is only switched off, not destroyed, so OnEnable can reuse it with its fixtures.
void Rigidbody2D::OnDisable() {
    if (body_ && !world_->isStepping() && body_->IsEnabled()) body_->SetEnabled(false);
    if (world_) world_->MarkStepListsDirty();
}

void Rigidbody2D::OnDestroy() { Release(true); }

void Rigidbody2D::Release(bool rehomeColliders) {
    if (dying_) return;
    dying_ = true;
    GameObject* o = gameObject();
    if (o && o->transformListener() == this) {
        TransformListener* next = nullptr;
        // At run time a collider of the object takes the hook over; in teardown nobody needs it.
        if (rehomeColliders)
            for (auto& comp : o->components())
                if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && !c->dying_) {
                    next = &c->hook_;
                    break;
                }
        o->SetTransformListener(next);
    }
    if (!world_) return;
    // A list kept between calls, so a ragdoll or a crate that goes allocates nothing; a release
    // inside this one (a collider's own hook) finds it taken and makes its own.
    std::vector<Collider2D*>& spare = g_releaseSpare;
    std::vector<Collider2D*> hosted;
    hosted.swap(spare);
    hosted.clear();
    if (body_) {
        for (Collider2D* c : world_->colliders_)
            if (c->host_ == this) hosted.push_back(c);
        for (Collider2D* c : hosted) {
            c->DestroyFixtures();
            c->host_ = nullptr;
            c->built_ = false;
        }
        world_->world().DestroyBody(body_);
        body_ = nullptr;
    }
    world_->Unregister(this);
    world_ = nullptr;
    // The colliders it carried go to the next body above, or get static bodies of their own.
    if (rehomeColliders)
        for (Collider2D* c : hosted)
            if (!c->dying_ && c->isActiveAndEnabled()) c->CreateFixtures();
    hosted.clear();
    if (hosted.capacity() > spare.capacity()) hosted.swap(spare);
}

// Called from the world's destructor, which is walking its list of bodies: nothing is unregistered
// here, and the body is freed with the Box2D world.
void Rigidbody2D::DetachFromWorld() {
    body_ = nullptr;
    world_ = nullptr;
}

// The object's transform was set: the body follows at once, and so do the colliders on it.
void Rigidbody2D::OnTransformChanged() {
    if (body_ && !world_->isStepping()) {
        const Transform& t = transform();
        b2Vec2 p = ToB2(t.position().xy());
        float a = t.rotation() * kDeg2Rad;
        if (body_->GetPosition() != p || body_->GetAngle() != a) {
            body_->SetTransform(p, a);
            // Moving a sleeping body does not wake it, and it would stay hanging at its new place.
            if (body_->GetType() == b2_dynamicBody) body_->SetAwake(true);
        }
        int d = HierarchyDepth();
        // The depth changes when the object or one of its ancestors gets a new parent; the sort
        // waits until the next step.
        if (d != depth_) {
            depth_ = d;
            world_->MarkOrderDirty();
        }
    }
    Collider2D::ObjectMoved(gameObject());
}

Vec2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : Vec2{}; }

// Without a body the value is dropped, not kept for later.
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body_) body_->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0.0f; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

// A move asked for by MovePosition does not show here until a step has applied it.
Vec2 Rigidbody2D::position() const {
    return body_ ? FromB2(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation(); }

// An impulse changes the velocity at once, a force acts over the next step. On a mass of 2, an
// impulse of 10 adds 5; a force of 10 over 0.02 adds 0.1. Box2D ignores both on bodies that are
// not dynamic.
void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
    if (!body_) return;
    if (mode == ForceMode::Impulse)
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body_->ApplyForceToCenter(ToB2(force), true);
}

// Off the centre of mass this also turns the body: (0, 10) applied 2 to the right of it gives a
// torque of 20.
void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
    if (!body_) return;
    if (mode == ForceMode::Impulse)
        body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else
        body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

// Works in radians, unlike SetAngularVelocity: an impulse of 4 on an inertia of 2 adds 2 radians,
// about 115 degrees, per second.
void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
    if (!body_) return;
    if (mode == ForceMode::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

// With a body the move waits for the next step, and a second call before it replaces the first.
// Without one the transform is set directly, keeping its z.
void Rigidbody2D::MovePosition(Vec2 p) {
    if (!body_) {
        transform().SetPosition({p, transform().position().z});
        return;
    }
    hasPendingMove_ = true;
    pendingMove_ = p;
    // A switched-off body is left out of the steps; the move brings it back for one.
    if (!body_->IsEnabled()) world_->MarkStepListsDirty();
}

// Applied at once, so an impulse given right afterwards already meets the new mass.
void Rigidbody2D::SetMass(float m) {
    mass = m;
    ApplyMassData();
}

// Box2D reports inertia about the body origin; taking off the arm gives it about the centre of
// mass, 8.5 - 6 = 2.5 for the box in ApplyMassData.
float Rigidbody2D::inertia() const {
    if (!body_) return 0;
    b2Vec2 c = body_->GetLocalCenter();
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    return body_ ? FromB2(body_->GetWorldCenter()) : transform().position().xy();
}

Vec2 Rigidbody2D::localCenterOfMass() const {
    if (useCustomCenterOfMass) return centerOfMass;
    return body_ ? FromB2(body_->GetLocalCenter()) : Vec2{};
}

void Rigidbody2D::SetBodyType(BodyType t) {
    bodyType = t;
    ApplyType();
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (body_ && !world_->isStepping()) body_->SetAwake(false);
}

}  // namespace hw
