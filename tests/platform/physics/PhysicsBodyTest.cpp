#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include "PhysicsTestSupport.h"

// Box2D's count of its time-of-impact searches (b2_time_of_impact.cpp).
extern int32 b2_toiCalls;

namespace {

using hwtest::PhysicsTest;
using namespace hw;

class Bodies : public PhysicsTest {};

TEST_F(Bodies, BoxDroppedOnEdgeChainComesToRestAndTheTransformFollows) {
    Ground();  // points left to right: Box2D's one-sided chains would let it fall through
    Rigidbody2D* box = Box("Box", {0, 3});
    Run(3);
    EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(box->velocity().Length(), 0, 0.01f);
    // The step writes the body's pose back to the transform, so the two must agree afterwards.
    EXPECT_NEAR(box->transform().position().y, box->position().y, 1e-5f);
    EXPECT_NEAR(box->transform().position().x, box->position().x, 1e-5f);

    // Moving the transform teleports the body at once; it falls again from there.
    box->transform().SetPosition({5, 4, 0});
    EXPECT_FLOAT_EQ(box->position().x, 5);
    EXPECT_FLOAT_EQ(box->position().y, 4);
    box->transform().SetRotation(30);
    // The angle is read before any step runs, so it came straight from the transform write.
    EXPECT_NEAR(box->rotation(), 30, 1e-4f);
    Run(3);
    EXPECT_NEAR(box->position().x, 5, 0.5f);
    EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
}

// Box2D's timing of its steps reads the clock only while step profiling is on: its profile is
// zero otherwise, and measures the steps once it is switched on.
TEST_F(Bodies, Box2DTimesItsStepsOnlyWhileStepProfilingIsOn) {
    Ground();
    for (int i = 0; i < 20; ++i) Box("Box", {float(i % 5) * 1.1f, 1.0f + float(i / 5) * 1.1f});
    Run(0.5);
    EXPECT_FALSE(PhysicsWorld::stepProfiling());
    EXPECT_EQ(world().world().GetProfile().step, 0.0f);
    EXPECT_EQ(world().world().GetProfile().solve, 0.0f);
    PhysicsWorld::SetStepProfiling(true);
    float longest = 0;
    for (int i = 0; i < 25; ++i) {
        Run(0.02);
        longest = std::max(longest, world().world().GetProfile().step);
    }
    PhysicsWorld::SetStepProfiling(false);
    EXPECT_GT(longest, 0.0f);
    EXPECT_LT(longest, 1000.0f);
}

// The box a body is filed under in Box2D's broad phase.
b2AABB TreeBox(const b2World& world, const b2Fixture* fixture) {
    struct Find {
        const b2BroadPhase* bp;
        const b2Fixture* fixture;
        int id = -1;
        bool QueryCallback(int proxyId) {
            if (static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId))->fixture != fixture) return true;
            id = proxyId;
            return false;
        }
    };
    const b2BroadPhase& bp = world.GetContactManager().m_broadPhase;
    Find find{&bp, fixture};
    bp.Query(&find, fixture->GetAABB(0));
    EXPECT_GE(find.id, 0);
    if (find.id >= 0) return bp.GetFatAABB(find.id);
    b2AABB none;
    none.lowerBound.SetZero();
    none.upperBound.SetZero();
    return none;
}

// A body flying at 30 m/s keeps the box it is filed under for several steps, until it leaves it
// (Box2D on its own files a body that fast anew every step, and searches for its new pairs each
// time); once it stops, it gets a tight box again. Flying through, it still meets a crate.
TEST_F(Bodies, AFastBodyKeepsItsBroadPhaseBoxUntilItLeavesIt) {
    Rigidbody2D* ball = Ball("Ball", {0, 5});
    ball->gravityScale = 0;
    ball->SetVelocity({30, 0});
    Run(0.1);
    const b2Fixture* fixture = ball->body()->GetFixtureList();
    int refiled = 0;
    const float from = ball->position().x;
    b2AABB last = TreeBox(world().world(), fixture);
    for (int i = 0; i < 25; ++i) {
        Run(0.02);
        b2AABB box = TreeBox(world().world(), fixture);
        EXPECT_TRUE(box.Contains(fixture->GetAABB(0)));
        if (box.lowerBound != last.lowerBound || box.upperBound != last.upperBound) ++refiled;
        last = box;
    }
    // 0.6 m a step.
    const float steps = (ball->position().x - from) / 0.6f;
    EXPECT_GT(steps, 20);
    EXPECT_LE(float(refiled) * 3, steps);

    ball->SetVelocity({0, 0});
    Run(0.1);
    b2AABB still = TreeBox(world().world(), fixture), tight = fixture->GetAABB(0);
    EXPECT_NEAR(still.upperBound.x - still.lowerBound.x, tight.upperBound.x - tight.lowerBound.x + 0.2f, 0.01f);

    Rigidbody2D* crate = Box("Crate", {ball->position().x + 20, 5});
    crate->gravityScale = 0;
    ball->SetVelocity({30, 0});
    Run(1);
    EXPECT_GT(crate->velocity().x, 5.0f);
    EXPECT_LT(ball->position().x, crate->position().x);
}

// Box2D's time of impact (patched) answers the pairs that a quick bound settles itself and
// hands the others to its search: over a spread of shapes thrown and spun past a piece of
// ground, resting on it, and passing each other, it and the search alone say touching or not
// alike, and the same time when touching; and the quick answer settles many of them.
TEST(TimeOfImpact, AQuickAnswerIsTheOneTheSearchGives) {
    b2EdgeShape edge;
    edge.SetOneSided({-3, -0.2f}, {-2, 0}, {2, 0.3f}, {3, 0.3f});
    b2PolygonShape plank, crate;
    plank.SetAsBox(1.0f, 0.05f);
    crate.SetAsBox(0.5f, 0.5f, {0.1f, 0}, 0.3f);
    b2CircleShape wheel;
    wheel.m_radius = 0.4f;
    const b2Shape* movers[] = {&plank, &crate, &wheel};

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    int touching = 0, apart = 0, quick = 0;
    for (int i = 0; i < 20000; ++i) {
        const b2Shape* mover = movers[i % 3];
        const bool againstEdge = i % 4 != 3;
        b2TOIInput in;
        in.proxyA.Set(againstEdge ? static_cast<const b2Shape*>(&edge) : &crate, 0);
        in.proxyB.Set(mover, 0);
        // Every field by name: b2Vec2's constructor leaves it as it finds it, even under {}.
        in.sweepA.localCenter = {0, 0};
        in.sweepA.c0 = in.sweepA.c = againstEdge ? b2Vec2(0, 0) : b2Vec2(unit(rng), unit(rng));
        in.sweepA.a0 = in.sweepA.a = againstEdge ? 0.0f : unit(rng);
        in.sweepA.alpha0 = 0;
        // From resting a hair above the ground to flying at 60 m/s and spinning.
        const float height = i % 5 == 0 ? 0.5f + 0.02f * (unit(rng) + 1) : 2.0f * (unit(rng) + 1);
        const float speed = i % 2 ? 0.05f : 1.2f;
        in.sweepB.localCenter = {0, 0};
        in.sweepB.c0 = {2.5f * unit(rng), height};
        in.sweepB.c = in.sweepB.c0 + speed * b2Vec2(unit(rng), unit(rng));
        in.sweepB.a0 = 3 * unit(rng);
        in.sweepB.a = in.sweepB.a0 + (i % 3 ? 0.02f : 1.5f) * unit(rng);
        in.sweepB.alpha0 = 0;
        in.tMax = 1;

        b2TOIOutput ours, theirs;
        const int32 searches = b2_toiCalls;
        b2TimeOfImpact(&ours, &in);
        if (b2_toiCalls == searches) ++quick;
        b2TimeOfImpactSearch(&theirs, &in);
        const bool oursTouch = ours.state == b2TOIOutput::e_touching, theirsTouch = theirs.state == b2TOIOutput::e_touching;
        ASSERT_EQ(oursTouch, theirsTouch) << "case " << i;
        if (theirsTouch) {
            ASSERT_EQ(ours.t, theirs.t) << "case " << i;
            ++touching;
        } else {
            ++apart;
        }
    }
    // The spread holds both answers in number.
    EXPECT_GT(touching, 1000);
    EXPECT_GT(apart, 1000);
    // Most pairs that stay apart never reach the search.
    EXPECT_GT(quick, apart / 2);
}

// A ball thrown at the edge from above or below: a two-sided edge stops both, a one-sided one
// only the ball on the left of its points' way (above, for points running left to right).
// Box2D's broad phase (patched): a query pushes only the nodes whose boxes overlap, and a new
// pair looks for its contact on the shorter of its bodies' lists. Every proxy that overlaps is
// still met exactly once, and a body lying across many edges of the ground, with others lying
// on it, holds one contact per pair of shapes.
TEST(BroadPhase, QueriesMeetEveryOverlappingProxyOnceAndEveryPairHasOneContact) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(-50, 50), size(0.1f, 6);
    b2DynamicTree tree;
    std::vector<std::pair<int32, b2AABB>> proxies;
    for (int i = 0; i < 400; ++i) {
        b2AABB box;
        box.lowerBound = {at(random), at(random)};
        box.upperBound = box.lowerBound + b2Vec2(size(random), size(random));
        const int32 id = tree.CreateProxy(box, nullptr);
        proxies.emplace_back(id, tree.GetFatAABB(id));
    }
    struct Collect {
        std::vector<int32> met;
        bool QueryCallback(int32 id) {
            met.push_back(id);
            return true;
        }
    };
    for (int q = 0; q < 200; ++q) {
        b2AABB query;
        query.lowerBound = {at(random), at(random)};
        query.upperBound = query.lowerBound + b2Vec2(size(random) * 3, size(random) * 3);
        Collect c;
        tree.Query(&c, query);
        std::vector<int32> expected;
        for (const auto& [id, box] : proxies)
            if (b2TestOverlap(box, query)) expected.push_back(id);
        std::sort(c.met.begin(), c.met.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(c.met, expected) << "query " << q;
    }

    b2World world({0, -10});
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    std::vector<b2Vec2> line;
    for (int i = 200; i >= -40; --i) line.push_back({float(i) * 0.5f, 0});  // solid on its right: above
    b2ChainShape chain;
    chain.CreateChain(line.data(), int32(line.size()), line.front() - b2Vec2(1, 0), line.back() + b2Vec2(1, 0));
    ground->CreateFixture(&chain, 0);
    b2BodyDef plankDef;
    plankDef.type = b2_dynamicBody;
    plankDef.position = {0, 0.2f};
    b2Body* plank = world.CreateBody(&plankDef);
    b2PolygonShape long_;
    long_.SetAsBox(8, 0.2f);
    plank->CreateFixture(&long_, 1);
    for (int i = -3; i <= 3; ++i) {
        b2BodyDef boxDef;
        boxDef.type = b2_dynamicBody;
        boxDef.position = {float(i) * 2, 0.7f};
        b2PolygonShape square;
        square.SetAsBox(0.3f, 0.3f);
        world.CreateBody(&boxDef)->CreateFixture(&square, 1);
    }
    // Slid along, the plank is filed anew in the tree again and again and meets the pairs it
    // already has.
    for (int step = 0; step < 150; ++step) {
        if (step >= 50) plank->SetLinearVelocity({8, plank->GetLinearVelocity().y});
        world.Step(0.02f, 8, 3);
    }
    EXPECT_GT(plank->GetPosition().x, 10);
    std::vector<std::array<const void*, 4>> pairs;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        std::array<const void*, 4> key{c->GetFixtureA(), c->GetFixtureB(),
                                       reinterpret_cast<const void*>(std::intptr_t(c->GetChildIndexA())),
                                       reinterpret_cast<const void*>(std::intptr_t(c->GetChildIndexB()))};
        if (key[0] > key[1]) std::swap(key[0], key[1]), std::swap(key[2], key[3]);
        pairs.push_back(key);
    }
    EXPECT_GT(pairs.size(), 30u) << "the plank lies across many edges";
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(std::adjacent_find(pairs.begin(), pairs.end()), pairs.end()) << "a pair with two contacts";
}

TEST_F(Bodies, AnEdgeIsSolidFromBothSidesUnlessOneSided) {
    struct Case {
        std::vector<Vec2> points;
        bool oneSided;
        float from;  // the ball's height, thrown towards the edge at y = 0
        bool stopped;
    };
    const std::vector<Vec2> leftToRight{{-20, 0}, {20, 0}}, rightToLeft{{20, 0}, {-20, 0}};
    for (const Case& c : {Case{leftToRight, false, 3, true}, Case{leftToRight, false, -3, true},
                          Case{leftToRight, true, 3, true}, Case{leftToRight, true, -3, false},
                          Case{rightToLeft, true, 3, false}, Case{rightToLeft, true, -3, true}}) {
        SCOPED_TRACE(std::string(c.oneSided ? "one-sided" : "two-sided") + (c.points == leftToRight ? " ltr" : " rtl") +
                     " from " + std::to_string(c.from));
        GameObject* ground = Ground(c.points);
        auto* edge = ground->GetComponent<EdgeCollider2D>();
        edge->oneSided = c.oneSided;
        edge->Refresh();
        Rigidbody2D* ball = Ball("Ball", {0, c.from});
        ball->gravityScale = 0;
        ball->SetVelocity({0, c.from > 0 ? -6.0f : 6.0f});
        Run(1);
        bool stayed = c.from > 0 ? ball->position().y > 0.4f : ball->position().y < -0.4f;
        EXPECT_EQ(stayed, c.stopped);
        DestroyImmediate(ball->gameObject());
        DestroyImmediate(ground);
    }
}

// Bodies that move far for their size in a step keep the time-of-impact pass, so nothing fast
// passes through one-sided ground; slow ones resting on each other leave it out and still rest.
TEST_F(Bodies, FastThinBodiesMeetTheGroundAndRestingPilesStayPiled) {
    Ground();
    struct Case {
        const char* name;
        Vec2 size;  // a ball when y is 0
        Vec2 velocity;
        float spin;  // degrees per second
    };
    const Case cases[] = {
        {"plank dropped flat", {2, 0.1f}, {0, -60}, 0},
        {"plank thrown edge-on", {0.1f, 2}, {25, -45}, 0},
        {"small ball", {0.05f, 0}, {10, -80}, 0},
        {"spinning stick", {3, 0.08f}, {0, -30}, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody2D* body = c.size.y > 0 ? Box(c.name, {0, 3}, c.size) : Ball(c.name, {0, 3}, c.size.x);
        body->SetVelocity(c.velocity);
        body->SetAngularVelocity(c.spin);
        Run(1.5);
        EXPECT_GT(body->position().y, 0) << "above the ground it hit";
        DestroyImmediate(body->gameObject());
    }
    // A plank touching a crate as both are thrown down: the pair the solver resolved does not
    // take the plank's way to the ground out of the pass.
    {
        Rigidbody2D* plank = Box("Carrier", {0, 3}, {2, 0.1f});
        Rigidbody2D* crate = Box("Load", {0, 3.55f});
        plank->SetVelocity({0, -50});
        crate->SetVelocity({0, -50});
        Run(1.5);
        EXPECT_GT(plank->position().y, 0);
        EXPECT_GT(crate->position().y, 0);
        DestroyImmediate(plank->gameObject());
        DestroyImmediate(crate->gameObject());
    }
    // A stack of three crates and a plank on top sit out the pass once settled, and stay put.
    std::vector<Rigidbody2D*> pile;
    for (int i = 0; i < 3; ++i) pile.push_back(Box("Crate" + std::to_string(i), {4, 0.5f + float(i)}));
    pile.push_back(Box("Plank", {4, 3.05f}, {2, 0.1f}));
    Run(3);
    for (size_t i = 0; i < pile.size(); ++i) {
        SCOPED_TRACE(pile[i]->gameObject()->name());
        EXPECT_NEAR(pile[i]->position().x, 4, 0.05f);
        EXPECT_NEAR(pile[i]->position().y, i < 3 ? 0.5f + float(i) : 3.05f, 0.05f);
    }
    // Knocked hard from the side, the top crates fly and land on the ground, not through it.
    pile[2]->SetVelocity({30, -20});
    pile[3]->SetVelocity({-20, -40});
    Run(2);
    for (Rigidbody2D* b : pile) EXPECT_GT(b->position().y, 0) << b->gameObject()->name();
}

// A body that does not move is not written back again, unless a body above it moved its object:
// a body at rest on a child of a falling body stays where it rests, and so does its object.
TEST_F(Bodies, ABodyAtRestUnderAFallingOneKeepsItsObjectWhereItRests) {
    Ground();
    Rigidbody2D* faller = Ball("Faller", {0, 8});
    Rigidbody2D* resting = Box("Resting", {6, 0.5f});
    resting->transform().SetParent(&faller->transform());
    Run(1.5);
    ASSERT_FALSE(resting->IsAwake()) << "the box has gone to sleep on the ground";
    ASSERT_LT(faller->position().y, 7) << "while the ball fell";
    EXPECT_NEAR(resting->transform().position().x, resting->position().x, 1e-4f);
    EXPECT_NEAR(resting->transform().position().y, resting->position().y, 1e-4f);
    EXPECT_NEAR(resting->position().y, 0.5f, 0.03f);
}

TEST_F(Bodies, ChildCollidersBecomeFixturesOfTheBodyAbove) {
    auto* car = Make("Car");
    car->transform().SetPosition({2, 5, 0});
    car->transform().SetRotation(90);
    auto* rb = car->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    auto* part = Make("Part", &car->transform());
    part->transform().SetLocalPosition({1, 0, 0});
    part->transform().SetLocalScale({2, 2, 1});
    // The body above already exists, so the circle joins it rather than getting a static body. In
    // the body's frame it sits at (1, 0). The car's 90 degree turn points that upwards, so in the
    // world it is at (2, 5 + 1) = (2, 6).
    auto* circle = part->AddComponent<CircleCollider2D>();

    EXPECT_EQ(circle->attachedRigidbody(), rb);
    ASSERT_EQ(circle->fixtureCount(), 1);
    EXPECT_EQ(circle->hostBody(), rb->body());
    auto* shape = static_cast<b2CircleShape*>(circle->fixture()->GetShape());
    EXPECT_NEAR(shape->m_p.x, 1, 1e-5f);  // in the body's frame
    EXPECT_NEAR(shape->m_p.y, 0, 1e-5f);
    EXPECT_NEAR(shape->m_radius, 1, 1e-5f);  // scaled by 2
    Bounds b = circle->bounds();             // rotated 90°: the part sits above the car
    EXPECT_NEAR(b.center.x, 2, 0.02f);
    EXPECT_NEAR(b.center.y, 6, 0.02f);
    EXPECT_EQ(bodyCount(), 1);

    // Scaling the child later makes its shape again.
    part->transform().SetLocalScale({1, 1, 1});
    // The fixture is fetched afresh, because a remade shape leaves the earlier shape pointer
    // stale. The radius is back to its own 0.5 without a step in between.
    EXPECT_NEAR(static_cast<b2CircleShape*>(circle->fixture()->GetShape())->m_radius, 0.5f, 1e-5f);
}

TEST_F(Bodies, ColliderWithoutBodyGetsAStaticOneAndMovesOntoABodyAddedLater) {
    auto* o = Make("Crate");
    o->transform().SetPosition({3, 1, 0});
    auto* box = o->AddComponent<BoxCollider2D>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    ASSERT_NE(box->hostBody(), nullptr);
    EXPECT_EQ(box->hostBody()->GetType(), b2_staticBody);
    EXPECT_FLOAT_EQ(box->hostBody()->GetPosition().x, 3);
    // A collider's own static body follows its transform too, at once.
    o->transform().SetPosition({4, 1, 0});
    EXPECT_FLOAT_EQ(box->hostBody()->GetPosition().x, 4);

    // The new body takes over the collider that is already there, so the order in which the two
    // are added does not matter.
    auto* rb = o->AddComponent<Rigidbody2D>();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(box->hostBody(), rb->body());
    EXPECT_EQ(bodyCount(), 1) << "the collider's own static body is gone";
}

TEST_F(Bodies, PrefabWhoseColliderComesBeforeItsBodyWakesInDocumentOrder) {
    // The collider wakes first: the body is made on its demand, and there is only one.
    auto* t = scene().CreateTemplate("Thing");
    t->AddComponent<BoxCollider2D>()->size = {2, 1};
    auto* child = scene().CreateTemplate("Wheel", &t->transform());
    child->AddComponent<CircleCollider2D>();
    t->AddComponent<Rigidbody2D>()->mass = 3;

    GameObject* copy = Instantiate(t, Vec3{0, 2, 0}, 0);
    // Both the root's collider and the child's must share this body, whichever of the components
    // woke first.
    auto* rb = copy->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb->body(), nullptr);
    EXPECT_EQ(copy->GetComponent<BoxCollider2D>()->hostBody(), rb->body());
    EXPECT_EQ(copy->transform().GetChild(0)->gameObject()->GetComponent<CircleCollider2D>()->hostBody(), rb->body());
    EXPECT_EQ(bodyCount(), 1);
    // The mass set on the template wins over one worked out from the shapes, although the body was
    // made early for the collider.
    EXPECT_FLOAT_EQ(rb->body()->GetMass(), 3);
    EXPECT_EQ(t->GetComponent<Rigidbody2D>()->body(), nullptr) << "a template never has a body";
}

TEST_F(Bodies, InactiveObjectsBodyIsDisabledAndTeleportsWhileAway) {
    Ground();
    Rigidbody2D* box = Box("Box", {0, 0.5f});
    Run(0.5);
    // Deactivating disables the body but does not destroy it, so its pose can still be written
    // below.
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(box->body()->IsEnabled());
    box->transform().SetPosition({6, 3, 0});
    Run(0.5);
    EXPECT_FLOAT_EQ(box->position().x, 6) << "a disabled body does not move";
    EXPECT_FLOAT_EQ(box->position().y, 3);
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(box->body()->IsEnabled());
    Run(2);
    EXPECT_NEAR(box->position().y, 0.5f, 0.03f) << "it fell from where it was put and landed";
}

// Covers what an inactive object may miss and what it must not. Steps skip it, yet a requested
// move still arrives, and fields changed meanwhile take effect with the first step after it
// returns.
TEST_F(Bodies, InactiveObjectsSitOutTheStepsAndCatchUpWhenBack) {
    Ground();
    Rigidbody2D* ball = Ball("Ball", {0, 3});
    auto* circle = ball->GetComponent<CircleCollider2D>();
    Rigidbody2D* weight = Make("Weight")->AddComponent<Rigidbody2D>();  // no shape: it falls through all
    Run(0.2);
    for (Rigidbody2D* rb : {ball, weight}) rb->gameObject()->SetActive(false);
    // One step passes with both objects away before the move is requested, so the request reaches
    // a ball that is already sitting out.
    world().Step(0.02f);
    ball->MovePosition({4, 3});
    world().Step(0.02f);
    EXPECT_FLOAT_EQ(ball->position().x, 4) << "a move still arrives with the next step";

    // None of these changes is checked while the ball is away; the single step after reactivation
    // has to carry both the gravity scale and the radius over.
    ball->gravityScale = 0;
    circle->radius = 1;
    ball->SetVelocity({0, 0});
    Run(0.2);
    ball->gameObject()->SetActive(true);
    world().Step(0.02f);
    EXPECT_FLOAT_EQ(ball->body()->GetGravityScale(), 0);
    EXPECT_FLOAT_EQ(circle->fixture()->GetShape()->m_radius, 1);
    // With gravity back, a circle of radius 1 comes to rest with its centre at y = 1; the old
    // shape would rest lower.
    ball->gravityScale = 1;
    Run(2);
    EXPECT_NEAR(ball->position().y, 1, 0.03f) << "it landed on its new radius";

    weight->gameObject()->SetActive(true);
    // The height is noted on return, so the fall measured next belongs to the time after
    // reactivation alone.
    float y = weight->position().y;
    Run(0.5);
    EXPECT_LT(weight->position().y, y - 0.5f);
    EXPECT_FLOAT_EQ(weight->transform().position().y, weight->position().y) << "its object follows it again";
}

TEST_F(Bodies, DeactivatedGroundLetsEverythingFall) {
    GameObject* ground = Ground();
    Rigidbody2D* box = Box("Box", {0, 0.5f});
    Run(0.5);
    // Box2D puts resting bodies to sleep, so losing the ground must also leave the box awake, or
    // it would hang in the air.
    ground->SetActive(false);
    Run(0.5);
    EXPECT_LT(box->position().y, -0.5f);
}

TEST_F(Bodies, SwitchedOffColliderStopsCollidingAtOnceAndComesBack) {
    GameObject* ground = Ground();
    Rigidbody2D* box = Box("Box", {0, 0.5f});
    Run(0.5);
    auto* edge = ground->GetComponent<EdgeCollider2D>();
    edge->SetEnabled(false);
    EXPECT_EQ(edge->fixtureCount(), 0);
    // The ray runs down from y = 5 on layer 9, where the ground is. No step lies between the
    // switch and the query, so the fixtures must go at once.
    EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1}, 10, LayerMask::Of({9})));
    Run(0.5);
    EXPECT_LT(box->position().y, -0.5f);
    edge->SetEnabled(true);
    // Switching on makes the fixtures again without waiting for a step, so the ray below hits
    // straight away.
    EXPECT_GT(edge->fixtureCount(), 0);
    EXPECT_TRUE(Physics2D::Raycast({0, 5}, {0, -1}, 10, LayerMask::Of({9})));
}

TEST_F(Bodies, ChildSwitchedOffWhileItsBodyWasInactiveStaysOffWhenTheBodyReturns) {
    // Both ways of switching a child off must end alike, so each gets a round with a ground and
    // car of its own.
    for (bool deactivateChild : {false, true}) {
        SCOPED_TRACE(deactivateChild ? "child deactivated" : "collider switched off");
        GameObject* ground = Ground();
        auto* car = Make("Car");
        car->transform().SetPosition({0, 0.5f, 0});
        car->AddComponent<Rigidbody2D>();
        auto* part = Make("Part", &car->transform());
        auto* box = part->AddComponent<BoxCollider2D>();
        Run(0.5);
        car->SetActive(false);
        // Fixtures stay on a disabled body, so the later switch-off has to be remembered until the
        // body is back.
        EXPECT_GT(box->fixtureCount(), 0) << "kept on the disabled body";
        if (deactivateChild)
            part->SetActive(false);
        else
            box->SetEnabled(false);
        car->SetActive(true);
        // The returning body must not bring back a shape whose child or collider is off.
        EXPECT_EQ(box->fixtureCount(), 0);
        Run(0.5);
        EXPECT_LT(car->transform().position().y, -0.5f);
        // Destroyed at once and not at the end of a frame, so the next round starts without this
        // round's bodies.
        DestroyImmediate(car);
        DestroyImmediate(ground);
    }
}

TEST_F(Bodies, ChildObjectDeactivatedUnderAnActiveBodyStopsColliding) {
    Ground();
    auto* car = Make("Car");
    car->transform().SetPosition({0, 0.5f, 0});
    car->AddComponent<Rigidbody2D>();
    auto* part = Make("Part", &car->transform());
    auto* box = part->AddComponent<BoxCollider2D>();
    Run(0.5);
    part->SetActive(false);
    EXPECT_EQ(box->fixtureCount(), 0);
    // Only the child's fixtures go; the body of its active parent keeps simulating and falls.
    EXPECT_TRUE(car->GetComponent<Rigidbody2D>()->body()->IsEnabled());
    Run(0.5);
    EXPECT_LT(car->transform().position().y, -0.5f);
}

TEST_F(Bodies, DestroyedObjectKeepsItsBodyUntilTheEndOfTheFrame) {
    // FixedUpdate runs inside the frame, so this records how many bodies exist then, which a check
    // after RunFrame could not show.
    struct CountBodies : Component {
        PhysicsWorld* world = nullptr;
        std::vector<int> seen;
        void FixedUpdate() override { seen.push_back(world->world().GetBodyCount()); }
    };
    Ground();
    Rigidbody2D* box = Box("Box", {0, 3});
    auto* counter = Make("Counter")->AddComponent<CountBodies>();
    counter->world = &world();
    // A first frame lets the new objects settle in before the count is taken.
    engine().RunFrame();
    int before = bodyCount();
    Destroy(box->gameObject());
    EXPECT_EQ(bodyCount(), before);
    EXPECT_NE(box->body(), nullptr);
    counter->seen.clear();
    engine().RunFrame();
    // A frame without a fixed step would leave nothing to judge, so that is a failure of its own.
    ASSERT_FALSE(counter->seen.empty());
    EXPECT_EQ(counter->seen.front(), before) << "the body is still there during the frame's steps";
    EXPECT_EQ(bodyCount(), before - 1);
}

TEST_F(Bodies, DestroyingOnlyTheBodyLeavesItsCollidersOnStaticBodiesOfTheirOwn) {
    Rigidbody2D* box = Box("Box", {0, 3});
    GameObject* object = box->gameObject();
    auto* collider = box->GetComponent<BoxCollider2D>();
    // Destroys the component alone. Its object and collider live on, so the collider needs a new
    // host body.
    Destroy(box);
    engine().RunFrame();
    EXPECT_EQ(object->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    ASSERT_NE(collider->hostBody(), nullptr);
    EXPECT_EQ(collider->hostBody()->GetType(), b2_staticBody);
    // The box was left near y = 3, so a level ray at that height finds its shape on the static
    // body.
    EXPECT_TRUE(Physics2D::Raycast({-5, 3}, {1, 0}, 10, kAllLayers));
}

TEST_F(Bodies, FieldsChangedAtRunTimeReachTheBodyAtTheNextStep) {
    Rigidbody2D* ball = Ball("Ball", {0, 10});
    auto* circle = ball->GetComponent<CircleCollider2D>();
    ball->gravityScale = 0;
    ball->mass = 3;
    ball->linearDrag = 2;
    circle->radius = 1.5f;
    circle->isTrigger = true;
    engine().RunFrame();
    EXPECT_FLOAT_EQ(ball->body()->GetGravityScale(), 0);
    EXPECT_FLOAT_EQ(ball->body()->GetMass(), 3);
    EXPECT_FLOAT_EQ(ball->body()->GetLinearDamping(), 2);
    EXPECT_FLOAT_EQ(circle->fixture()->GetShape()->m_radius, 1.5f);
    EXPECT_TRUE(circle->fixture()->IsSensor());
    // Still zero, so the new gravity scale was in place before the step that would have pulled the
    // ball down.
    EXPECT_FLOAT_EQ(ball->velocity().y, 0);

    ball->bodyType = BodyType::Static;
    engine().RunFrame();
    EXPECT_EQ(ball->body()->GetType(), b2_staticBody);
}

// A friction set on the Box2D fixture behind the collider's back lasts until the shape is made again.
constexpr float kUntouched = 0.123f;
// A fixture that does not exist counts as not remade, so callers need no null check of their own.
bool Remade(const Collider2D* c) { return c->fixture() && c->fixture()->GetFriction() != kUntouched; }
// Gives the case table one signature for adding any collider type, returned as the base pointer.
template <class C>
Collider2D* Add(GameObject* o) {
    return o->AddComponent<C>();
}

// Runs one table of edits through the same cycle: build the shape, mark its fixture, change a
// field, step, then inspect the new shape. The mark separates a remade fixture from one that was
// kept.
TEST_F(Bodies, ShapeFieldsChangedAtRunTimeRemakeTheShapeAtTheNextStep) {
    // Valid for chain shapes only, since the cast is not checked.
    auto vertex = [](const b2Shape& s, int i) {
        b2Vec2 v = static_cast<const b2ChainShape&>(s).m_vertices[i];
        return Vec2{v.x, v.y};
    };
    // Takes anything that is not a chain for a polygon, so circles must not be passed in.
    auto count = [](const b2Shape& s) {
        return s.GetType() == b2Shape::e_chain ? static_cast<const b2ChainShape&>(s).m_count
                                               : static_cast<const b2PolygonShape&>(s).m_count;
    };
    // One edit to try: add makes the collider, change edits it after the mark is set, and check
    // looks at the shape the step produced.
    struct Case {
        const char* what;
        std::function<Collider2D*(GameObject*)> add;
        std::function<void(Collider2D*)> change;
        std::function<void(const b2Shape&)> check;
    };
    auto edge = [](std::vector<Vec2> points) {
        // The points are captured by value because the returned function runs after this call's
        // parameter is gone.
        return [points](GameObject* o) -> Collider2D* {
            auto* e = o->AddComponent<EdgeCollider2D>();
            e->points = points;
            return e;
        };
    };
    // Expected values follow from the edits: closing three points gives 3 + 1 = 4 vertices, and an
    // offset of (0, 2) moves the vertex (-1, 0) to (-1, 2).
    std::vector<Case> cases = {
        {"edge list assigned", edge({{-1, 0}, {1, 0}}),
         [](Collider2D* c) { static_cast<EdgeCollider2D*>(c)->points = {{-3, 0}, {0, 1}, {3, 0}}; },
         [&](const b2Shape& s) {
             EXPECT_EQ(count(s), 3);
             EXPECT_EQ(vertex(s, 1), (Vec2{0, 1}));
         }},
        {"edge point moved in place", edge({{-1, 0}, {0, 0}, {1, 0}}),
         [](Collider2D* c) { static_cast<EdgeCollider2D*>(c)->points.Edit()[1] = {0.5f, 2}; },
         [&](const b2Shape& s) { EXPECT_EQ(vertex(s, 1), (Vec2{0.5f, 2})); }},
        {"edge closed", edge({{-1, 0}, {0, 1}, {1, 0}}),
         [](Collider2D* c) { static_cast<EdgeCollider2D*>(c)->loop = true; },
         [&](const b2Shape& s) { EXPECT_EQ(count(s), 4) << "a loop repeats its first point"; }},
        {"edge offset", edge({{-1, 0}, {1, 0}}), [](Collider2D* c) { c->offset = {0, 2}; },
         [&](const b2Shape& s) { EXPECT_EQ(vertex(s, 0), (Vec2{-1, 2})); }},
        {"polygon point removed", Add<PolygonCollider2D>,
         [](Collider2D* c) { static_cast<PolygonCollider2D*>(c)->points.Edit().pop_back(); },
         [&](const b2Shape& s) { EXPECT_EQ(count(s), 3); }},
        {"circle radius", Add<CircleCollider2D>, [](Collider2D* c) { static_cast<CircleCollider2D*>(c)->radius = 2; },
         [](const b2Shape& s) { EXPECT_FLOAT_EQ(s.m_radius, 2); }},
        {"circle offset", Add<CircleCollider2D>, [](Collider2D* c) { c->offset = {1, 0}; },
         [](const b2Shape& s) { EXPECT_FLOAT_EQ(static_cast<const b2CircleShape&>(s).m_p.x, 1); }},
        {"box size", Add<BoxCollider2D>, [](Collider2D* c) { static_cast<BoxCollider2D*>(c)->size = {4, 2}; },
         [](const b2Shape& s) {
             const auto& box = static_cast<const b2PolygonShape&>(s);
             b2Vec2 corner(0, 0);
             // b2Max works on x and y separately, so this ends at the upper right corner. A 4 by 2
             // box centred on its body has it at (2, 1).
             for (int i = 0; i < box.m_count; ++i) corner = b2Max(corner, box.m_vertices[i]);
             EXPECT_NEAR(corner.x, 2, 1e-5f);
             EXPECT_NEAR(corner.y, 1, 1e-5f);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Collider2D* c = k.add(Make(k.what));
        // The edge cases set their points after the collider was added. Applying them now leaves
        // nothing pending, so a remake seen later comes from the edit under test.
        c->Refresh();
        ASSERT_NE(c->fixture(), nullptr);
        c->fixture()->SetFriction(kUntouched);
        k.change(c);
        EXPECT_FALSE(Remade(c)) << "not before the step";
        world().Step(0.02f);
        ASSERT_TRUE(Remade(c));
        k.check(*c->fixture()->GetShape());
    }
}

// The reverse of the test above: with no edit, the marked friction has to survive every step.
TEST_F(Bodies, UnchangedShapesAreNotMadeAgain) {
    Make("Box")->AddComponent<BoxCollider2D>();
    Make("Ball")->AddComponent<CircleCollider2D>();
    Make("Crate")->AddComponent<PolygonCollider2D>();
    auto* edge = Ground()->GetComponent<EdgeCollider2D>();
    std::vector<Collider2D*> all;
    for (auto& o : scene().objects())
        if (auto* c = o->GetComponent<Collider2D>()) all.push_back(c);
    // Guards the loops below, which would pass without checking anything if the list were empty.
    ASSERT_EQ(all.size(), 4u);
    for (Collider2D* c : all) c->fixture()->SetFriction(kUntouched);
    // Reading the points, from a collider that could write them, is no change.
    float sum = edge->points[0].x + edge->points.get().back().x;
    for (Vec2 p : edge->points) sum += p.y;
    EXPECT_FLOAT_EQ(sum, 0);
    Run(0.5);
    for (Collider2D* c : all) EXPECT_FALSE(Remade(c)) << c->gameObject()->name();
}

TEST_F(Bodies, KinematicMovePositionArrivesInOneStepAndKeepsItsVelocity) {
    Rigidbody2D* platform = Box("Platform", {0, 0});
    platform->SetBodyType(BodyType::Kinematic);
    // One unit in a 0.02 s step is a speed of 50 units a second; that speed must not remain on the
    // body afterwards.
    platform->MovePosition({1, 0.5f});
    EXPECT_FLOAT_EQ(platform->position().x, 0) << "it moves with the next step";
    world().Step(0.02f);
    EXPECT_NEAR(platform->position().x, 1, 1e-4f);
    EXPECT_NEAR(platform->position().y, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(platform->velocity().x, 0);
    EXPECT_NEAR(platform->transform().position().x, 1, 1e-4f);
    platform->MovePosition({9, 0.5f});  // farther than Box2D moves a body in one step
    world().Step(0.02f);
    EXPECT_NEAR(platform->position().x, 9, 1e-4f);

    // A dynamic body obeys the same call, with gravity still acting on it; only x is checked for
    // that reason.
    Rigidbody2D* crate = Box("Crate", {0, 5});
    crate->MovePosition({-3, 5});
    world().Step(0.02f);
    EXPECT_NEAR(crate->position().x, -3, 1e-4f);
}

TEST_F(Bodies, RotationAndAngularVelocityAreInDegrees) {
    struct Steps : Component {
        // Counts fixed steps, because a run of whole frames need not contain an exact number of
        // them.
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    auto* steps = Make("Steps")->AddComponent<Steps>();
    Rigidbody2D* wheel = Ball("Wheel", {0, 0});
    wheel->gravityScale = 0;
    // Damping would slow the spin, and the expected angle below assumes a constant speed.
    wheel->angularDrag = 0;
    auto* valve = Make("Valve", &wheel->transform());
    valve->transform().SetLocalPosition({1, 0, 0});
    wheel->transform().SetRotation(30);
    EXPECT_NEAR(wheel->rotation(), 30, 1e-4f);
    // Box2D works in radians, so the component converts both ways: 90 degrees a second is pi / 2.
    EXPECT_NEAR(wheel->body()->GetAngle(), 30 * kDeg2Rad, 1e-6f);
    wheel->SetAngularVelocity(90);
    EXPECT_NEAR(wheel->angularVelocity(), 90, 1e-3f);
    EXPECT_NEAR(wheel->body()->GetAngularVelocity(), kPi / 2, 1e-5f);
    engine().RunFrame();  // Start; the counter counts from here
    float startRotation = wheel->rotation();
    steps->n = 0;
    Run(1);
    // Each step turns the wheel 90 * 0.02 = 1.8 degrees, so 50 steps would add 90.
    float expected = startRotation + 90.0f * 0.02f * float(steps->n);
    EXPECT_NEAR(wheel->rotation(), expected, 0.05f);
    EXPECT_NEAR(wheel->transform().rotation(), expected, 0.05f);
    // A child turns round with the written-back rotation.
    Vec2 spoke = valve->transform().position().xy() - wheel->transform().position().xy();
    // The valve sits one unit along the wheel's own x axis, so its offset in the world is the
    // cosine and sine of the angle.
    EXPECT_NEAR(spoke.x, std::cos(wheel->rotation() * kDeg2Rad), 1e-4f);
    EXPECT_NEAR(spoke.y, std::sin(wheel->rotation() * kDeg2Rad), 1e-4f);
}

// Each bad outline must produce no fixture and a log message that names both the object and the
// reason.
TEST_F(Bodies, InvalidShapesAreRefusedWithTheObjectNamed) {
    struct Case {
        std::vector<Vec2> points;
        const char* why;
    };
    // The first two cases fall on either side of the limits with 2 and 9 points. The third has a
    // dent at (1, 0.5). The last is a five-pointed star that turns the same way at every corner,
    // so a test of turns alone would take it for convex.
    std::vector<Case> cases = {
        {{{0, 0}, {1, 0}}, "3 to 8 points"},
        {{{0, 0}, {1, 0}, {2, 0.1f}, {3, 0.3f}, {4, 1}, {3, 2}, {2, 2.5f}, {1, 2.7f}, {0, 2}}, "3 to 8 points"},
        {{{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, "convex"},
        {{{0, 0}, {1, 0}, {1, 0}, {0, 1}}, "on top of each other"},
        {{{0, 0}, {1, 0}, {2, 0}}, "no area"},
        {{{0, 1}, {0.59f, -0.81f}, {-0.95f, 0.31f}, {0.95f, 0.31f}, {-0.59f, -0.81f}}, "crosses itself"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Emptied for each case, so a message from an earlier outline cannot satisfy the checks.
        hw::Log::ClearCaptured();
        // Building on a template sets the points before any shape is made; the outline is first
        // judged when the copy wakes.
        auto* t = scene().CreateTemplate("Bad" + std::to_string(i));
        t->AddComponent<PolygonCollider2D>()->points = cases[i].points;
        GameObject* copy = Instantiate(t);
        EXPECT_EQ(copy->GetComponent<PolygonCollider2D>()->fixtureCount(), 0) << i;
        EXPECT_TRUE(Logged("Bad" + std::to_string(i) + "(Clone)")) << i;
        EXPECT_TRUE(Logged(cases[i].why)) << i << ": " << (hw::Log::Captured().empty() ? "" : hw::Log::Captured()[0]);
    }
    // A valid triangle shows that the checks do not refuse everything, and that accepting an
    // outline logs nothing.
    auto* t = scene().CreateTemplate("Good");
    t->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 0}, {0, 1}};
    hw::Log::ClearCaptured();
    EXPECT_EQ(Instantiate(t)->GetComponent<PolygonCollider2D>()->fixtureCount(), 1);
    EXPECT_TRUE(hw::Log::Captured().empty());
}

}  // namespace

namespace {

// Follows a body and collider whose physics world goes away while their object lives on. They must
// drop their Box2D pointers and still accept calls.
TEST_F(Bodies, ObjectKeptAcrossAnUnloadOutlivesItsSceneWorldSafely) {
    Rigidbody2D* box = Box("Keeper", {0, 3});
    auto* collider = box->GetComponent<BoxCollider2D>();
    // Takes the object out of the reach of the unload that follows, which ends the scene's world.
    DontDestroyOnLoad(box->gameObject());
    ASSERT_TRUE(engine().scenes().UnloadSceneNow("test"));
    EXPECT_EQ(box->body(), nullptr);
    EXPECT_EQ(collider->fixtureCount(), 0);
    // With no body behind them, these calls have nothing to act on and must simply return; the
    // velocity then reads as zero.
    box->transform().SetPosition({1, 1, 0});
    box->AddForce({1, 0});
    EXPECT_EQ(box->velocity(), (Vec2{}));
    // A few more frames show that the engine keeps running with the bodiless object in it.
    engine().RunFrames(3);
}

}  // namespace
