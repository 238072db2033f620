#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonRagdoll2D.h"
#include "platform/anim/SkeletonRenderer.h"
#include "platform/physics/AllocationCounter.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "support/EngineTest.h"

namespace {

using namespace hw;

// A hip, a torso standing on it and an arm hanging from the shoulder. The "reach" animation
// lifts the torso one unit a second and swings the arm up at 90 degrees a second.
constexpr const char* kBody = R"({
  "bones": [
    {"name": "hip", "position": [0, 1], "length": 0.4},
    {"name": "torso", "parent": "hip", "rotation": 90, "length": 0.8},
    {"name": "arm", "parent": "torso", "position": [0.7, 0], "rotation": 180, "length": 0.6},
    {"name": "hand", "parent": "arm", "position": [0.6, 0]}
  ],
  "slots": [{"name": "body", "bone": "torso", "attachment": "coat"}, {"name": "fist", "bone": "hand", "attachment": "fist"}],
  "skins": {"default": {"body": {"coat": {"sprite": "coat.svg", "position": [0.4, 0], "size": [0.8, 0.4]}},
                        "fist": {"fist": {"sprite": "fist.svg", "size": [0.1, 0.1]}}}},
  "animations": {
    "reach": {"duration": 4, "bones": {"torso": {"position": [[0, [0, 0]], [4, [0, 4]]]},
                                       "arm": {"rotation": [[0, 0], [4, 360]]}},
              "events": [[0.5, "step"], [1.5, "step"]]}
  },
  "ragdoll": {"root": "hip", "bones": {
    "hip": {"thickness": 0.3},
    "torso": {"thickness": 0.3, "limits": [-170, 170]},
    "arm": {"shape": "circle", "thickness": 0.15}
  }}
})";

// Gives each test a running zombie with the ragdoll not yet applied. The object is tilted by 20
// degrees, so mixing up skeleton space and world space would show in positions, angles and
// velocities.
class Ragdolls : public hwtest::EngineTest {
protected:
    // A skeleton on a body gliding to the right at 3 units a second, playing "reach".
    void SetUp() override {
        EngineTest::SetUp();
        SkeletonReadResult r = ReadSkeletonData(kBody, "body.json");
        ASSERT_TRUE(r.data) << r.error;
        GameObject* o = Make("Zombie");
        o->SetLayer(17);
        o->transform().SetPosition({0, 2, 0});
        o->transform().SetRotation(20);
        carrier = o->AddComponent<Rigidbody2D>();
        carrier->mass = 5;
        // Without gravity the carrier keeps a constant velocity, which makes the bodies' starting
        // velocity predictable.
        carrier->gravityScale = 0;
        anim = o->AddComponent<SkeletonAnimation>();
        anim->SetSkeletonData(r.data);
        anim->state().SetAnimation(0, "reach", true);
        renderer = o->AddComponent<SkeletonRenderer>();
        ragdoll = o->AddComponent<SkeletonRagdoll2D>();
        ragdoll->rootMass = 8;
        // Differs from the zombie's own layer 17, so a test can tell that the bodies take this
        // one.
        ragdoll->layer = {18};
        engine().RunFrame();
        carrier->SetVelocity({3, 0});
    }

    // A bone's place and angle in the world as the skeleton is posed.
    Vec2 BonePosition(const char* bone) {
        // A bone's matrix is relative to the skeleton, so the object's matrix goes on the left.
        // The name must be a bone of the skeleton, since the index found is used directly.
        Affine2 m = anim->transform().LocalToWorld() * anim->skeleton().bones()[size_t(anim->skeleton().FindBone(bone))].world;
        return {m.tx, m.ty};
    }
    float BoneAngle(const char* bone) {
        const Affine2& m = anim->skeleton().bones()[size_t(anim->skeleton().FindBone(bone))].world;
        // (a, c) is the bone's x axis within the skeleton, and its direction is added to the
        // object's rotation. The sum can lie outside one turn, so callers compare angles modulo
        // 360.
        return anim->transform().rotation() + std::atan2(m.c, m.a) * kRad2Deg;
    }
    // The mean of the body centres weighted by mass. The hand is left out because it has no body.
    Vec2 CentreOfMass() {
        Vec2 sum;
        float mass = 0;
        for (const char* bone : {"hip", "torso", "arm"}) {
            Rigidbody2D* b = ragdoll->BodyOfBone(bone);
            sum += b->worldCenterOfMass() * b->GetMass();
            mass += b->GetMass();
        }
        return sum / mass;
    }

    Rigidbody2D* carrier = nullptr;
    SkeletonAnimation* anim = nullptr;
    SkeletonRenderer* renderer = nullptr;
    SkeletonRagdoll2D* ragdoll = nullptr;
};

TEST_F(Ragdolls, ApplyKeepsThePoseAndTheMotionThenTheBodiesFallAndTheBonesFollow) {
    engine().RunFrames(10);
    EXPECT_EQ(ragdoll->RootRigidbody(), nullptr) << "no bodies before";
    const char* bones[] = {"hip", "torso", "arm"};
    Vec2 at[3];
    float angle[3];
    for (int i = 0; i < 3; ++i) at[i] = BonePosition(bones[i]), angle[i] = BoneAngle(bones[i]);

    ragdoll->Apply();
    ASSERT_TRUE(ragdoll->isApplied());
    ASSERT_NE(ragdoll->RootRigidbody(), nullptr);
    EXPECT_EQ(ragdoll->RootRigidbody(), ragdoll->BodyOfBone("hip"));
    EXPECT_FLOAT_EQ(ragdoll->RootRigidbody()->GetMass(), 8);
    EXPECT_FLOAT_EQ(ragdoll->BodyOfBone("arm")->GetMass(), 2);
    EXPECT_EQ(ragdoll->BodyOfBone("hand"), nullptr) << "the hand has no body of its own";
    EXPECT_EQ(ragdoll->BodyOfBone("arm")->gameObject()->layer(), 18);
    auto* torsoHinge = ragdoll->BodyOfBone("torso")->GetComponent<HingeJoint2D>();
    ASSERT_NE(torsoHinge, nullptr);
    EXPECT_EQ(torsoHinge->connectedBody, ragdoll->RootRigidbody());
    EXPECT_TRUE(torsoHinge->useLimits);
    EXPECT_NEAR(torsoHinge->jointAngle(), 0, 0.01f) << "a hinge's angle counts from the setup pose";
    auto* armHinge = ragdoll->BodyOfBone("arm")->GetComponent<HingeJoint2D>();
    EXPECT_FALSE(armHinge->useLimits);
    EXPECT_NEAR(armHinge->jointAngle(), 90 * anim->state().GetCurrent(0)->trackTime, 0.01f) << "as far as it swung";

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(bones[i]);
        Rigidbody2D* b = ragdoll->BodyOfBone(bones[i]);
        EXPECT_NEAR(b->position().x, at[i].x, 1e-4f);
        EXPECT_NEAR(b->position().y, at[i].y, 1e-4f);
        EXPECT_NEAR(std::remainder(b->rotation() - angle[i], 360.0f), 0, 1e-3f);
    }
    // The carrier's glide for all; the torso and the arm rise with the animation (up in the
    // skeleton, tilted 20 degrees in the world), and the arm swings on.
    Vec2 glide{3, 0}, rise = Vec2{0, 1}.Rotated(20);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(bones[i]);
        Vec2 expected = i == 0 ? glide : glide + rise;
        EXPECT_NEAR(ragdoll->BodyOfBone(bones[i])->velocity().x, expected.x, 0.01f);
        EXPECT_NEAR(ragdoll->BodyOfBone(bones[i])->velocity().y, expected.y, 0.01f);
        EXPECT_NEAR(ragdoll->BodyOfBone(bones[i])->angularVelocity(), i == 2 ? 90 : 0, 0.05f);
    }

    // Free of any ground, the bodies' centre of mass flies on as thrown and falls as gravity says.
    Vec2 from = CentreOfMass();
    Vec2 momentum = glide * 12 + rise * 4;
    double stepsFrom = engine().clock().fixedTime();
    hwtest::RunGameSeconds(engine(), 0.5);
    // Box2D adds gravity to the velocity before it moves a body: n steps fall g dt² n(n+1)/2.
    const float dt = 0.02f;
    const float n = std::round(float(engine().clock().fixedTime() - stepsFrom) / dt);
    Vec2 moved = CentreOfMass() - from;
    Vec2 expected = momentum / 12 * (n * dt) + Vec2{0, -9.81f * dt * dt * n * (n + 1) / 2};
    EXPECT_NEAR(moved.x, expected.x, 0.05f);
    EXPECT_NEAR(moved.y, expected.y, 0.05f);

    // The bones follow their bodies, and so do the picture and its bounds.
    for (const char* bone : bones) {
        SCOPED_TRACE(bone);
        Rigidbody2D* b = ragdoll->BodyOfBone(bone);
        EXPECT_NEAR(BonePosition(bone).x, b->position().x, 1e-3f);
        EXPECT_NEAR(BonePosition(bone).y, b->position().y, 1e-3f);
        EXPECT_NEAR(std::remainder(BoneAngle(bone) - b->rotation(), 360.0f), 0, 0.05f);
    }
    Bounds bounds;
    ASSERT_TRUE(renderer->WorldBounds(bounds));
    Vec2 torso = ragdoll->BodyOfBone("torso")->position();
    EXPECT_TRUE(bounds.Intersects({torso, {0.01f, 0.01f}}));
    EXPECT_LT(bounds.Max().y, at[1].y + 1.2f) << "the picture fell with the bodies";

    Rigidbody2D* root = ragdoll->RootRigidbody();
    ragdoll->Apply();
    EXPECT_EQ(ragdoll->RootRigidbody(), root) << "once";
}

TEST_F(Ragdolls, TheBodiesGoWithTheObjectAndWithTheScene) {
    PhysicsWorld& world = hw::PhysicsWorld::Of(scene());
    ragdoll->Apply();
    EXPECT_EQ(world.world().GetBodyCount(), 4);
    EXPECT_EQ(world.world().GetJointCount(), 2);
    ragdoll->RootRigidbody()->SetVelocity({3, 4});
    engine().RunFrame();
    const Vec2 hip = BonePosition("hip");
    // Switched off with their zombie, the bodies go at the end of the frame; the picture keeps
    // its pose.
    anim->gameObject()->SetActive(false);
    EXPECT_EQ(ragdoll->RootRigidbody(), nullptr);
    engine().RunFrame();
    EXPECT_EQ(world.world().GetBodyCount(), 1) << "the carrier's body alone";
    EXPECT_EQ(world.world().GetJointCount(), 0);
    // Back on, they are made again where the bones are, at rest.
    anim->gameObject()->SetActive(true);
    EXPECT_EQ(world.world().GetBodyCount(), 4);
    EXPECT_EQ(world.world().GetJointCount(), 2);
    ASSERT_NE(ragdoll->RootRigidbody(), nullptr);
    EXPECT_NEAR(ragdoll->RootRigidbody()->position().x, hip.x, 1e-3f);
    EXPECT_NEAR(ragdoll->RootRigidbody()->position().y, hip.y, 1e-3f);
    EXPECT_EQ(ragdoll->RootRigidbody()->velocity().Length(), 0);
    engine().RunFrame();
    EXPECT_EQ(world.world().GetBodyCount(), 4) << "the old bodies went, the new ones stay";
    Destroy(anim->gameObject());
    engine().RunFrame();
    EXPECT_EQ(world.world().GetBodyCount(), 0);
    EXPECT_EQ(world.world().GetJointCount(), 0);

    // A scene that goes with a ragdoll in it takes its bodies along.
    Scene* other = engine().scenes().CreateScene("other");
    engine().scenes().SetActiveScene(other);
    GameObject* o = other->CreateObject("Zombie");
    auto* a = o->AddComponent<SkeletonAnimation>();
    a->SetSkeletonData(ReadSkeletonData(kBody, "body.json").data);
    auto* r = o->AddComponent<SkeletonRagdoll2D>();
    r->Apply();
    ASSERT_NE(r->RootRigidbody(), nullptr);
    EXPECT_TRUE(engine().scenes().UnloadSceneNow("other"));
    engine().RunFrame();
}

// Two legs side by side from one hip, overlapping as a walker's do: only if a ragdoll's own
// limbs let one another be does it come to rest.
TEST_F(Ragdolls, AThrownRagdollComesToRestOnTheGroundItsLimbsLettingEachOtherBe) {
    GameObject* ground = Make("Ground");
    auto* edge = ground->AddComponent<EdgeCollider2D>();
    edge->points = {{-50, 0}, {50, 0}};
    edge->Refresh();
    GameObject* o = Make("Legs");
    o->transform().SetPosition({0, 0.05f, 0});
    auto* a = o->AddComponent<SkeletonAnimation>();
    a->SetSkeletonData(ReadSkeletonData(R"({
      "bones": [{"name": "hip", "position": [0, 0.8], "rotation": 90, "length": 0.2},
                {"name": "legA", "parent": "hip", "rotation": 180, "length": 0.75},
                {"name": "legB", "parent": "hip", "position": [0, 0.03], "rotation": 175, "length": 0.75}],
      "ragdoll": {"root": "hip", "bones": {"hip": {"thickness": 0.3}, "legA": {"thickness": 0.14, "limits": [-60, 60]},
                                           "legB": {"thickness": 0.14, "limits": [-60, 60]}}}
    })", "legs.json").data);
    auto* r = o->AddComponent<SkeletonRagdoll2D>();
    r->Apply();
    ASSERT_NE(r->RootRigidbody(), nullptr);
    r->RootRigidbody()->AddForce({400, 2000});
    hwtest::RunGameSeconds(engine(), 4);
    for (const char* bone : {"hip", "legA", "legB"}) {
        SCOPED_TRACE(bone);
        EXPECT_FALSE(r->BodyOfBone(bone)->IsAwake()) << "at rest";
        EXPECT_GT(r->BodyOfBone(bone)->position().y, -0.05f) << "on the ground, not through it";
    }
    EXPECT_GT(r->RootRigidbody()->position().x, 0.3f) << "it was thrown";
}

// A body lying on a ledge with an arm hanging over its end, swinging on its hinge: in view the
// ragdoll is left to the physics engine, which keeps it awake while the arm swings; out of
// every camera's view it goes to sleep once its bodies stay where they are.
TEST_F(Ragdolls, ARagdollAtRestOutOfViewSleepsThoughALimbStillSwings) {
    auto* cam = Make("Camera")->AddComponent<Camera>();
    for (bool inView : {true, false}) {
        SCOPED_TRACE(inView ? "in view" : "out of view");
        const float x = inView ? 0 : 200;
        cam->transform().SetPosition({0, 1, -10});
        GameObject* ledge = Make("Ledge");
        auto* edge = ledge->AddComponent<EdgeCollider2D>();
        edge->points = {{x - 5, 1}, {x, 1}};
        edge->Refresh();
        GameObject* o = Make("Lying");
        o->transform().SetPosition({x, 0, 0});
        auto* a = o->AddComponent<SkeletonAnimation>();
        a->SetSkeletonData(ReadSkeletonData(R"({
          "bones": [{"name": "hip", "position": [-0.7, 1.16], "length": 0.8},
                    {"name": "arm", "parent": "hip", "position": [0.8, 0], "length": 0.6}],
          "slots": [{"name": "body", "bone": "hip", "attachment": "coat"}],
          "skins": {"default": {"body": {"coat": {"sprite": "coat.svg", "position": [0.4, 0], "size": [0.8, 0.3]}}}},
          "ragdoll": {"root": "hip", "bones": {"hip": {"thickness": 0.3}, "arm": {"shape": "circle", "thickness": 0.15}}}
        })", "lying.json").data);
        auto* picture = o->AddComponent<SkeletonRenderer>();
        auto* r = o->AddComponent<SkeletonRagdoll2D>();
        r->angularDrag = 0;
        r->Apply();
        ASSERT_NE(r->RootRigidbody(), nullptr);
        hwtest::RunGameSeconds(engine(), 3);
        EXPECT_EQ(picture->isVisible(), inView);
        Rigidbody2D* arm = r->BodyOfBone("arm");
        EXPECT_NEAR(r->RootRigidbody()->position().y, 1.16f, 0.05f) << "the body lies on the ledge";
        EXPECT_EQ(arm->IsAwake(), inView);
        EXPECT_EQ(r->RootRigidbody()->IsAwake(), inView);
        if (inView) {
            EXPECT_GT(std::fabs(arm->angularVelocity()) + std::fabs(arm->rotation() + 90), 5) << "still swinging";
        }
        DestroyImmediate(o);
        DestroyImmediate(ledge);
    }
}

TEST_F(Ragdolls, ASkeletonWithoutARagdollSaysSoOnce) {
    GameObject* o = Make("Plain");
    auto* a = o->AddComponent<SkeletonAnimation>();
    a->SetSkeletonData(ReadSkeletonData(R"({"bones": [{"name": "root"}]})", "plain.json").data);
    auto* r = o->AddComponent<SkeletonRagdoll2D>();
    // Applied twice on purpose: both calls must do nothing, and only the first may report.
    r->Apply();
    r->Apply();
    EXPECT_FALSE(r->isApplied());
    EXPECT_EQ(r->RootRigidbody(), nullptr);
    int reports = 0;
    for (const std::string& line : Log::Captured()) reports += line.find("plain.json has no ragdoll") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

// An animated skeleton seen by a camera, its events heard, and a thrown ragdoll beside it: once
// under way, their frames allocate nothing.
TEST_F(Ragdolls, AnimatingAndFollowingARagdollAllocateNothingPerFrame) {
    if (!hwtest::AllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    auto* cam = Make("Camera")->AddComponent<Camera>();
    cam->transform().SetPosition({0, 2, -10});
    int steps = 0;
    anim->state().Subscribe(this, [&](const TrackEntry&, const EventKey&) { ++steps; });
    GameObject* thrown = Make("Thrown");
    auto* a = thrown->AddComponent<SkeletonAnimation>();
    // Both skeletons share the same data; each has its own pose and animation state.
    a->SetSkeletonData(anim->skeleton().dataRef());
    a->state().SetAnimation(0, "reach", true);
    thrown->AddComponent<SkeletonRenderer>();
    auto* r = thrown->AddComponent<SkeletonRagdoll2D>();
    // The carrier is stopped so that the animated zombie stays in the camera's view throughout.
    carrier->SetVelocity({});
    engine().RunFrames(3);
    r->Apply();
    // Lets buffers that grow on first use reach their size before counting starts.
    engine().RunFrames(30);

    steps = 0;
    // Counting starts with this object, so everything that allocates in preparation has to stand
    // above it. Only the first skeleton has a subscriber, so the steps are its own: over one loop,
    // the events at 0.5 and 1.5 fire once each, wherever in the loop the count began.
    hwtest::AllocationCounter counter;
    engine().RunFrames(120);  // a whole loop of the animation
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(steps, 2) << "both events fired while counting";
    // Being visible shows that the counted frames included a skeleton in view.
    EXPECT_TRUE(renderer->isVisible());
}

// A body hangs from the body of its nearest ancestor that has one, however many bones without a
// body lie between; a long chain reads as quickly as a short one.
TEST(RagdollRead, EachBodyHangsFromItsNearestAncestorWithABody) {
    constexpr int kBones = 20000;
    std::string bones = R"({"name": "b0"})", ragdoll = R"("b0": {})";
    for (int i = 1; i < kBones; ++i) {
        bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) + R"("})";
        // Bodies on every third bone: two bones without one between each pair.
        if (i % 3 == 0) ragdoll += R"(, "b)" + std::to_string(i) + R"(": {})";
    }
    SkeletonReadResult r = ReadSkeletonData(R"({"bones": [)" + bones + R"(], "ragdoll": {"root": "b0", "bones": {)" +
                                                ragdoll + "}}}",
                                            "chain.json");
    ASSERT_TRUE(r.data) << r.error;
    const auto& bodies = r.data->ragdoll.bones;
    ASSERT_EQ(bodies.size(), size_t((kBones - 1) / 3 + 1));
    EXPECT_EQ(bodies[0].jointParent, -1);
    for (size_t i = 1; i < bodies.size(); ++i) {
        ASSERT_EQ(bodies[i].bone, int(3 * i));
        ASSERT_EQ(bodies[i].jointParent, int(i - 1)) << "bone " << bodies[i].bone;
    }

    SkeletonReadResult beside = ReadSkeletonData(
        R"({"bones": [{"name": "hip"}, {"name": "stray"}, {"name": "leg", "parent": "stray"}],
            "ragdoll": {"root": "hip", "bones": {"hip": {}, "leg": {}}}})",
        "beside.json");
    EXPECT_EQ(beside.data, nullptr);
    EXPECT_NE(beside.error.find("ragdoll.bones.leg: the bone is not below the ragdoll's root \"hip\""),
              std::string::npos)
        << beside.error;
}

}  // namespace
