/*
 * Checks the order in which the engine calls components, routines and tweens inside a frame, and
 * how many fixed steps a frame contains. Recorder's callbacks and the phase trace write into one
 * log through Note, so their entries interleave as they happen and can be compared with an
 * expected list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenService.h"
#include "support/EngineTest.h"

namespace {

// Points at a vector local to the running test. A test that sets it puts it back to null before
// returning, because the recorder lives on after the test body and could otherwise write into a
// destroyed vector; Note drops its text while this is null.
std::vector<std::string>* g_log = nullptr;
void Note(std::string s) {
    if (g_log) g_log->push_back(std::move(s));
}

class Recorder : public hw::Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        StartCoroutine(EveryFrame());
        StartCoroutine(EveryEndOfFrame());
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        // The move happens in Update so that the visibility phase later in the same frame already
        // sees the new position.
        if (moveIntoViewAt == hw::Time::frameCount()) GetComponent<hw::Renderer>()->transform().SetPosition({0, 0, 0});
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnBecameVisible() override { Note("OnBecameVisible"); }
    void OnBecameInvisible() override { Note("OnBecameInvisible"); }

    hw::Routine EveryFrame() {
        for (;;) {
            // The wait comes before the note, so starting the routine logs nothing; the first
            // entry comes when it is resumed.
            co_await hw::NextFrame{};
            Note("routine");
        }
    }
    hw::Routine EveryEndOfFrame() {
        for (;;) {
            co_await hw::EndOfFrame{};
            Note("endOfFrame");
        }
    }
    std::uint64_t moveIntoViewAt = 0;
};

class Box : public hw::Renderer {
public:
    bool WorldBounds(hw::Bounds& out) const override {
        out = {transform().position().xy(), {1, 1}};
        return true;
    }
};

class FrameOrder : public hwtest::EngineTest {};

TEST_F(FrameOrder, OneFrameWithTwoFixedStepsRunsEveryPhaseInOrder) {
    std::vector<std::string> log;
    g_log = &log;
    auto* cam = Make("Camera");
    cam->AddComponent<hw::Camera>()->orthographicSize = 5;

    auto* obj = Make("Thing");
    obj->transform().SetPosition({1000, 0, 0});  // out of view at first
    obj->AddComponent<Box>();
    auto* rec = obj->AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));
    engine().tweens().Value(obj, 0, 1, 10).SetOnUpdate([](float) { Note("tween"); });
    engine().SetPhaseTrace([](const char* phase) { Note(std::string("[") + phase + "]"); });

    engine().RunFrame(1.0f / 30);  // the first frame: Start, and the routines begin waiting
    log.clear();
    // The count plus one is the number the next frame has during its Update, so the box enters the
    // view in the frame being recorded.
    rec->moveIntoViewAt = engine().clock().frameCount() + 1;
    // The first frame left 0.0133 s; with 0.04 s that makes 0.0533 s, which holds two steps of
    // 0.02 s.
    engine().RunFrame(0.04f);  // two fixed steps are due

    // A phase is traced before the calls made in it. A fixed step is a [fixed] and [physics] pair,
    // so the pair appears twice.
    std::vector<std::string> expected = {"[input]",   "[loads]",      "[start]",     "[fixed]",      "FixedUpdate",
                                         "[physics]", "[fixed]",      "FixedUpdate", "[physics]",    "[update]",
                                         "Update",    "[routines]",   "routine",     "[tweens]",     "tween",
                                         "[late]",    "LateUpdate",   "[audio]",     "[visibility]", "OnBecameVisible",
                                         "[render]",  "[endofframe]", "endOfFrame",  "[destroy]"};
    EXPECT_EQ(log, expected);
    g_log = nullptr;
}

TEST_F(FrameOrder, StartRunsBeforeTheFirstUpdateAndOnlyOnce) {
    std::vector<std::string> log;
    g_log = &log;
    auto* obj = Make("Thing");
    obj->AddComponent<Recorder>();
    engine().RunFrame(1.0f / 30);
    engine().RunFrame(1.0f / 30);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Start"), 1);
    auto start = std::find(log.begin(), log.end(), "Start");
    auto update = std::find(log.begin(), log.end(), "Update");
    EXPECT_LT(start, update);
    g_log = nullptr;
}

TEST_F(FrameOrder, FixedStepsFollowTheScaledClock) {
    struct Counter : hw::Component {
        int steps = 0;
        float seenDelta = 0;
        void FixedUpdate() override {
            ++steps;
            seenDelta = hw::Time::deltaTime();
        }
    };
    auto* c = Make("C")->AddComponent<Counter>();
    engine().RunFrame(1.0f / 30);  // Start happens; 0.0333 s: one step, 0.0133 left over
    EXPECT_EQ(c->steps, 1);
    EXPECT_FLOAT_EQ(c->seenDelta, 0.02f);
    engine().RunFrame(1.0f / 30);  // 0.0467 s accumulated: two steps
    EXPECT_EQ(c->steps, 3);
    engine().clock().SetTimeScale(0);
    engine().RunFrames(10);
    EXPECT_EQ(c->steps, 3) << "no fixed step runs while the time scale is 0";
    engine().clock().SetTimeScale(1);
    // Before the pause 0.0067 s was left over. With the capped 0.3333 s it makes 0.34 s, which is
    // 17 steps of 0.02 s; the capped time alone would give 16.
    engine().RunFrame(1.0f);  // a long hitch is capped at a third of a second
    EXPECT_EQ(c->steps, 3 + 17);
}

}  // namespace
