/*
 * Drives the tween service through the engine's frames and compares the values its callbacks wrote
 * with values worked out by hand. RunFrame takes the seconds to advance, so a test can land on an
 * exact point of a tween, while RunFrames takes a number of frames, thirty to the second. The
 * easing test needs no engine and calls the curve function directly.
 */
#include <gtest/gtest.h>

#include "support/EngineTest.h"
#include "platform/tween/TweenService.h"

namespace {

class Tweens : public hwtest::EngineTest {};

// The back curves mirror each other: 1 - 1.0876975 = -0.0876975. The elastic curve at 0.5 is 1 +
// 2^-5 * 0.5 = 1.015625, an overshoot past the target.
TEST(Easing, ValuesAtKnownPoints) {
    struct Case {
        hw::Ease ease;
        float t, expected;
    } cases[] = {
        {hw::Ease::Linear, 0.25f, 0.25f},         {hw::Ease::EaseOutBack, 0.5f, 1.0876975f},
        {hw::Ease::EaseOutBack, 1.0f, 1.0f},      {hw::Ease::EaseInBack, 0.5f, -0.0876975f},
        {hw::Ease::EaseInBack, 0.0f, 0.0f},       {hw::Ease::EaseOutElastic, 0.5f, 1.015625f},
        {hw::Ease::EaseOutElastic, 1.0f, 1.0f},   {hw::Ease::EaseOutElastic, 0.0f, 0.0f},
        {hw::Ease::EaseOutElastic, 0.075f, 1.0f},  // the first crossing of the target
    };
    for (auto& c : cases) EXPECT_NEAR(hw::EaseValue(c.ease, c.t), c.expected, 1e-4f) << int(c.ease) << " at " << c.t;
}

TEST_F(Tweens, ValueTweenRunsOnRealTimeWhilePaused) {
    float v = -1;
    bool done = false;
    engine().tweens().Value(nullptr, 0, 10, 1).SetOnUpdate([&](float x) { v = x; }).SetOnComplete([&] { done = true; });
    // A time scale of 0 stops scaled time, so the tween can reach 5 after 15 frames only by
    // counting real time.
    engine().clock().SetTimeScale(0);
    engine().RunFrames(15);  // half a second of real time
    EXPECT_NEAR(v, 5, 1e-3);
    engine().RunFrames(15);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_TRUE(done);
}

TEST_F(Tweens, PingPongWithALoopCountOfTwoEndsWhereItBegan) {
    float v = -1;
    int completions = 0;
    engine()
        .tweens()
        .Value(nullptr, 0, 1, 0.1f)
        .SetLoopPingPong(2)
        .SetOnUpdate([&](float x) { v = x; })
        .SetOnComplete([&] { ++completions; });
    // Two loops of 0.1 s are one trip out and one back. The first frame ends exactly at the turn,
    // which must show 1 and not yet complete.
    engine().RunFrame(0.1f);
    EXPECT_FLOAT_EQ(v, 1);
    engine().RunFrame(0.05f);
    EXPECT_NEAR(v, 0.5f, 1e-5);
    engine().RunFrame(0.05f);
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_EQ(completions, 1);
    // A frame past the end must neither move the value again nor leave the tween in the service.
    engine().RunFrame(0.05f);
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_EQ(engine().tweens().count(), 0);
}

TEST_F(Tweens, APausedTweenResumesWhereItStopped) {
    auto* o = Make("o");
    engine().tweens().Move(o, {10, 0, 0}, 1);
    engine().RunFrame(0.25f);
    EXPECT_NEAR(o->transform().position().x, 2.5f, 1e-4);
    engine().tweens().PauseAll();
    // These 0.5 s pass while paused and must not count: 0.25 s before and 0.25 s after make half
    // of the way, x = 5.
    engine().RunFrame(0.5f);
    EXPECT_NEAR(o->transform().position().x, 2.5f, 1e-4);
    engine().tweens().ResumeAll();
    engine().RunFrame(0.25f);
    EXPECT_NEAR(o->transform().position().x, 5.0f, 1e-4);
}

TEST_F(Tweens, CancelledByObjectCallsNoCompletionAndOthersGoOn) {
    auto* a = Make("a");
    auto* b = Make("b");
    bool aDone = false, bDone = false;
    engine().tweens().Scale(a, {2, 2, 1}, 0.2f).SetOnComplete([&] { aDone = true; });
    engine().tweens().DelayedCall(b, 0.2f, [&] { bDone = true; });
    EXPECT_TRUE(engine().tweens().IsTweening(a));
    engine().tweens().Cancel(a);
    EXPECT_FALSE(engine().tweens().IsTweening(a));
    EXPECT_TRUE(engine().tweens().IsTweening(b));
    // Ten frames last a third of a second, longer than both 0.2 s durations, so a tween still
    // alive would have completed.
    engine().RunFrames(10);
    EXPECT_FALSE(aDone);
    EXPECT_TRUE(bDone);
}

TEST_F(Tweens, DelayStartCallbackAndDestroyedOwner) {
    auto* o = Make("o");
    int starts = 0;
    float v = -1;
    engine().tweens().Value(o, 0, 1, 0.2f).SetDelay(0.1f).SetOnStart([&] { ++starts; }).SetOnUpdate([&](float x) { v = x; });
    engine().RunFrame(0.05f);
    EXPECT_EQ(starts, 0);
    // Time is now 0.15 s. The part beyond the 0.1 s delay is spent on the tween in the same frame:
    // 0.05 / 0.2 = 0.25.
    engine().RunFrame(0.1f);  // 0.05 s past the delay
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(v, 0.25f, 1e-5);
    hw::Destroy(o);
    engine().RunFrame(0.05f);
    // Without the destroyed owner's tween being dropped, these frames would carry the value on to
    // 1.
    engine().RunFrame(0.2f);
    EXPECT_NEAR(v, 0.25f, 1e-5) << "a tween ends with its object";
}

TEST_F(Tweens, RepeatingCallsAndLoopCounts) {
    int calls = 0;
    engine().tweens().RepeatingCall(nullptr, 0.1f, [&] { ++calls; }, 3);
    // One second has room for about ten calls at 0.1 s, so the limit of 3 is what stops them.
    engine().RunFrames(30);
    EXPECT_EQ(calls, 3);
    float last = -1;
    int updates = 0;
    engine().tweens().Value(nullptr, 0, 1, 0.1f).SetLoopCount(2).SetOnUpdate([&](float x) {
        last = x;
        ++updates;
    });
    engine().RunFrame(0.1f);
    engine().RunFrame(0.05f);
    EXPECT_NEAR(last, 0.5f, 1e-5) << "a restart loop runs from the start again";
    engine().RunFrame(0.05f);
    EXPECT_EQ(engine().tweens().count(), 0);
}

}  // namespace
