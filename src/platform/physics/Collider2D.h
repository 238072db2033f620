#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace hw {

class PhysicsWorld;
class Rigidbody2D;

// The points of a polygon or edge shape. Writes go through assignment or Edit(), which count
// a version, so a collider learns of a change without comparing a long terrain every step.
// Hold Edit()'s reference only for one change: later writes through it go unnoticed.
class PointList {
public:
    PointList() = default;
    PointList(std::initializer_list<Vec2> points) : points_(points) {}
    PointList(std::vector<Vec2> points) : points_(std::move(points)) {}
    PointList(const PointList&) = default;
    PointList& operator=(const PointList& other) { return *this = other.points_; }
    PointList& operator=(std::vector<Vec2> points) {
        points_ = std::move(points);
        ++version_;
        return *this;
    }
    PointList& operator=(std::initializer_list<Vec2> points) { return *this = std::vector<Vec2>(points); }

    std::vector<Vec2>& Edit() {
        ++version_;
        return points_;
    }
    const std::vector<Vec2>& get() const { return points_; }
    std::size_t size() const { return points_.size(); }
    bool empty() const { return points_.empty(); }
    const Vec2& operator[](std::size_t i) const { return points_[i]; }
    std::vector<Vec2>::const_iterator begin() const { return points_.begin(); }
    std::vector<Vec2>::const_iterator end() const { return points_.end(); }
    // Grows with every write; never goes back, so an old value cannot match again.
    std::uint64_t version() const { return version_; }

private:
    std::vector<Vec2> points_;
    std::uint64_t version_ = 0;
};

template <>
struct FieldTraits<PointList> {
    static bool Read(PointList& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(PointList& dst, const PointList& src, const CopyContext&) { dst = src; }
};

// A collision shape of a scene object. It becomes fixtures of the nearest Rigidbody2D on its
// object or above it, placed by the object's position, rotation and scale relative to that
// body; with no body above it, it gets a static body of its own at its object's pose.
// A trigger is a Box2D sensor. Switched off, it stops colliding at once.
//
// Designer fields changed at run time take effect at the next physics step.
class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    bool isTrigger = false;
    Vec2 offset;
    float density = 1;
    float friction = 0.4f;
    float bounciness = 0;
    // Colliders that share a group other than 0 never touch one another, whatever their layers
    // (the limbs of one ragdoll). Set by code before the collider is switched on.
    int collisionGroup = 0;

    // The body whose fixtures this collider gives; null for a collider on its own (static).
    Rigidbody2D* attachedRigidbody() const;
    // World-space bounding box; an empty box at the object's position while it has no shape.
    Bounds bounds() const;
    // Whether a world point lies inside the shape.
    bool OverlapPoint(Vec2 worldPoint) const;

    // Makes the shape again from the fields now, rather than at the next step.
    void Refresh();

    int fixtureCount() const { return fixtureCount_; }
    b2Fixture* fixture(int i = 0) const { return i >= 0 && i < fixtureCount_ ? fixtures_[i] : nullptr; }
    // The Box2D body the fixtures sit on (the attached body's or the collider's own).
    b2Body* hostBody() const;

    template <class D>
    static void ReflectBase(Fields<D>& f) {
        f("isTrigger", &Collider2D::isTrigger)("offset", &Collider2D::offset)("density", &Collider2D::density)(
            "friction", &Collider2D::friction)("bounciness", &Collider2D::bounciness);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Receives the Box2D shapes of a collider in its body's frame.
    class ShapeSink {
    public:
        virtual ~ShapeSink() = default;
        virtual void Add(const b2Shape& shape) = 0;
    };
    // Makes the shapes; `toBody` maps the collider object's local space (offset applied by the
    // caller's points) into the body's frame. False with a reason when the fields cannot make one.
    virtual bool MakeShapes(const Affine2& toBody, ShapeSink& sink, std::string& error) const = 0;
    // The shape fields as they are now, to notice run-time changes before a step: the numbers
    // bit for bit and the point list by its version.
    struct ShapeKey {
        float values[4] = {};
        std::uint64_t pointsVersion = 0;
        bool operator==(const ShapeKey& o) const;
    };
    virtual ShapeKey CurrentShape() const = 0;
    ShapeKey KeyOf(float a, float b, std::uint64_t pointsVersion = 0) const {
        return {{offset.x, offset.y, a, b}, pointsVersion};
    }
    void OnEnabledChanged() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    struct TransformHook final : TransformListener {
        Collider2D* owner = nullptr;
        void OnTransformChanged() override;
    };

    Rigidbody2D* FindHost() const;
    // From the collider's object space (`toWorld` is its LocalToWorld) into the host's frame.
    Affine2 ToBodyFrame(const Rigidbody2D* host, const Affine2& toWorld) const;
    void CreateFixtures();
    void DestroyFixtures();
    void ForgetFixtures();
    void Rehome();
    void OnObjectMoved();
    // Hands a transform change on to every collider of the object.
    static void ObjectMoved(GameObject* object);
    void SyncBeforeStep();
    // Whether SyncBeforeStep has anything to look at: the collider takes part in the world, or
    // holds fixtures it must give up.
    bool TakesPartInSteps() const;
    void StepListsChanged();
    void ApplyMaterial();
    void Release(bool fromDestructor);
    void DetachFromWorld();
    PhysicsWorld* WorldForObject() const;

    TransformHook hook_;
    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
    Rigidbody2D* host_ = nullptr;
    b2Body* ownBody_ = nullptr;
    b2Fixture* fixtures_[2] = {nullptr, nullptr};
    int fixtureCount_ = 0;
    bool dying_ = false;
    bool built_ = false;  // the fields were made into fixtures (or found unusable) and not since undone

    // What the fixtures were built from.
    Affine2 builtToBody_;
    ShapeKey builtShape_;
    bool appliedTrigger_ = false;
    float appliedDensity_ = 0, appliedFriction_ = 0, appliedBounciness_ = 0;
    int appliedLayer_ = 0;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    static void Reflect(Fields<CircleCollider2D>& f);

protected:
    bool MakeShapes(const Affine2& toBody, ShapeSink& sink, std::string& error) const override;
    ShapeKey CurrentShape() const override;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    static void Reflect(Fields<BoxCollider2D>& f);

protected:
    bool MakeShapes(const Affine2& toBody, ShapeSink& sink, std::string& error) const override;
    ShapeKey CurrentShape() const override;
};

// A convex polygon of 3 to 8 points, in either winding. Starts as a unit square.
class PolygonCollider2D : public Collider2D {
public:
    PointList points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static void Reflect(Fields<PolygonCollider2D>& f);

protected:
    bool MakeShapes(const Affine2& toBody, ShapeSink& sink, std::string& error) const override;
    ShapeKey CurrentShape() const override;
};

// A polyline (terrain), solid from both sides; `loop` closes it. Starts as a unit segment.
// `oneSided` makes it solid only on the left of the way its points run (above ground whose points
// run left to right): a body that meets it from the other side passes through, and the world has
// half the edges to keep track of.
class EdgeCollider2D : public Collider2D {
public:
    PointList points{{-0.5f, 0}, {0.5f, 0}};
    bool loop = false;
    bool oneSided = false;
    static void Reflect(Fields<EdgeCollider2D>& f);

protected:
    bool MakeShapes(const Affine2& toBody, ShapeSink& sink, std::string& error) const override;
    ShapeKey CurrentShape() const override;
};

}  // namespace hw
