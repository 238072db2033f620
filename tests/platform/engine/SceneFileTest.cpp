/*
 * Exercises scene files from end to end: immediate, queued and asynchronous loads, the text of
 * load errors, prefabs nested inside prefabs, and parsed files kept between loads. TestHolder
 * components in the fixture scenes carry the values and references the tests read back.
 * NestedPrefabs builds on SceneFiles by loading one scene before each of its tests and then
 * walking the objects by path. A recurring rule is that a prefab's reference to its own parts must
 * lead into the same copy, whether a load or Instantiate made it.
 */
#include <gtest/gtest.h>

#include "platform/core/Curve.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/SceneManager.h"
#include "platform/engine/SceneFile.h"
#include "platform/util/Paths.h"
#include "support/EngineTest.h"
#include "support/TestHolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using hwtest::TestHolder;

class SceneFiles : public hwtest::FixtureResourcesTest {};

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

    auto* spawner = s->GetRootGameObjects()[1]->transform().Find("Spawner")->gameObject();
    EXPECT_FALSE(spawner->activeSelf());
    auto* h = spawner->GetComponent<TestHolder>();
    // The spawner's reference reaches into a prefab copy from outside and must pick Crate B's lid,
    // not Crate A's.
    EXPECT_EQ(h->target, b->transform().Find("Lid")->gameObject());
    ASSERT_NE(h->templ, nullptr);
    EXPECT_TRUE(h->templ->isTemplate());
    ASSERT_EQ(h->others.size(), 2u);
    EXPECT_EQ(h->others[0]->name(), "Start");
    EXPECT_EQ(h->others[1], spawner->transform().Find("Child")->gameObject());
    EXPECT_FLOAT_EQ(h->curve.Evaluate(1), 0);
    EXPECT_EQ(h->mask, hw::LayerMask::Of({8, 30, 3})) << "layer masks list names, numbers still do";
    EXPECT_NE(s->FindTemplate("fromFile"), nullptr);
    EXPECT_EQ(s->FindTemplate("fromFile")->transform().localRotation(), 15);

    EXPECT_EQ(a->GetComponent<TestHolder>()->starts, 0) << "Starts wait for the next frame's start phase";
    engine().RunFrame();
    EXPECT_EQ(a->GetComponent<TestHolder>()->starts, 1);
    EXPECT_EQ(h->starts, 0) << "an inactive object does not start";
}

TEST_F(SceneFiles, ErrorsNameTheFileAndTheObjectPath) {
    // The expected text gives the place as closely as it is known: bad_mask goes down to the
    // element mask[1], while malformed names only the file, as there are no objects before the
    // JSON is parsed. The two cycle messages follow the prefabs from container to content and end
    // with the one they began with, as in a, b, c, a.
    struct Case {
        const char* scene;
        const char* expected;
    } cases[] = {
        {"malformed", "malformed.json: not valid JSON"},
        {"huge_number", "huge_number.json: not valid JSON"},
        {"unknown_type", "unknown_type.json: Level/Car: unknown component type \"NoSuchThing\""},
        {"dangling", "dangling.json: Level/Car: TestHolder.target: no object at the path 'Level/Wheel'"},
        {"bad_field", "bad_field.json: Level: TestHolder.value: expected a number"},
        {"unknown_field", "unknown_field.json: Level: TestHolder.valeu: no such field"},
        {"missing", "unknown scene 'missing'"},
        {"prefab_cycle",
         "prefab_cycle.json: prefab \"c\": c: the prefab \"a\" contains a copy of itself: \"a\" -> \"b\" -> \"c\" -> "
         "\"a\""},
        {"prefab_file_cycle",
         "prefab_file_cycle.json: prefab \"prefabs/loop_b.json\": LoopB/Inner: the prefab \"prefabs/loop_a.json\" "
         "contains a copy of itself: \"prefabs/loop_a.json\" -> \"prefabs/loop_b.json\" -> \"prefabs/loop_a.json\""},
        {"missing_prefab_file", "prefabs/nothing_here.json cannot be read"},
        {"outside_prefab",
         "outside_prefab.json: the prefab file \"../scenes/../../resources/prefabs/cart.json\" must be a path below "
         "resources/"},
        {"bad_override", "bad_override.json: Cart: \"overrides\": the copy has no object at the path 'Middle'"},
        {"override_key", "override_key.json: Cart/Front: unknown override key \"name\""},
        {"bad_layer", "bad_layer.json: Level/Car: layer: no physics layer is named \"Carr\""},
        {"bad_mask", "bad_mask.json: Level: TestHolder.mask[1]: no physics layer is named \"Grund\""},
        {"override_field",
         "override_field.json: Level/Cart/Back: TestHolder.target: no object at the path 'Level/Nowhere'"},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(engine().scenes().LoadSceneNow(c.scene)) << c.scene;
        EXPECT_NE(engine().scenes().lastError().find(c.expected), std::string::npos)
            << c.scene << ": " << engine().scenes().lastError();
    }
    EXPECT_EQ(engine().scenes().sceneCount(), 1) << "a failed load leaves the loaded scene alone";
}

class NestedPrefabs : public SceneFiles {
protected:
    void SetUp() override {
        SceneFiles::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests may take the
        // scene as loaded.
        ASSERT_TRUE(engine().scenes().LoadSceneNow("nested")) << engine().scenes().lastError();
    }
    static hw::GameObject* At(hw::GameObject* root, const char* path) {
        hw::Transform* t = root->transform().Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // The object must be non-null and carry a TestHolder, because neither pointer is checked here.
    static TestHolder& H(hw::GameObject* o) { return *o->GetComponent<TestHolder>(); }
};

TEST_F(NestedPrefabs, CopiesInsidePrefabsPointIntoTheirOwnCopy) {
    auto* cart = hw::GameObject::Find("Cart A");
    ASSERT_NE(cart, nullptr);
    auto *front = At(cart, "Front"), *back = At(cart, "Back");
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->layer(), 8) << "the wheel prefab's own values come along";
    EXPECT_EQ(back->transform().position().x, 9);
    // The cart holds two wheels with a Hub each, so comparing with this very path shows that the
    // reference did not end up in the other wheel or in another cart.
    EXPECT_EQ(H(cart).target, At(cart, "Front/Hub"));
    EXPECT_EQ(H(cart).others, (std::vector<hw::GameObject*>{front, back}));
    EXPECT_EQ(H(front).value, 1);
    EXPECT_EQ(H(front).target, At(cart, "Front/Hub")) << "the wheel's own reference follows the copy";
    EXPECT_EQ(H(back).value, 7) << "a nested copy's listed component takes the outer prefab's values";
    EXPECT_EQ(H(back).target, cart);

    // Three deep: the train holds carts that hold wheels; overrides reach inside the carts.
    auto* train = hw::GameObject::Find("Train");
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(H(train).target, At(train, "Second/Back/Hub"));
    // The override touches only the front wheel of the second cart: it has value 30 and layer 9,
    // while the same wheel in the first cart keeps value 1 and layer 8.
    EXPECT_EQ(H(At(train, "Second/Front")).value, 30);
    EXPECT_EQ(H(At(train, "Second/Front")).target, At(train, "First"));
    EXPECT_EQ(At(train, "Second/Front")->layer(), 9);
    EXPECT_EQ(H(At(train, "First/Front")).value, 1) << "an override changes one copy only";
    EXPECT_EQ(At(train, "First/Front")->layer(), 8);
    EXPECT_EQ(H(At(train, "Second/Back")).target, At(train, "Second"));

    auto* big = hw::GameObject::Find("Big");
    ASSERT_NE(big, nullptr) << "a prefab that is a copy of another takes its own name";
    EXPECT_EQ(big->transform().localScale().x, 2);
    EXPECT_EQ(H(big).target, At(big, "Hub"));

    // Start 1, two carts of 5, the train 11, the big wheel 2, the spawner 1: the copies made
    // inside prefabs stay templates and never come alive themselves.
    EXPECT_EQ(engine().scenes().GetActiveScene()->objectCount(), 25);
    hw::GameObject* templ = engine().scenes().GetActiveScene()->FindTemplate("train");
    ASSERT_NE(templ, nullptr);
    // The check goes to the deepest object, since the template state has to reach through the
    // nested copies and not stop at the outer root.
    EXPECT_TRUE(At(templ, "Second/Front/Hub")->isTemplate());
    EXPECT_FALSE(At(templ, "Second/Front/Hub")->activeInHierarchy());
}

TEST_F(NestedPrefabs, OverridesOnACopyReachObjectsInsideIt) {
    auto* cart = hw::GameObject::Find("Cart B");
    ASSERT_NE(cart, nullptr);
    auto* front = At(cart, "Front");
    EXPECT_EQ(front->transform().localPosition().x, 2);
    EXPECT_EQ(H(front).value, 40);
    EXPECT_EQ(H(front).target, hw::GameObject::Find("Start")) << "an override's reference reads in the scene";
    EXPECT_FALSE(At(cart, "Back/Hub")->activeSelf());
    // Overriding the front wheel leaves the cart's own reference on the hub in this copy. Cart A's
    // back hub is still active, so the override did not spread to the other cart.
    EXPECT_EQ(H(cart).target, At(cart, "Front/Hub"));
    EXPECT_TRUE(At(hw::GameObject::Find("Cart A"), "Back/Hub")->activeSelf());
}

TEST_F(NestedPrefabs, InstantiatingTheOuterPrefabRemapsReferencesIntoNestedCopies) {
    auto* spawner = hw::GameObject::Find("Spawner");
    ASSERT_NE(spawner, nullptr);
    hw::GameObject* templ = H(spawner).templ;
    ASSERT_TRUE(templ && templ->isTemplate());
    // The references below are compared with objects found under copy. One still pointing into
    // templ would fail, even though the paths are the same in both trees.
    hw::GameObject* copy = hw::Instantiate(templ);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(At(copy, "Second/Back/Hub")->activeInHierarchy());
    EXPECT_FALSE(At(copy, "Second/Back/Hub")->isTemplate());
    EXPECT_EQ(H(copy).target, At(copy, "Second/Back/Hub"));
    EXPECT_EQ(H(At(copy, "Second/Front")).target, At(copy, "First"));
    // The list is compared whole, so its elements must each be remapped and their order kept.
    EXPECT_EQ(H(At(copy, "Second")).others,
              (std::vector<hw::GameObject*>{At(copy, "Second/Front"), At(copy, "Second/Back")}));
    EXPECT_EQ(H(At(copy, "First/Back")).target, At(copy, "First"));
    EXPECT_EQ(H(At(copy, "First/Front")).target, At(copy, "First/Front/Hub"));
}

TEST_F(SceneFiles, LoadByBuildPositionSingleAndAdditive) {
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
    // This has to be set before a frame runs, or the load could activate at once. Progress then
    // stays at 0.9 over the further frames, and reaches 1 once activation is allowed and a frame
    // has run.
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
    EXPECT_TRUE(bad->isDone());
    EXPECT_TRUE(bad->failed());
    EXPECT_NE(hw::GameObject::Find("Second"), nullptr);
}

// Kept parsed files build the same scene as a fresh read (a prefab known by its key keeps that
// name, so references into it hold), and a file changed on disk is read anew.
TEST_F(SceneFiles, KeptParsedFilesBuildTheSameSceneAndFollowAChangedFile) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time apart. Any leftover directory
    // is removed first, because fs::copy with these options reports files that already exist as
    // errors.
    const fs::path dir = fs::temp_directory_path() / ("hillwreck-kept-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(HILLWRECK_TEST_FIXTURES "/resources", dir, fs::copy_options::recursive);
    hw::Paths::SetResourceDir(dir);
    hw::KeepParsedSceneFiles(true);
    // Each call loads the scene again, so a crate from an earlier call must not be used
    // afterwards. The lambda uses EXPECT because a failing ASSERT returns without a value, which
    // does not compile in a function that returns a pointer.
    auto crateA = [&] {
        EXPECT_TRUE(engine().scenes().LoadSceneNow("small")) << engine().scenes().lastError();
        return hw::GameObject::Find("Level/Crate A");
    };
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load == 0 ? "parsed" : "kept");
        hw::GameObject* a = crateA();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->transform().position().x, 4);
        EXPECT_EQ(a->GetComponent<TestHolder>()->target, a->transform().Find("Lid")->gameObject());
        ASSERT_NE(engine().scenes().GetActiveScene()->FindTemplate("fromFile"), nullptr);
        // The template is found by its key "fromFile", yet its object is named "Sign", so key and
        // name must both survive a load from kept files.
        EXPECT_EQ(engine().scenes().GetActiveScene()->FindTemplate("fromFile")->name(), "Sign");
    }
    const fs::path file = dir / "scenes/small.json";
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The old text is 29 characters long. The new text has the same length, so the file's size
    // cannot reveal the change. If the fixture did not hold this exact text, find would give npos
    // and replace would throw.
    text.replace(text.find("\"Crate A\", \"position\": [4, 0]"), 29, "\"Crate A\", \"position\": [7, 0]");
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before the next load reads it.
    std::ofstream(file) << text;
    hw::GameObject* moved = crateA();
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->transform().position().x, 7) << "the changed file";
    // The switch is a free function and not part of the engine, so it is turned off again for the
    // tests that follow.
    hw::KeepParsedSceneFiles(false);
    fs::remove_all(dir);
}

}  // namespace
