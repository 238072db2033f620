/*
 * Checks skeletal animation from JSON text to posed bones, fired events, worn skins and world
 * bounds. A document goes through the skeleton reader into shared data, a component plays that
 * data on its tracks, and each engine frame moves track time on and poses the bones, which the
 * tests read back. Most documents are string constants, while the scene test writes real files and
 * points the global resource directory at them for a while. Frame lengths are chosen as binary
 * fractions so that times hit keys exactly, and expected poses are worked out by hand from the
 * documents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonRenderer.h"
#include "platform/engine/SceneFile.h"
#include "platform/render/Camera.h"
#include "platform/util/Paths.h"
#include "support/EngineTest.h"

namespace {

using namespace hw;

// An arm on a shoulder, keyed every way a timeline can be.
constexpr const char* kCurves = R"({
  "bones": [
    {"name": "shoulder", "position": [1, 1], "scale": [2, 1]},
    {"name": "arm", "parent": "shoulder", "rotation": 10, "length": 1},
    {"name": "hand", "parent": "arm", "position": [1, 0]}
  ],
  "animations": {
    "linear": {"bones": {"arm": {"rotation": [[0, 0], [1, 100]]}, "hand": {"rotation": [[0.5, 10], [1, 20]]}}},
    "stepped": {"bones": {"arm": {"rotation": [[0, 0, "stepped"], [1, 100]]}}},
    "bezier": {"bones": {"arm": {"rotation": [[0, 0, [0.5, 0, 0.5, 1]], [1, 100]]}}},
    "move": {"bones": {"shoulder": {"position": [[0, [0, 0]], [1, [2, -4]]], "scale": [[0, [1, 1]], [1, [3, 1]]]}}}
  }
})";

// A walk whose events stand at its start, within it and at its very end.
constexpr const char* kWalk = R"({
  "bones": [{"name": "root"}],
  "animations": {
    "walk": {"duration": 1, "events": [[0.25, "down"], [0, "start"], [1, "end"]]},
    "idle": {"duration": 2}
  }
})";

// Builds animated objects from JSON text and steps the engine the base fixture provides. Each
// Animated call makes a new object, so a test can hold its component pointer for as long as the
// object lives.
class Skeletons : public hwtest::EngineTest {
protected:
    // Uses EXPECT rather than ASSERT because a gtest ASSERT can only stand in a function returning
    // void. A document that fails to read therefore records the reader's error and still returns
    // empty data to the caller.
    SkeletonDataRef Data(const char* doc) {
        SkeletonReadResult r = ReadSkeletonData(doc, "test.json");
        EXPECT_TRUE(r.data) << r.error;
        return r.data;
    }
    SkeletonAnimation* Animated(const char* doc, const std::string& name = "Skeleton") {
        auto* a = Make(name)->AddComponent<SkeletonAnimation>();
        a->SetSkeletonData(Data(doc));
        return a;
    }
    // Frames of a quarter second: sums of them stay exact, so times land on the keys.
    void Quarters(int n) {
        // 0.25 is a power of two, so four frames add up to exactly 1 and a key at 1 is reached,
        // not just missed. With 0.1 the rounding of the sum could fall on either side of a key.
        for (int i = 0; i < n; ++i) engine().RunFrame(0.25f);
    }
};

// Plays each kind of curve on one bone, then checks setup values, world transforms and the
// handling of an unknown name. The keyed value is an offset: after one quarter "linear" has gone
// 25 of its 100, so the arm stands at 10 + 25 = 35.
TEST_F(Skeletons, CurvesGiveTheirValuesAtAndBetweenTheKeys) {
    struct Case {
        const char* animation;
        int quarters;
        float arm;  // the arm's local rotation: its setup 10 plus the keyed offset
    };
    // The stepped rows stay at 10 until the next key is reached and then jump to 110. The Bezier
    // rows mirror each other: its control points are symmetric, so 10.59 gained at a quarter means
    // 100 - 10.59 = 89.41 gained at three quarters, which is 99.41 with the setup rotation.
    const Case cases[] = {
        {"linear", 0, 10},    {"linear", 1, 35},     {"linear", 2, 60},   {"linear", 4, 110},
        {"linear", 5, 110},   // held at the end: it does not loop
        {"stepped", 0, 10},   {"stepped", 3, 10},    {"stepped", 4, 110},
        {"bezier", 1, 20.59f},  // eased in: 10.59 of the 100 a quarter of the way
        {"bezier", 2, 60},    {"bezier", 3, 99.41f}, {"bezier", 4, 110},
    };
    SkeletonAnimation* a = Animated(kCurves);
    const int arm = a->skeleton().FindBone("arm");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " after " + std::to_string(c.quarters) + " quarter(s)");
        // All cases share one component and track 0, so each one replaces the animation before it.
        // ASSERT stops the test if a name is not found, since the angles after it would belong to
        // the previous case.
        ASSERT_NE(a->state().SetAnimation(0, c.animation, false), nullptr);
        // A frame of no length poses the bones at time 0. Without it the rows with 0 quarters
        // would read the pose left by the case before: "stepped" at 0 would see the 110 that
        // "linear" ended on.
        engine().RunFrame(0);
        Quarters(c.quarters);
        EXPECT_NEAR(a->skeleton().bones()[size_t(arm)].rotation, c.arm, 0.05f);
    }

    // The hand's first key is at 0.5 with the value 10, and one quarter stops at 0.25, before it.
    // The hand has no setup rotation, so the 10 can only come from that key.
    a->state().SetAnimation(0, "linear", false);
    Quarters(1);
    EXPECT_FLOAT_EQ(a->skeleton().bones()[size_t(a->skeleton().FindBone("hand"))].rotation, 10)
        << "before its first key a timeline holds that key's value";

    a->state().SetAnimation(0, "move", false);
    // Half way through "move" the position offset is (1, -2) and the scale factor (2, 1). Added to
    // the setup position (1, 1) that gives (2, -1), and multiplied with the setup scale (2, 1) it
    // gives (4, 1).
    Quarters(2);
    const Bone& shoulder = a->skeleton().bones()[size_t(a->skeleton().FindBone("shoulder"))];
    EXPECT_FLOAT_EQ(shoulder.position.x, 2) << "a position key adds to the setup position";
    EXPECT_FLOAT_EQ(shoulder.position.y, -1);
    EXPECT_FLOAT_EQ(shoulder.scale.x, 4) << "a scale key multiplies the setup scale";
    EXPECT_FLOAT_EQ(shoulder.scale.y, 1);
    // The hand sits at the arm's end: the shoulder's scale stretches the arm's length.
    const Bone& hand = a->skeleton().bones()[size_t(a->skeleton().FindBone("hand"))];
    // "move" has no keys for the arm, which "linear" had just turned to 35, so expecting 10 here
    // also checks that an unkeyed bone goes back to its setup rotation.
    float r = 10 * kDeg2Rad;
    // The hand is 1 along the arm, at (cos 10°, sin 10°) in the shoulder's space. The shoulder's
    // scale of (4, 1) is applied after the arm's rotation, so only x is stretched: 2 + 4 * 0.985 =
    // 5.94, and y is -1 + 0.174 = -0.83.
    EXPECT_NEAR(hand.world.tx, 2 + 4 * std::cos(r), 1e-4f);
    EXPECT_NEAR(hand.world.ty, -1 + std::sin(r), 1e-4f);

    // Names are matched by case, so "Linear" is not "linear". The call returns null and "move"
    // must remain the current entry on the track.
    EXPECT_EQ(a->state().SetAnimation(0, "Linear", false), nullptr);
    EXPECT_EQ(a->state().GetCurrent(0)->animation->name, "move") << "an unknown name leaves the track as it was";
    // The same wrong name is asked for a second time, with another loop flag, so that the count
    // below can tell one report from one report per call.
    a->state().SetAnimation(0, "Linear", true);
    int reports = 0;
    for (const std::string& line : Log::Captured()) reports += line.find("no animation named \"Linear\"") != std::string::npos;
    EXPECT_EQ(reports, 1) << "reported once";
}

// Each Bezier is sampled once when read; the samples must lie on the curve, against the curve
// solved in double precision by plain halving: eases in and out, flat ends, a steep middle and a
// share that overshoots.
TEST(BezierCurves, SamplesLieOnTheCurve) {
    // Each row is cx1, cy1, cx2, cy2. Both x values lie from 0 to 1, which keeps the curve's time
    // rising with t, so the halving below has a single point to find. The y values are free to
    // leave that range, as the row with -0.55 and 1.55 does.
    const float controls[][4] = {{0.25f, 0.1f, 0.25f, 1},     {0.42f, 0, 1, 1},
                                 {0, 0, 0.58f, 1},            {0.42f, 0, 0.58f, 1},
                                 {0.25f, 0.25f, 0.75f, 0.75f}, {0.68f, -0.55f, 0.27f, 1.55f},
                                 {0, 0, 1, 1},                {0.9f, 0.1f, 0.1f, 0.9f}};
    for (const auto& c : controls) {
        SCOPED_TRACE(std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ", " +
                     std::to_string(c[3]));
        CurveSegment curve;
        curve.kind = CurveSegment::Kind::Bezier;
        curve.cx1 = c[0], curve.cy1 = c[1], curve.cx2 = c[2], curve.cy2 = c[3];
        // Sample reads the control points, so they have to be set before it is called.
        curve.Sample();
        // One coordinate of a cubic Bezier from 0 to 1. The start point's term is zero and drops
        // out, and the end point's term is just t * t * t. It serves for x with c[0] and c[2], and
        // for y with c[1] and c[3].
        auto bezier = [](double t, double c1, double c2) {
            double u = 1 - t;
            return 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t;
        };
        // The upper bound is inclusive: the samples cover both ends of the curve, at 0 and at 1,
        // so there is one more of them than kSamples.
        for (int i = 0; i <= CurveSegment::kSamples; ++i) {
            double percent = double(i) / CurveSegment::kSamples, lo = 0, hi = 1;
            // The conditional picks which bound to overwrite with the midpoint: lo while the
            // curve's time there is still short of percent, otherwise hi. Sixty halvings shrink
            // the interval to about 1e-18, far below the 1e-6 allowed, so any difference found
            // comes from the sampled value.
            for (int k = 0; k < 60; ++k) (bezier(0.5 * (lo + hi), c[0], c[2]) < percent ? lo : hi) = 0.5 * (lo + hi);
            EXPECT_NEAR(curve.samples[size_t(i)], bezier(0.5 * (lo + hi), c[1], c[3]), 1e-6) << "sample " << i;
        }
    }
}

// Compares the events heard so far with a list built from the total track time, under several
// speeds. The document lists "down" before "start", yet they must be heard by time, so the file's
// order of events does not matter.
TEST_F(Skeletons, EventsFireOncePerPassAcrossTheLoopSeamWhateverTheTimeScale) {
    SkeletonAnimation* a = Animated(kWalk);
    std::vector<std::string> heard;
    // The subscriber is known by the pointer given here, and the same pointer removes it later.
    // The handler stores names in the order of the calls, so the comparisons check order as well
    // as number.
    a->state().Subscribe(this, [&](const TrackEntry& e, const EventKey& k) {
        EXPECT_EQ(e.animation->name, "walk");
        heard.push_back(k.name);
    });
    a->state().SetAnimation(0, "walk", true);
    // The events of n whole passes and of the part of the next one that time t reaches.
    auto expected = [](double t) {
        // A pass lasts 1, so the pass number is also the time at which it starts. At t = 1 this
        // gives start, down, end, start: the end of pass 0 and the beginning of pass 1 fall on the
        // same moment, with the end first. The 1e-9 absorbs rounding in the sum.
        std::vector<std::string> out;
        for (int pass = 0; pass <= int(t); ++pass) {
            for (auto [at, name] : {std::pair{0.0, "start"}, {0.25, "down"}, {1.0, "end"}})
                if (pass + at <= t + 1e-9) out.push_back(name);
        }
        return out;
    };
    double t = 0;
    Quarters(1);
    t += 0.25;
    EXPECT_EQ(heard, expected(t)) << "the event at 0 fires in the first update, the one at 0.25 with it";
    Quarters(3);
    t += 0.75;
    EXPECT_EQ(heard, expected(t)) << "the last update reaches 1: the end of this pass and the start of the next";

    // Each frame now moves the track by 3 * 0.25 = 0.75, so updates cross the loop seam at
    // different points in the pass. Five of them bring t from 1 to 4.75.
    a->state().timeScale = 3;
    Quarters(5);
    t += 5 * 0.75;
    EXPECT_EQ(heard, expected(t));
    // The clock's scale and the state's multiply: 0.25 * 0.5 * 3 = 0.375 per frame. Three frames
    // bring t to 5.875.
    engine().clock().SetTimeScale(0.5f);  // slow motion slows the animation too
    Quarters(3);
    t += 3 * 0.375;
    EXPECT_EQ(heard, expected(t));
    engine().clock().SetTimeScale(1);
    a->state().timeScale = 10;  // two and a half passes in one update, in order
    // One update goes from 5.875 to 8.375 and crosses the seam at 6, 7 and 8. The events of every
    // pass it touches must come, none skipped or merged.
    Quarters(1);
    t += 2.5;
    EXPECT_EQ(heard, expected(t));
    // trackTime runs on over the passes and is not wrapped to the duration: it reads 8.375 here,
    // although the animation is 1 long.
    EXPECT_NEAR(a->state().GetCurrent(0)->trackTime, t, 1e-6);

    a->SetEnabled(false);
    size_t before = heard.size();
    // Kept to be compared exactly, without a tolerance: a disabled component must not touch the
    // track at all.
    double time = a->state().GetCurrent(0)->trackTime;
    Quarters(8);
    EXPECT_EQ(heard.size(), before) << "switched off: no events";
    EXPECT_EQ(a->state().GetCurrent(0)->trackTime, time) << "and no time";
    a->SetEnabled(true);
    a->state().timeScale = 1;
    // The component runs again at normal speed, and eight quarters are two full passes, so events
    // do occur. The unchanged count shows that the handler itself was removed.
    a->state().Unsubscribe(this);
    Quarters(8);
    EXPECT_EQ(heard.size(), before);
}

// The handler replaces the animation while the events of an update are being handed out, so the
// state must cope with its current entry changing under it.
TEST_F(Skeletons, AHandlerMayStartAnotherAnimationAndTheOldOnesEventsStop) {
    SkeletonAnimation* a = Animated(kWalk);
    std::vector<std::string> heard;
    a->state().Subscribe(this, [&](const TrackEntry&, const EventKey& k) {
        heard.push_back(k.name);
        if (k.name == "down") a->state().SetAnimation(0, "idle", true);
    });
    a->state().SetAnimation(0, "walk", true);
    // 0.3 passes "start" at 0 and "down" at 0.25, where the handler switches to "idle". The 0.05
    // left of the frame is not given to the new animation, whose track time stays 0 until the next
    // update.
    engine().RunFrame(0.3f);
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "down"}));
    EXPECT_EQ(a->state().GetCurrent(0)->animation->name, "idle");
    EXPECT_EQ(a->state().GetCurrent(0)->trackTime, 0);
}

// The torso is turned by 90 degrees, so an attachment's x offset moves it up and its width becomes
// its height. The "green" skin has nothing for "face", which tests the fallback, and "hat" names
// no attachment, which tests an empty slot.
constexpr const char* kDressed = R"({
  "bones": [{"name": "root"}, {"name": "torso", "parent": "root", "position": [0, 1], "rotation": 90, "length": 1}],
  "slots": [
    {"name": "body", "bone": "torso", "attachment": "shirt"},
    {"name": "face", "bone": "torso", "attachment": "head"},
    {"name": "hat", "bone": "torso"}
  ],
  "skins": {
    "default": {
      "body": {"shirt": {"sprite": "sprites/a/shirt.svg", "position": [0.5, 0], "size": [1, 0.6]}},
      "face": {"head": {"sprite": "sprites/a/head.svg", "position": [1.2, 0], "size": [0.4, 0.4]}}
    },
    "green": {"body": {"shirt": {"sprite": "sprites/a/green_shirt.svg", "position": [0.5, 0], "size": [1, 0.6]}},
              "hat": {"cap": {"sprite": "sprites/a/cap.svg", "size": [0.3, 0.2]}}}
  }
})";

TEST_F(Skeletons, SkinsAreWornByNameAndTheBoundsFollowThePose) {
    SkeletonAnimation* a = Animated(kDressed);
    auto* renderer = a->gameObject()->AddComponent<SkeletonRenderer>();
    // A reference to the component's own skeleton, so changes of skin and attachment made through
    // it show up in the renderer's bounds further down.
    Skeleton& s = a->skeleton();
    EXPECT_EQ(s.attachment(0)->spriteFile, "sprites/a/shirt.svg");
    EXPECT_TRUE(s.SetSkin("green"));
    EXPECT_EQ(s.skin().name, "green");
    EXPECT_EQ(s.attachment(0)->spriteFile, "sprites/a/green_shirt.svg");
    EXPECT_EQ(s.attachment(1)->spriteFile, "sprites/a/head.svg") << "what the skin lacks comes from the default skin";
    EXPECT_EQ(s.attachment(2), nullptr) << "a slot shows only what it is given";
    // "cap" exists only in the green skin, so this works because that skin is being worn. The
    // failed request for "crown" after it must leave the cap in place.
    EXPECT_TRUE(s.SetAttachment("hat", "cap"));
    EXPECT_FALSE(s.SetAttachment("hat", "crown"));
    EXPECT_EQ(s.attachment(2)->name, "cap");

    // Asked twice on purpose: both calls fail, but the log may carry only one line about it.
    EXPECT_FALSE(s.SetSkin("Green"));
    EXPECT_FALSE(s.SetSkin("Green"));
    EXPECT_EQ(s.skin().name, "green") << "an unknown skin keeps the one worn";
    int reports = 0;
    for (const std::string& line : Log::Captured()) reports += line.find("no skin named \"Green\"") != std::string::npos;
    EXPECT_EQ(reports, 1) << "reported once";

    // The torso stands up from (0, 1): the shirt spans y 1..2, the head 2..2.4, the cap at the
    // torso's origin. The object is at (10, 0) at twice the size.
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetLocalScale({2, 2, 1});
    Bounds b;
    // The test runs no frame between the changes above and this call, so the bounds have to
    // reflect the current skin, attachments and transform without waiting for an update.
    ASSERT_TRUE(renderer->WorldBounds(b));
    // The shirt is the widest part. Its height of 0.6 lies across after the 90 degree turn, 0.3 to
    // each side, and the object's scale doubles that to 0.6.
    EXPECT_NEAR(b.Min().x, 10 - 0.6f, 1e-4f);
    EXPECT_NEAR(b.Max().x, 10 + 0.6f, 1e-4f);
    // The cap is the lowest part: its width of 0.3 stands upright around y = 1 and reaches down to
    // 0.85, below the shirt's edge at 1. The scale makes that 1.7. At the top the head ends at
    // 2.4, which becomes 4.8.
    EXPECT_NEAR(b.Min().y, 2 * (1 - 0.15f), 1e-4f);
    EXPECT_NEAR(b.Max().y, 2 * 2.4f, 1e-4f);

    // Seen by a camera, the objects of its renderer hear it.
    auto* cam = Make("Camera")->AddComponent<Camera>();
    // The camera sits in front of the object's middle. Visibility is read only after a frame has
    // run, here and after each later change.
    cam->transform().SetPosition({10, 2, -10});
    engine().RunFrame();
    EXPECT_TRUE(renderer->isVisible());
    a->SetEnabled(false);
    engine().RunFrame();
    EXPECT_TRUE(renderer->isVisible()) << "a switched-off animation is still drawn and seen";
    // The camera moves 30 to the side while the animation is still disabled, so the renderer must
    // also learn that it is out of view without the animation's help.
    cam->transform().SetPosition({40, 2, -10});
    engine().RunFrame();
    EXPECT_FALSE(renderer->isVisible());
}

TEST_F(Skeletons, MalformedFilesAreRefusedWithTheirPathAndReason) {
    // Each pair holds a document with a single mistake and a part of the message it must give. The
    // messages name the place by keys and list indices, so "rotation[1][0]" is the time of the
    // second key.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"bones\": [", "test.json: not valid JSON"},
        {"[]", "test.json: expected an object"},
        {R"({"slots": []})", "test.json: a skeleton needs \"bones\""},
        {R"({"bones": [], "x": 1})", "test.json: unknown key \"x\""},
        {R"({"bones": []})", "test.json: bones: expected a list of one or more bones"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bones[1].name: a second bone named \"a\""},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "bones[0].parent: no bone \"b\" before this one"},
        {R"({"bones": [{"name": "a", "length": -1}]})", "bones[0].length: a length cannot be negative"},
        {R"({"bones": [{"name": "a", "position": [1]}]})", "bones[0].position: expected [x, y]"},
        {R"({"bones": [{"name": "a", "rotation": "up"}]})", "bones[0].rotation: expected a number"},
        {R"({"bones": [{"name": ""}]})", "bones[0].name: expected a name, not an empty string"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})", "slots[0].bone: no bone \"b\""},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})",
         "slots[0].attachment: no skin has an attachment \"x\" for the slot \"s\""},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"x": {"sprite": "../secret.svg"}}}}})",
         "skins.default.s.x.sprite: \"../secret.svg\" is not an SVG file below resources/"},
        {R"({"bones": [{"name": "a"}], "skins": {"blue": {"t": {}}}})", "skins.blue.t: no slot \"t\""},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"x": {"sprite": "a.svg", "size": [1, -1]}}}}})",
         "skins.default.s.x.size: a size cannot be negative"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"rotation": [[0, 1], [0, 2]]}}}}})",
         "animations.w.bones.a.rotation[1][0]: keys must come in order of time"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"position": [[0, 1]]}}}}})",
         "animations.w.bones.a.position[0][1]: expected [x, y]"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"rotation": [[0, 1, "smooth"]]}}}}})",
         "animations.w.bones.a.rotation[0][2]: a curve is \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"scale": [[0, [1, 1], [1.5, 0, 0, 1]]]}}}}})",
         "animations.w.bones.a.scale[0][2]: the control points' times (cx1, cx2) must lie from 0 to 1"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"bones": {"b": {}}}}})", "animations.w.bones.b: no bone \"b\""},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"turn": []}}}}})",
         "animations.w.bones.a: unknown key \"turn\""},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"duration": 0.5, "events": [[1, "step"]]}}})",
         "animations.w.duration: the duration 0.5 ends before the last key at 1"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"events": [["step", 1]]}}})",
         "animations.w.events[0][0]: expected a number"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"events": [[-1, "step"]]}}})",
         "animations.w.events[0][0]: a time cannot be negative"},
        {R"({"bones": [{"name": "a"}], "ragdoll": {"root": "b", "bones": {}}})", "ragdoll.root: no bone \"b\""},
        {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "a"}], "ragdoll": {"root": "b", "bones": {"a": {}, "b": {}}}})",
         "ragdoll.bones: the root bone \"b\" must be listed, and no bone above it"},
        {R"({"bones": [{"name": "a"}, {"name": "b"}], "ragdoll": {"root": "a", "bones": {"a": {}, "b": {}}}})",
         "ragdoll.bones.b: the bone is not below the ragdoll's root \"a\""},
        {R"({"bones": [{"name": "a"}], "ragdoll": {"root": "a", "bones": {"a": {"thickness": 0}}}})",
         "ragdoll.bones.a.thickness: a thickness must be above 0"},
        {R"({"bones": [{"name": "a"}], "ragdoll": {"root": "a", "bones": {"a": {"limits": [30, -30]}}}})",
         "ragdoll.bones.a.limits: expected [lowest, highest] angle"},
        {R"({"bones": [{"name": "a"}], "ragdoll": {"root": "a", "bones": {"a": {"shape": "capsule"}}}})",
         "ragdoll.bones.a.shape: a shape is \"box\" or \"circle\""},
    };
    for (auto& [doc, message] : cases) {
        SCOPED_TRACE(doc);
        SkeletonReadResult r = ReadSkeletonData(doc, "test.json");
        EXPECT_FALSE(r.data);
        // rfind with position 0 can only match at the very beginning, so this checks that the
        // error starts with the file's name. The message itself may stand anywhere after it.
        EXPECT_EQ(r.error.rfind("test.json: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
    }
}

// Skeleton files below a resource folder of the test's own.
TEST_F(Skeletons, SceneFilesLoadEachSkeletonFileOnceAndNameTheFileThatIsWrong) {
    auto resources = hwtest::TestDir() / "resources";
    std::filesystem::create_directories(resources / "skeletons");
    std::filesystem::create_directories(resources / "sprites");
    // The stream is a temporary and closes at the end of the statement, so each file is complete
    // on disk before a scene is read.
    auto write = [&](const char* rel, const std::string& text) {
        std::ofstream(resources / rel) << text;
    };
    write("sprites/box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"/>)");
    write("skeletons/good.json", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "box"}],
        "skins": {"default": {"s": {"box": {"sprite": "sprites/box.svg"}}}}})");
    write("skeletons/bad.json", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "box"}],
        "skins": {"default": {"s": {"box": {"sprite": "sprites/missing.svg"}}}}})");
    // The resource directory is global to the process. It is set back right after the reads and
    // before the first ASSERT, which could leave the test early and pass the temporary folder on
    // to later tests.
    hw::Paths::SetResourceDir(resources);
    // Puts the file name between two raw strings to form a scene with one object whose component
    // refers to that skeleton file.
    auto doc = [](const std::string& file) {
        return nlohmann::json::parse(R"({"objects": [{"name": "Zombie", "components": [
            {"type": "SkeletonAnimation", "skeletonData": ")" + file + R"("}]}]})");
    };
    SceneReadResult a = ReadSceneDocument(doc("skeletons/good.json"), "yard.json", "yard", 0);
    SceneReadResult b = ReadSceneDocument(doc("skeletons/good.json"), "yard.json", "yard", 0);
    SceneReadResult bad = ReadSceneDocument(doc("skeletons/bad.json"), "yard.json", "yard", 0);
    SceneReadResult missing = ReadSceneDocument(doc("skeletons/none.json"), "yard.json", "yard", 0);
    // The path climbs out of the resource directory, so it has to be refused for its form, with a
    // different message from that of a file that cannot be read.
    SceneReadResult outside = ReadSceneDocument(doc("../skeletons/good.json"), "yard.json", "yard", 0);
    hw::Paths::SetResourceDir(HILLWRECK_SOURCE_DIR "/resources");

    ASSERT_TRUE(a.scene && b.scene) << a.error << b.error;
    auto* first = a.scene->GetRootGameObjects()[0]->GetComponent<SkeletonAnimation>();
    auto* second = b.scene->GetRootGameObjects()[0]->GetComponent<SkeletonAnimation>();
    // Two separate scene reads must end up with the same data object, not with two equal copies.
    EXPECT_EQ(first->skeletonData, second->skeletonData) << "read once and shared";
    const RegionAttachment* box = first->skeletonData->skins[0].Find(0, "box");
    ASSERT_TRUE(box && box->sprite);
    // The picture is 40 by 20 pixels, which at 100 pixels a unit is 0.4 by 0.2. The attachment has
    // no position, so it is centred on its bone and corner 2 lies at half the size, (0.2, 0.1).
    EXPECT_EQ(box->size, (Vec2{0.4f, 0.2f})) << "without a size, the picture's own at 100 pixels a unit";
    EXPECT_EQ(box->corners[2], (Vec2{0.2f, 0.1f}));

    EXPECT_FALSE(bad.scene);
    // The message is checked in pieces because the full path of the test folder stands between
    // them. Together they lead from the scene file through object and field to the skeleton file,
    // its skin and attachment, and the missing picture.
    EXPECT_NE(bad.error.find("yard.json: Zombie: SkeletonAnimation.skeletonData: "), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("skeletons/bad.json: skins.default, attachment \"box\": "), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("missing.svg"), std::string::npos) << bad.error;
    EXPECT_NE(missing.error.find("skeletons/none.json: the skeleton file cannot be read"), std::string::npos)
        << missing.error;
    EXPECT_NE(outside.error.find("must be a path below resources/"), std::string::npos) << outside.error;
}

}  // namespace
