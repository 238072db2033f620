/*
 * Checks when routines started by a component are resumed, how their waits follow the clock and
 * what ends them. Host and Walker supply small routines that count or log their passes; the tests
 * start them, push the engine forward frame by frame and compare the counts. A started routine
 * runs at once up to its first wait, so a counter stands at one for the start plus one for each
 * frame that resumed it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/routine/ResumableRoutine.h"
#include "platform/time/GameClock.h"
#include "support/EngineTest.h"

namespace {

class Routines : public hwtest::EngineTest {};

struct Host : hw::Component {
    std::vector<std::string> log;
    int checksInFixed = 0;
    int checks = 0;
    bool startInFixed = false;
    hw::RoutineHandle handle;

    // The flag is cleared before the start, so later fixed steps start no second Checker. The
    // entry pushed after StartCoroutine shows which ran first, the routine's body or the rest of
    // this method.
    void FixedUpdate() override {
        if (startInFixed) {
            startInFixed = false;
            handle = StartCoroutine(Checker());
            log.push_back("fixed-after-start");
        }
    }
    hw::Routine Checker() {
        for (;;) {
            ++checks;
            if (hw::GameClock::Current().inFixedStep()) ++checksInFixed;
            log.push_back("check");
            co_await hw::NextFrame{};
        }
    }
    hw::Routine WaitGame(float s, bool* done) {
        co_await hw::WaitSeconds(s);
        *done = true;
    }
    hw::Routine WaitReal(float s, bool* done) {
        co_await hw::WaitRealSeconds(s);
        *done = true;
    }
    hw::Routine Counter(int* n) {
        for (;;) {
            ++*n;
            co_await hw::NextFrame{};
        }
    }
};

TEST_F(Routines, StartedInsideAFixedStepMakesItsFirstCheckThereAndThenOncePerFrame) {
    auto* h = Make("h")->AddComponent<Host>();
    engine().RunFrame();
    h->startInFixed = true;
    // The default frame of 1/30 s before this used one step of 0.02 s and left 0.0133 s. Adding
    // 0.02 s gives 0.0333 s, again enough for a single step.
    engine().RunFrame(0.02f);  // one fixed step
    EXPECT_EQ(h->checksInFixed, 1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"check", "fixed-after-start"}))
        << "the routine runs synchronously up to its first wait";
    engine().RunFrames(3);
    EXPECT_EQ(h->checks, 4);
    EXPECT_EQ(h->checksInFixed, 1);
}

TEST_F(Routines, ScaledWaitsStopWhileTheTimeScaleIsZeroRealTimeWaitsDoNot) {
    auto* h = Make("h")->AddComponent<Host>();
    bool gameDone = false, realDone = false;
    h->StartCoroutine(h->WaitGame(0.5f, &gameDone));
    h->StartCoroutine(h->WaitReal(0.5f, &realDone));
    engine().clock().SetTimeScale(0);
    engine().RunFrames(30);  // one second of real time
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(realDone);
    engine().clock().SetTimeScale(1);
    // Fourteen frames stay short of 0.5 s and sixteen reach 0.533 s. The fifteenth, at 0.5 s
    // itself, is not checked, as rounding could tip it either way.
    engine().RunFrames(14);  // 0.467 s of game time
    EXPECT_FALSE(gameDone);
    engine().RunFrames(2);
    EXPECT_TRUE(gameDone);
}

TEST_F(Routines, StopOneStopAllAndRestartGivesANewRoutine) {
    auto* h = Make("h")->AddComponent<Host>();
    int a = 0, b = 0;
    hw::RoutineHandle ha = h->StartCoroutine(h->Counter(&a));
    h->StartCoroutine(h->Counter(&b));
    engine().RunFrames(2);
    EXPECT_EQ(a, 3);
    h->StopCoroutine(ha);
    engine().RunFrames(2);
    EXPECT_EQ(a, 3) << "a stopped routine does not run again";
    EXPECT_EQ(b, 5);
    // This start runs a pass at once and takes a from 3 to 4; the stop below comes before a frame
    // can add more.
    hw::RoutineHandle again = h->StartCoroutine(h->Counter(&a));
    EXPECT_NE(again, ha);
    EXPECT_FALSE(engine().routines().IsRunning(ha));
    EXPECT_TRUE(engine().routines().IsRunning(again));
    h->StopAllCoroutines();
    engine().RunFrames(2);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(engine().routines().RunningCount(), 0);
}

TEST_F(Routines, EndWithTheirOwnersDeactivationOrDestruction) {
    auto* o = Make("h");
    auto* h = o->AddComponent<Host>();
    int n = 0;
    h->StartCoroutine(h->Counter(&n));
    o->SetActive(false);
    engine().RunFrames(2);
    EXPECT_EQ(n, 1);
    o->SetActive(true);
    // An empty routine gives a handle that tests false. Being active again did not revive the old
    // routine, so n is still 1: the next start makes it 2, and the frame in which the destruction
    // takes effect makes it 3.
    EXPECT_FALSE(h->StartCoroutine(hw::Routine{}));
    h->StartCoroutine(h->Counter(&n));
    hw::Destroy(o);
    engine().RunFrames(2);
    EXPECT_EQ(n, 3) << "destruction waits for the end of the frame, then the routine is gone";
    EXPECT_EQ(engine().routines().RunningCount(), 0);
}

// A walk that counts its steps in a local: only a routine that goes on keeps the count.
struct Walker : hw::Component {
    hw::ResumableRoutine walk;
    std::vector<int> steps;
    hw::Routine Walk() {
        for (int step = 1;; ++step) {
            steps.push_back(step);
            // Stopping from inside does not cut the current pass short: the body goes on to the
            // co_await, and it is the next resumption that is withheld.
            if (step == 3) walk.Stop();
            co_await hw::NextFrame{};
        }
    }
};

TEST_F(Routines, AResumableRoutineStoppedAndStartedAgainGoesOnFromWhereItStopped) {
    auto* o = Make("w");
    auto* w = o->AddComponent<Walker>();
    w->walk.Set(w->Walk());
    EXPECT_TRUE(w->walk.isSet());
    EXPECT_FALSE(w->walk.isRunning());
    engine().RunFrames(2);
    EXPECT_TRUE(w->steps.empty()) << "held, not started";

    w->walk.Start(*w);
    engine().RunFrames(4);
    EXPECT_EQ(w->steps, (std::vector<int>{1, 2, 3})) << "it stopped itself at its third step";
    EXPECT_FALSE(w->walk.isRunning());
    EXPECT_TRUE(w->walk.isSet());

    w->walk.Start(*w);
    EXPECT_EQ(w->steps.back(), 4) << "continued at once, with its own count";
    w->walk.Start(*w);
    engine().RunFrames(1);
    EXPECT_EQ(w->steps.back(), 5) << "a second start of a running routine runs it no faster";
    w->walk.Stop();
    w->walk.Stop();
    engine().RunFrames(3);
    EXPECT_EQ(w->steps.back(), 5);

    // The routine is stopped but still held here, and deactivating the owner drops it even so. The
    // later Start has nothing to run and must leave steps unchanged.
    o->SetActive(false);
    o->SetActive(true);
    w->walk.Start(*w);
    engine().RunFrames(2);
    EXPECT_EQ(w->steps.back(), 5) << "its owner's deactivation ended it";
    EXPECT_FALSE(w->walk.isSet());
    EXPECT_EQ(engine().routines().RunningCount(), 0);
}

TEST_F(Routines, ARoutineMayStopItself) {
    struct SelfStopper : hw::Component {
        int runs = 0;
        hw::Routine Run() {
            for (;;) {
                ++runs;
                // The routine is stopped while its own body is executing. The start is run 1, the
                // first frame is run 2, and the other four frames must not resume it.
                if (runs == 2) StopAllCoroutines();
                co_await hw::NextFrame{};
            }
        }
    };
    auto* s = Make("s")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    engine().RunFrames(5);
    EXPECT_EQ(s->runs, 2);
}

}  // namespace
