/*
 * Turns designer fields into Box2D fixtures and keeps both in agreement as fields, poses and
 * parents change. CreateFixtures picks a body, has the subclass's MakeShapes produce shapes in
 * that body's frame, and records what they were built from. SyncBeforeStep and OnObjectMoved
 * compare the present state with that record and rebuild or patch on a difference. Box2D locks its
 * world during a step, so creating and destroying fixtures is skipped while isStepping() holds.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/util/Log.h"

namespace hw {

namespace {

// The tolerance grows with the values: about 0.0001 near zero, about 0.02 when both are near 100.
// NaN is near nothing.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-4f * (1.0f + std::fabs(a) + std::fabs(b)); }

bool NearAffine(const Affine2& x, const Affine2& y) {
    return Near(x.a, y.a) && Near(x.b, y.b) && Near(x.c, y.c) && Near(x.d, y.d) && Near(x.tx, y.tx) &&
           Near(x.ty, y.ty);
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// %g keeps messages short: 0.5 prints as "0.5", where std::to_string would give "0.500000".
std::string Num(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(f));
    return buf;
}

// Box2D welds points closer than half a linear slop and needs a real area: refuse such shapes
// here, with a reason, rather than let its checks fire.
bool CheckConvex(const b2Vec2* p, int n, std::string& error) {
    // Compares all pairs, not just neighbours. A later point that is not finite makes the distance
    // test false, so it is reported on its own turn.
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) {
            error = "point " + std::to_string(i) + " is not a finite number";
            return false;
        }
        for (int j = i + 1; j < n; ++j)
            if (b2DistanceSquared(p[i], p[j]) < b2_linearSlop * b2_linearSlop) {
                error = "points " + std::to_string(i) + " and " + std::to_string(j) + " lie on top of each other";
                return false;
            }
    }
    // area sums to twice the signed area and turning to the total angle turned. A
    // counter-clockwise unit square gives 2 and four quarter turns, 2 pi; clockwise gives the same
    // with a minus sign, hence the absolute values below.
    float area = 0, turning = 0;
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        b2Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        b2Vec2 e1 = b - a, e2 = c - b;
        area += b2Cross(a, b);
        float cross = b2Cross(e1, e2);
        turning += std::atan2(cross, b2Dot(e1, e2));
        // A nearly straight corner has no reliable sign, so points along a side are accepted. The
        // limit scales with the edge lengths, which makes it independent of the shape's size.
        if (std::fabs(cross) <= 1e-9f * (e1.LengthSquared() + e2.LengthSquared())) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        if (s != sign) {
            error = "the points do not form a convex polygon (it turns the other way at point " +
                    std::to_string((i + 1) % n) + ")";
            return false;
        }
    }
    if (std::fabs(area) * 0.5f < 1e-5f) {
        error = "the shape has no area";
        return false;
    }
    // A star turns twice around; a convex outline exactly once.
    if (std::fabs(std::fabs(turning) - 2 * b2_pi) > 0.1f) {
        error = "the outline crosses itself";
        return false;
    }
    return true;
}

}  // namespace

// Edit() counts a version before parsing, so even a failed read makes the shape compare as
// changed.
bool FieldTraits<PointList>::Read(PointList& out, const nlohmann::json& j, ReadContext& ctx) {
    return FieldTraits<std::vector<Vec2>>::Read(out.Edit(), j, ctx);
}

// ---- Collider2D ----

// Bit for bit, as a NaN field must not count as changed at every step.
bool Collider2D::ShapeKey::operator==(const ShapeKey& o) const { return std::memcmp(this, &o, sizeof o) == 0; }

Collider2D::Collider2D() { hook_.owner = this; }

// Does nothing if OnDestroy has already released the collider.
Collider2D::~Collider2D() { Release(true); }

// The hook listens only while the object has no body of its own (the body takes it over).
void Collider2D::TransformHook::OnTransformChanged() { ObjectMoved(owner->gameObject()); }

// Null for an object outside a scene and for a template, which keeps CreateFixtures from building
// anything for them.
PhysicsWorld* Collider2D::WorldForObject() const {
    GameObject* o = gameObject();
    return o && o->scene() && !o->isTemplate() ? &PhysicsWorld::Of(*o->scene()) : nullptr;
}

// The search starts on the collider's own object. A dying body is passed over, so rehoming during
// its teardown finds the next one up.
Rigidbody2D* Collider2D::FindHost() const {
    for (const GameObject* o = gameObject(); o;
         o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
        if (Rigidbody2D* rb = o->GetComponent<Rigidbody2D>(); rb && !rb->dying_) return rb;
    return nullptr;
}

// Box2D bodies have no scale, so the frame is built with scale 1 and the object's scale stays in
// the result. With the host at (10, 0) and the collider at (12, 0), scale 2, local point (0.5, 0)
// lands at (3, 0).
Affine2 Collider2D::ToBodyFrame(const Rigidbody2D* host, const Affine2& toWorld) const {
    // A collider's own static body sits at its object's position, which `toWorld` holds.
    Vec2 at = host ? host->transform().position().xy() : Vec2{toWorld.tx, toWorld.ty};
    float rotation = host ? host->transform().rotation() : transform().rotation();
    return Affine2::TRS(at, rotation, {1, 1}).Inverse() * toWorld;
}

// Once built, answers with the body in use, even if the hierarchy has changed since.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (built_) return host_;
    return FindHost();
}

// Fields that make no shape leave no fixtures, so the body recorded by the build is the fallback.
b2Body* Collider2D::hostBody() const {
    if (fixtureCount_ > 0) return fixtures_[0]->GetBody();
    if (host_) return host_->body_;
    return ownBody_;
}

// An early return leaves built_ false, so a later SyncBeforeStep tries again.
void Collider2D::CreateFixtures() {
    if (built_ || dying_) return;
    GameObject* o = gameObject();
    PhysicsWorld* w = WorldForObject();
    if (!w || w->isStepping()) return;
    Rigidbody2D* host = FindHost();
    b2Body* body = host ? host->EnsureBody() : nullptr;
    if (body) {
        w = host->world_;
        // world_ must still be the world that made ownBody_; it is overwritten only below. No
        // fixture pointer can dangle, as built_ is false here.
        if (ownBody_ && world_) world_->world().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    } else {
        host = nullptr;
        if (!ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToB2(transform().position().xy());
            def.angle = transform().rotation() * kDeg2Rad;
            def.enabled = o->activeInHierarchy();
            ownBody_ = w->world().CreateBody(&def);
        }
        body = ownBody_;
    }
    host_ = host;
    world_ = w;
    // Rebuilds come through here too, so the flag keeps the collider from registering twice.
    if (!registered_) {
        w->Register(this);
        registered_ = true;
    }

    // Adds each shape with the same material. CreateFixture clones the shape, so MakeShapes may
    // pass locals. The limit of two matches fixtures_ and is reached by a two-sided edge.
    struct Sink final : ShapeSink {
        Collider2D* self;
        b2Body* body;
        b2FixtureDef def;
        void Add(const b2Shape& shape) override {
            if (self->fixtureCount_ >= 2) return;
            def.shape = &shape;
            self->fixtures_[self->fixtureCount_++] = body->CreateFixture(&def);
        }
    } sink;
    sink.self = this;
    sink.body = body;
    sink.def.density = std::max(0.0f, density);
    sink.def.friction = std::max(0.0f, friction);
    sink.def.restitution = std::max(0.0f, bounciness);
    sink.def.isSensor = isTrigger;
    // Leads from a fixture back to its collider.
    sink.def.userData.pointer = reinterpret_cast<uintptr_t>(this);

    Affine2 toBody = ToBodyFrame(host, transform().LocalToWorld());
    std::string error;
    if (!MakeShapes(toBody, sink, error))
        Log::Error(type().name + " on '" + o->Path() + "' makes no collision shape: " + error);
    // Set even when no shape could be made, so the same bad fields are not tried and logged again
    // at every step. Changing a shape field starts a new attempt.
    built_ = true;
    builtToBody_ = toBody;
    builtShape_ = CurrentShape();
    // The raw fields are remembered, not the clamped ones: a density of -1 is applied as 0 but
    // still compares equal next time.
    appliedTrigger_ = isTrigger;
    appliedDensity_ = density;
    appliedFriction_ = friction;
    appliedBounciness_ = bounciness;
    appliedLayer_ = o->layer();
    StepListsChanged();
    if (host_) host_->ApplyMassData();
}

// Drops the pointers without touching Box2D; destroying the fixtures is up to the caller.
void Collider2D::ForgetFixtures() {
    for (auto& f : fixtures_) f = nullptr;
    fixtureCount_ = 0;
    built_ = false;
    StepListsChanged();
}

// During a step everything stays, built_ included, so a CreateFixtures call that follows does
// nothing either.
void Collider2D::DestroyFixtures() {
    if (world_ && world_->isStepping()) return;
    // Read before ForgetFixtures clears the count; the host's mass needs updating only if fixtures
    // were really removed.
    bool had = fixtureCount_ > 0;
    for (int i = 0; i < fixtureCount_; ++i) fixtures_[i]->GetBody()->DestroyFixture(fixtures_[i]);
    ForgetFixtures();
    if (had && host_ && host_->body_ && !host_->dying_) host_->ApplyMassData();
}

// host_ is cleared only after the fixtures are gone, so that the old body's mass is updated.
void Collider2D::Rehome() {
    DestroyFixtures();
    host_ = nullptr;
    if (isActiveAndEnabled()) CreateFixtures();
}

// An object has one transform listener, so the collider holding it passes the news to its
// siblings.
void Collider2D::ObjectMoved(GameObject* o) {
    for (size_t i = 0; i < o->components().size(); ++i)
        if (auto* c = dynamic_cast<Collider2D*>(o->components()[i].get())) c->OnObjectMoved();
}

// A child that moves along with its body needs no rebuild: body from 0 to 5 and collider from 1 to
// 6 still leaves an offset of 1.
void Collider2D::OnObjectMoved() {
    if (!registered_ || dying_ || !world_ || world_->isStepping()) return;
    const Affine2 toWorld = transform().LocalToWorld();
    if (ownBody_) {
        b2Vec2 p(toWorld.tx, toWorld.ty);
        float a = transform().rotation() * kDeg2Rad;
        if (ownBody_->GetPosition() != p || ownBody_->GetAngle() != a) ownBody_->SetTransform(p, a);
    }
    if (!built_) return;
    // The object now hangs under another body, or under none.
    if (FindHost() != host_) {
        Rehome();
        return;
    }
    // Scale, or the pose relative to the body, changed: the shape is made again.
    if (!NearAffine(ToBodyFrame(host_, toWorld), builtToBody_)) {
        DestroyFixtures();
        CreateFixtures();
    }
}

void Collider2D::Refresh() {
    if (dying_ || (world_ && world_->isStepping()) || !isActiveAndEnabled()) return;
    DestroyFixtures();
    CreateFixtures();
}

// Changes the existing fixtures in place. Box2D does not update a body's mass on SetDensity, so
// ApplyMassData follows once, after all the changes; friction and bounciness have no part in it.
void Collider2D::ApplyMaterial() {
    bool massChanged = false;
    if (isTrigger != appliedTrigger_) {
        for (int i = 0; i < fixtureCount_; ++i) fixtures_[i]->SetSensor(isTrigger);
        appliedTrigger_ = isTrigger;
        massChanged = true;
    }
    if (density != appliedDensity_) {
        for (int i = 0; i < fixtureCount_; ++i) fixtures_[i]->SetDensity(std::max(0.0f, density));
        appliedDensity_ = density;
        massChanged = true;
    }
    if (friction != appliedFriction_) {
        for (int i = 0; i < fixtureCount_; ++i) fixtures_[i]->SetFriction(std::max(0.0f, friction));
        appliedFriction_ = friction;
    }
    if (bounciness != appliedBounciness_) {
        for (int i = 0; i < fixtureCount_; ++i) fixtures_[i]->SetRestitution(std::max(0.0f, bounciness));
        appliedBounciness_ = bounciness;
    }
    if (massChanged && host_) host_->ApplyMassData();
}

// The inactive case repeats SyncBeforeStep's cleanup condition. The two must agree, or a collider
// with fixtures to give up could be left out of the step lists.
bool Collider2D::TakesPartInSteps() const {
    if (dying_) return false;
    if (isActiveAndEnabled()) return true;
    return fixtureCount_ > 0 && (!enabled() || fixtures_[0]->GetBody()->IsEnabled());
}

// Called wherever the answer of TakesPartInSteps may have changed.
void Collider2D::StepListsChanged() {
    if (world_) world_->MarkStepListsDirty();
}

// The order matters: a rebuild takes in material and layer as well, so those are compared only
// when the fixtures are kept.
void Collider2D::SyncBeforeStep() {
    if (dying_) return;
    if (!isActiveAndEnabled()) {
        // Fixtures stay only on a body that is itself disabled (the whole object went inactive).
        if (fixtureCount_ > 0 && (!enabled() || fixtures_[0]->GetBody()->IsEnabled())) DestroyFixtures();
        return;
    }
    if (!built_) {
        CreateFixtures();
        return;
    }
    // A radius going from 0.5 to 1 differs in values[2]; edited points differ in the version
    // alone.
    if (!(CurrentShape() == builtShape_)) {
        DestroyFixtures();
        CreateFixtures();
        return;
    }
    ApplyMaterial();
    // The layer is not stored in the fixtures. Refilter makes Box2D judge their existing contacts
    // again.
    if (gameObject()->layer() != appliedLayer_) {
        appliedLayer_ = gameObject()->layer();
        for (int i = 0; i < fixtureCount_; ++i) fixtures_[i]->Refilter();
    }
}

// Whoever already holds the listener slot keeps it.
void Collider2D::Awake() {
    GameObject* o = gameObject();
    world_ = WorldForObject();
    if (!o->transformListener()) o->SetTransformListener(&hook_);
}

// An own body that was only switched off still has its fixtures, so waking it is enough and built_
// skips the build.
void Collider2D::OnEnable() {
    StepListsChanged();
    if (ownBody_ && !ownBody_->IsEnabled() && world_ && !world_->isStepping()) ownBody_->SetEnabled(true);
    if (!built_) CreateFixtures();
}

void Collider2D::OnDisable() {
    StepListsChanged();
    // Fixtures left over from a change during a step are given up in SyncBeforeStep.
    if (!world_ || world_->isStepping()) return;
    if (!enabled()) {
        DestroyFixtures();
        return;
    }
    // The object went inactive. Its own static body is switched off as a whole; a collider on a
    // child of a body that stays active gives up its fixtures.
    if (ownBody_) {
        if (ownBody_->IsEnabled()) ownBody_->SetEnabled(false);
    } else if (host_ && host_->gameObject()->activeInHierarchy()) {
        DestroyFixtures();
    }
}

// Handles switching off only; fixtures are made in OnEnable. After an OnDisable that already
// destroyed them, nothing is left to remove.
void Collider2D::OnEnabledChanged() {
    StepListsChanged();
    if (!enabled()) DestroyFixtures();
}

void Collider2D::OnDestroy() { Release(false); }

// Runs once, from OnDestroy or the destructor. dying_ is set first so that nothing called from
// here can build again.
void Collider2D::Release(bool fromDestructor) {
    if (dying_) return;
    dying_ = true;
    GameObject* o = gameObject();
    // The slot must not keep pointing at a hook that is about to vanish with its collider.
    if (o && o->transformListener() == &hook_) {
        TransformListener* next = nullptr;
        // Another collider of the object takes the hook over (teardown needs none).
        if (!fromDestructor)
            for (auto& comp : o->components())
                if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c != this && !c->dying_) {
                    next = &c->hook_;
                    break;
                }
        o->SetTransformListener(next);
    }
    if (world_) {
        if (!world_->isStepping()) {
            // Fixtures go before the body: destroying the body frees its fixtures, and
            // DestroyFixtures would then follow dead pointers.
            DestroyFixtures();
            if (ownBody_) world_->world().DestroyBody(ownBody_);
        }
        if (registered_) world_->Unregister(this);
    }
    ownBody_ = nullptr;
    host_ = nullptr;
    world_ = nullptr;
    registered_ = false;
    ForgetFixtures();
}

// Calls nothing in Box2D. world_ must still be valid on entry, since ForgetFixtures marks its step
// lists.
void Collider2D::DetachFromWorld() {
    ForgetFixtures();
    ownBody_ = nullptr;
    host_ = nullptr;
    world_ = nullptr;
    registered_ = false;
}

Bounds Collider2D::bounds() const {
    if (fixtureCount_ == 0) return {transform().position().xy(), {0, 0}};
    b2AABB total;
    total.lowerBound.Set(0, 0);
    total.upperBound.Set(0, 0);
    // Without this flag the zero box would be merged in, and a shape at (10, 10) would stretch to
    // the origin.
    bool first = true;
    for (int i = 0; i < fixtureCount_; ++i) {
        const b2Shape* shape = fixtures_[i]->GetShape();
        const b2Transform& xf = fixtures_[i]->GetBody()->GetTransform();
        // A chain has one child per segment, so its box is the union of them all.
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB box;
            shape->ComputeAABB(&box, xf, child);
            if (first)
                total = box;
            else
                total.Combine(box);
            first = false;
        }
    }
    return Bounds::FromMinMax(FromB2(total.lowerBound), FromB2(total.upperBound));
}

// Box2D chains have no inside, so this is false for an edge collider.
bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    for (int i = 0; i < fixtureCount_; ++i)
        if (fixtures_[i]->TestPoint(ToB2(worldPoint))) return true;
    return false;
}

// ---- shapes ----

void CircleCollider2D::Reflect(Fields<CircleCollider2D>& f) {
    f.Inherit<Collider2D>();
    f("radius", &CircleCollider2D::radius);
}

Collider2D::ShapeKey CircleCollider2D::CurrentShape() const { return KeyOf(radius, 0); }

// A circle cannot be stretched unevenly, so the larger axis scale counts: radius 0.5 under scale
// (2, 3) becomes 1.5.
bool CircleCollider2D::MakeShapes(const Affine2& toBody, ShapeSink& sink, std::string& error) const {
    float scale = std::max(std::hypot(toBody.a, toBody.c), std::hypot(toBody.b, toBody.d));
    float r = radius * scale;
    Vec2 c = toBody.Apply(offset);
    // Written as !(r > 0) so that NaN is refused too.
    if (!(r > 0) || !std::isfinite(r) || !Finite(c)) {
        error = "the radius " + Num(radius) + " (scaled " + Num(r) + ") must be above 0";
        return false;
    }
    b2CircleShape s;
    s.m_p = ToB2(c);
    s.m_radius = r;
    sink.Add(s);
    return true;
}

void BoxCollider2D::Reflect(Fields<BoxCollider2D>& f) {
    f.Inherit<Collider2D>();
    f("size", &BoxCollider2D::size);
}

Collider2D::ShapeKey BoxCollider2D::CurrentShape() const { return KeyOf(size.x, size.y); }

// Corners are transformed one by one, so rotation and skew carry over. A negative size counts as
// positive; a size of 0 makes corners coincide and is refused.
bool BoxCollider2D::MakeShapes(const Affine2& toBody, ShapeSink& sink, std::string& error) const {
    Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    b2Vec2 corners[4] = {ToB2(toBody.Apply(offset + Vec2{-h.x, -h.y})), ToB2(toBody.Apply(offset + Vec2{h.x, -h.y})),
                         ToB2(toBody.Apply(offset + Vec2{h.x, h.y})), ToB2(toBody.Apply(offset + Vec2{-h.x, h.y}))};
    std::string why;
    if (!CheckConvex(corners, 4, why)) {
        error = "the size (" + Num(size.x) + ", " + Num(size.y) + ") gives no usable box: " + why;
        return false;
    }
    b2PolygonShape s;
    s.Set(corners, 4);
    sink.Add(s);
    return true;
}

void PolygonCollider2D::Reflect(Fields<PolygonCollider2D>& f) {
    f.Inherit<Collider2D>();
    f("points", &PolygonCollider2D::points);
}

// The version stands in for the points, so the comparison costs the same for any number of them.
Collider2D::ShapeKey PolygonCollider2D::CurrentShape() const { return KeyOf(0, 0, points.version()); }

bool PolygonCollider2D::MakeShapes(const Affine2& toBody, ShapeSink& sink, std::string& error) const {
    int n = int(points.size());
    // Must come before the loop, as v has a fixed size.
    if (n < 3 || n > b2_maxPolygonVertices) {
        error = "a polygon needs 3 to 8 points, it has " + std::to_string(n);
        return false;
    }
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) v[i] = ToB2(toBody.Apply(offset + points[size_t(i)]));
    // Checked after the transform, so scale counts: points 0.01 apart shrink to 0.001 at scale 0.1
    // and are refused.
    if (!CheckConvex(v, n, error)) return false;
    b2PolygonShape s;
    s.Set(v, n);
    sink.Add(s);
    return true;
}

void EdgeCollider2D::Reflect(Fields<EdgeCollider2D>& f) {
    f.Inherit<Collider2D>();
    f("points", &EdgeCollider2D::points)("loop", &EdgeCollider2D::loop)("oneSided", &EdgeCollider2D::oneSided);
}

Collider2D::ShapeKey EdgeCollider2D::CurrentShape() const {
    return KeyOf(loop ? 1.0f : 0.0f, oneSided ? 1.0f : 0.0f, points.version());
}

bool EdgeCollider2D::MakeShapes(const Affine2& toBody, ShapeSink& sink, std::string& error) const {
    int n = int(points.size());
    if (n < 2 || (loop && n < 3)) {
        error = loop ? "a closed edge needs at least 3 points, it has " + std::to_string(n)
                     : "an edge needs at least 2 points, it has " + std::to_string(n);
        return false;
    }
    std::vector<b2Vec2> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        v[size_t(i)] = ToB2(toBody.Apply(offset + points[size_t(i)]));
        // Must precede the distance test, which NaN would slip through.
        if (!std::isfinite(v[size_t(i)].x) || !std::isfinite(v[size_t(i)].y)) {
            error = "point " + std::to_string(i) + " is not a finite number";
            return false;
        }
    }
    // For a loop, i reaches n and i % n wraps to 0, testing the closing segment: with 4 points, 3
    // against 0. Only neighbours are compared, so an edge may cross itself.
    for (int i = 1; i < n + (loop ? 1 : 0); ++i)
        if (b2DistanceSquared(v[size_t(i - 1)], v[size_t(i % n)]) <= b2_linearSlop * b2_linearSlop) {
            error = "points " + std::to_string(i - 1) + " and " + std::to_string(i % n) + " lie on top of each other";
            return false;
        }
    // Box2D's chains collide from one side only, the right of the way they run; one chain in
    // each winding makes the edge solid from both, and each keeps the smooth passage over inner
    // corners. A one-sided edge is the reversed chain alone.
    if (oneSided) std::reverse(v.begin(), v.end());
    // Two-sided adds the given order, then the reverse. One-sided starts at the second pass with
    // the points already reversed and adds a single chain.
    for (int pass = oneSided ? 1 : 0; pass < 2; ++pass) {
        b2ChainShape s;
        if (loop) {
            s.CreateLoop(v.data(), n);
        } else {
            // Ghost ends continue the first and last segments straight on.
            b2Vec2 prev = v[0] + (v[0] - v[1]);
            // For a chain starting (0, 0), (1, 0), prev is (-1, 0). A loop needs no ghosts, as its
            // ends are each other's neighbours.
            b2Vec2 next = v[size_t(n - 1)] + (v[size_t(n - 1)] - v[size_t(n - 2)]);
            s.CreateChain(v.data(), n, prev, next);
        }
        sink.Add(s);
        std::reverse(v.begin(), v.end());
    }
    return true;
}

}  // namespace hw
