/*
 * Loads scene files from the test fixtures through the scene manager and checks what they build,
 * which errors they give and when a load takes effect. TestHolder is the component the files fill
 * in: its reflected fields cover a number, references, a list and a curve, so these kinds of value
 * can be read back after a load. The fixture points the resource directory at the test data before
 * a test and back at the source tree afterwards.
 */
#include <gtest/gtest.h>

#include "platform/util/Paths.h"
#include "platform/core/FieldTraits.h"
#include "support/EngineTest.h"
#include "platform/core/SceneManager.h"
#include "platform/util/Curve.h"

namespace {

struct TestHolder : hw::Component {
    int value = 0;
    hw::GameObject* target = nullptr;
    hw::GameObject* templ = nullptr;
    std::vector<hw::GameObject*> others;
    hw::AnimationCurve curve;
    int starts = 0;
    void Start() override { ++starts; }
    // The strings are the keys used in the scene files, and they return in error messages such as
    // TestHolder.value. The member templ goes by "template" there, a word that is reserved in C++.
    static void Reflect(hw::Fields<TestHolder>& f) {
        f("value", &TestHolder::value)("target", &TestHolder::target)("template", &TestHolder::templ)(
            "others", &TestHolder::others)("curve", &TestHolder::curve);
    }
};
HW_REGISTER_COMPONENT(TestHolder);

class SceneFiles : public hwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hw::Paths::SetResourceDir(HILLWRECK_TEST_FIXTURES "/resources");
    }
    void TearDown() override {
        EngineTest::TearDown();
        // SetResourceDir is a static call and not tied to this engine, so without the reset the
        // fixture path could carry over into tests run later in the same process.
        hw::Paths::SetResourceDir(HILLWRECK_SOURCE_DIR "/resources");
    }
};

TEST_F(SceneFiles, ObjectsComponentsReferencesAndPrefabCopies) {
    ASSERT_TRUE(engine().scenes().LoadSceneNow("small")) << engine().scenes().lastError();
    hw::Scene* s = engine().scenes().GetActiveScene();
    EXPECT_EQ(s->name(), "small");
    EXPECT_EQ(s->buildIndex(), 0);
    auto* a = hw::GameObject::Find("Level/Crate A");
    auto* b = hw::GameObject::Find("Level/Crate B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->layer(), 11);
    EXPECT_EQ(a->transform().position().x, 4);
    EXPECT_EQ(a->GetComponent<TestHolder>()->value, 5);
    EXPECT_EQ(b->GetComponent<TestHolder>()->value, 9) << "a copy's listed component takes new values";
    EXPECT_EQ(a->GetComponent<TestHolder>()->target, a->transform().Find("Lid")->gameObject())
        << "a prefab's own references point into each copy";

    // The index relies on the order of the scene's roots, with the spawner's parent second.
    auto* spawner = s->GetRootGameObjects()[1]->transform().Find("Spawner")->gameObject();
    EXPECT_FALSE(spawner->activeSelf());
    auto* h = spawner->GetComponent<TestHolder>();
    EXPECT_EQ(h->target, b->transform().Find("Lid")->gameObject());
    ASSERT_NE(h->templ, nullptr);
    EXPECT_TRUE(h->templ->isTemplate());
    ASSERT_EQ(h->others.size(), 2u);
    EXPECT_EQ(h->others[0]->name(), "Start");
    EXPECT_EQ(h->others[1], spawner->transform().Find("Child")->gameObject());
    EXPECT_FLOAT_EQ(h->curve.Evaluate(1), 0);
    EXPECT_NE(s->FindTemplate("fromFile"), nullptr);
    EXPECT_EQ(s->FindTemplate("fromFile")->transform().localRotation(), 15);

    EXPECT_EQ(a->GetComponent<TestHolder>()->starts, 0) << "Starts wait for the next frame's start phase";
    engine().RunFrame();
    EXPECT_EQ(a->GetComponent<TestHolder>()->starts, 1);
    EXPECT_EQ(h->starts, 0) << "an inactive object does not start";
}

TEST_F(SceneFiles, ErrorsNameTheFileAndTheObjectPath) {
    struct Case {
        const char* scene;
        // A part of the message, not all of it: the check below searches for it inside
        // lastError().
        const char* expected;
    } cases[] = {
        {"malformed", "malformed.json: not valid JSON"},
        {"unknown_type", "unknown_type.json: Level/Car: unknown component type \"NoSuchThing\""},
        {"dangling", "dangling.json: Level/Car: TestHolder.target: no object at the path 'Level/Wheel'"},
        {"bad_field", "bad_field.json: Level: TestHolder.value: expected a number"},
        {"unknown_field", "unknown_field.json: Level: TestHolder.valeu: no such field"},
        {"missing", "unknown scene 'missing'"},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(engine().scenes().LoadSceneNow(c.scene)) << c.scene;
        EXPECT_NE(engine().scenes().lastError().find(c.expected), std::string::npos)
            << c.scene << ": " << engine().scenes().lastError();
    }
    EXPECT_EQ(engine().scenes().sceneCount(), 1) << "a failed load leaves the loaded scene alone";
}

TEST_F(SceneFiles, LoadByBuildPositionSingleAndAdditive) {
    // True means only that the load was accepted; the scene appears when a frame runs. An unknown
    // build position is refused at once, as the call with 7 shows.
    ASSERT_TRUE(engine().scenes().LoadScene(1));
    EXPECT_EQ(hw::GameObject::Find("Second"), nullptr) << "a load happens in the next frame's load phase";
    engine().RunFrame();
    EXPECT_NE(hw::GameObject::Find("Second"), nullptr);
    EXPECT_EQ(engine().scenes().sceneCount(), 1);
    ASSERT_TRUE(engine().scenes().LoadScene("small", hw::LoadSceneMode::Additive));
    engine().RunFrame();
    EXPECT_EQ(engine().scenes().sceneCount(), 2);
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "second");
    EXPECT_FALSE(engine().scenes().LoadScene(7));
    EXPECT_NE(engine().scenes().lastError().find("no scene at build position 7"), std::string::npos);
    // At this point "second" is the active scene, so unloading it must hand that role to "small",
    // the scene that remains.
    auto op = engine().scenes().UnloadSceneAsync("second");
    ASSERT_TRUE(op);
    engine().RunFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine().scenes().sceneCount(), 1);
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "small");
}

TEST_F(SceneFiles, AsyncLoadReportsProgressAndHoldsActivation) {
    auto op = engine().scenes().LoadSceneAsync("second");
    ASSERT_TRUE(op);
    // This is set before a frame runs, since the first frame could otherwise activate the scene.
    // Held back, the load waits at 0.9; released, it finishes within one frame.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0);
    engine().RunFrame();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    engine().RunFrames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(hw::GameObject::Find("Second"), nullptr);
    op->allowSceneActivation = true;
    engine().RunFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_NE(hw::GameObject::Find("Second"), nullptr);
    auto bad = engine().scenes().LoadSceneAsync("dangling");
    engine().RunFrame();
    // A failed load also counts as done, so isDone() alone does not tell success and failed() must
    // be asked too. The scene loaded earlier stays in place.
    EXPECT_TRUE(bad->isDone());
    EXPECT_TRUE(bad->failed());
    EXPECT_NE(hw::GameObject::Find("Second"), nullptr);
}

}  // namespace
