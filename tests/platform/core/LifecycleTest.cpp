/*
 * Pins down when component hooks run and how objects, templates and transforms behave while they
 * are made, moved, copied and destroyed. Life writes its hooks to one list, which the fixture owns
 * and shares through g_events, so a test can compare a whole sequence at once. Some changes take
 * effect in the call and others wait for the frame, which is why the tests check both before and
 * after RunFrame. The rest covers lookups, focus changes and objects kept across a scene load.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/util/Paths.h"
#include "platform/core/FieldTraits.h"
#include "support/EngineTest.h"

namespace {

// The list of the running test, or null outside one. It is a global because the engine makes the
// components, so no list can be handed to them.
std::vector<std::string>* g_events = nullptr;

// Writes each hook as object name, dot, hook, such as "C.Awake", so events of several objects can
// share one list and still be told apart.
struct Life : hw::Component {
    std::string tag;
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
    void Say(const char* what) {
        // Hooks can still run after the fixture has cleared the pointer in TearDown, and those are
        // dropped.
        if (g_events) g_events->push_back(gameObject()->name() + "." + what);
    }
};

struct Singleton : hw::Component {
    // Static, so it outlives each test; the test that uses it resets it at both ends.
    static hw::InstanceSlot<Singleton> Instance;
    void Awake() override { Instance.TryRegister(this); }
};
hw::InstanceSlot<Singleton> Singleton::Instance;

// Holds one of each kind of field a copy has to handle: a pointer to an object, a pointer to a
// component and a plain value.
struct Holder : hw::Component {
    hw::GameObject* target = nullptr;
    Life* life = nullptr;
    int value = 0;
    // Names the fields for the engine, which has no other way to find them when it copies a Holder
    // and turns its pointers towards the copy.
    static void Reflect(hw::Fields<Holder>& f) { f("target", &Holder::target)("life", &Holder::life)("value", &Holder::value); }
};

class Lifecycle : public hwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events = &events;
    }
    void TearDown() override {
        // Cleared before the base tears down, so hooks that run on the way out do not write to the
        // list.
        g_events = nullptr;
        EngineTest::TearDown();
    }
    std::vector<std::string> events;
};

TEST_F(Lifecycle, InactiveObjectsWakeWhenFirstActivatedAndDisableOnDeactivation) {
    auto* parent = Make("P");
    auto* child = Make("C", &parent->transform());
    // Switched off before the component is added, so Awake has to wait for the activation.
    parent->SetActive(false);
    child->AddComponent<Life>();
    EXPECT_TRUE(events.empty()) << "an inactive object's components do not wake";
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    // Start comes with the frame and not with the activation. Once it has run, going off and on
    // again gives OnDisable and OnEnable alone, with no second Awake or Start.
    engine().RunFrame();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"C.Awake", "C.OnEnable", "C.Start", "C.OnDisable", "C.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentWakesButStartsOnlyOnceEnabled) {
    auto* o = Make("O");
    auto* l = o->AddComponent<Life>();
    // AddComponent has already run Awake and OnEnable by now, so only Start is still due, and the
    // frame below must leave it out.
    l->SetEnabled(false);
    engine().RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"O.Awake", "O.OnEnable", "O.OnDisable"}));
    l->SetEnabled(true);
    engine().RunFrame();
    EXPECT_EQ(events.back(), "O.Start");
}

TEST_F(Lifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
    auto* o = Make("O");
    Make("Kid", &o->transform())->AddComponent<Life>();
    o->AddComponent<Life>();
    hw::WeakRef<hw::GameObject> ref(o);
    // Lets both components get their Start out of the way, so that after the clear the list holds
    // the destruction alone.
    engine().RunFrame();
    events.clear();
    hw::Destroy(o);
    EXPECT_FALSE(ref) << "a destroyed object reads as gone at once";
    EXPECT_TRUE(events.empty()) << "its hooks run at the end of the frame";
    engine().RunFrame();
    // All OnDisable calls come before the first OnDestroy, and the parent goes before the child in
    // both rounds, although the child's component was added first.
    EXPECT_EQ(events, (std::vector<std::string>{"O.OnDisable", "Kid.OnDisable", "O.OnDestroy", "Kid.OnDestroy"}));
    EXPECT_EQ(hw::GameObject::Find("Kid"), nullptr);
    EXPECT_EQ(scene().objectCount(), 0);
}

TEST_F(Lifecycle, InstanceIsSetOnlyWhenNoLiveOneIsRegistered) {
    // Starts from an empty slot, whatever used it before.
    Singleton::Instance.reset();
    auto* first = Make("A")->AddComponent<Singleton>();
    auto* second = Make("B")->AddComponent<Singleton>();
    EXPECT_EQ(Singleton::Instance.get(), first);
    hw::Destroy(first->gameObject());
    engine().RunFrame();
    // The second one does not move up: it tried for the slot only in its own Awake, when the first
    // still held it. The third finds the slot empty and takes it.
    EXPECT_EQ(Singleton::Instance.get(), nullptr);
    auto* third = Make("C")->AddComponent<Singleton>();
    EXPECT_EQ(Singleton::Instance.get(), third);
    (void)second;
    Singleton::Instance.reset();
}

TEST_F(Lifecycle, CopiesOfTemplatesPointAtTheirOwnParts) {
    auto* tpl = scene().CreateTemplate("Car");
    auto* body = scene().CreateTemplate("Body", &tpl->transform());
    body->AddComponent<Life>();
    auto* outside = Make("Outside");
    auto* holder = tpl->AddComponent<Holder>();
    // Both pointers stay inside the template, so each copy has to point at its own Body and that
    // Body's Life.
    holder->target = body;
    holder->life = body->GetComponent<Life>();
    holder->value = 7;
    // This one points out of the template, where there is no copied counterpart to turn to.
    auto* keepRef = body->AddComponent<Holder>();
    keepRef->target = outside;
    tpl->transform().SetPosition({3, 4, 0});
    EXPECT_TRUE(events.empty()) << "templates never come alive";

    // Given no position, the copy stands where the template does, at (3, 4, 0).
    auto* copy = hw::Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Car(Clone)");
    EXPECT_EQ(copy->transform().position(), (hw::Vec3{3, 4, 0}));
    auto* h = copy->GetComponent<Holder>();
    EXPECT_EQ(h->value, 7);
    EXPECT_EQ(h->target, copy->transform().Find("Body")->gameObject());
    EXPECT_EQ(h->life, h->target->GetComponent<Life>());
    EXPECT_EQ(h->target->GetComponent<Holder>()->target, outside) << "references outside the copy stay";
    // Only the copy's hooks are heard, and only from Body, as the root carries no Life.
    EXPECT_EQ(events, (std::vector<std::string>{"Body.Awake", "Body.OnEnable"}));
    auto* second = hw::Instantiate(tpl, hw::Vec3{10, 0, 0}, 90);
    EXPECT_NE(second->GetComponent<Holder>()->target, h->target);
    EXPECT_FLOAT_EQ(second->transform().rotation(), 90);
}

TEST_F(Lifecycle, LookupsByNameTagTypeAndChildren) {
    auto* a = Make("Level");
    auto* b = Make("Car", &a->transform());
    auto* c = Make("Wheel", &b->transform());
    c->SetTag("Player");
    c->AddComponent<Life>();
    EXPECT_EQ(hw::GameObject::Find("Wheel"), c);
    // A path may begin at any depth, here below "Level", but each further name must be a direct
    // child of the one before. "Level/Wheel" skips the car and finds nothing.
    EXPECT_EQ(hw::GameObject::Find("Car/Wheel"), c);
    EXPECT_EQ(hw::GameObject::Find("Level/Wheel"), nullptr);
    EXPECT_EQ(hw::GameObject::FindWithTag("Player"), c);
    EXPECT_EQ(a->GetComponentInChildren<Life>(), c->GetComponent<Life>());
    // The search upwards begins with the object itself.
    EXPECT_EQ(c->GetComponentInParent<Life>(), c->GetComponent<Life>());
    EXPECT_EQ(a->transform().Find("Car/Wheel"), &c->transform());
    EXPECT_EQ(hw::GameObject::FindObjectOfType<Life>(), c->GetComponent<Life>());
    Make("Other")->AddComponent<Life>()->SetEnabled(false);
    EXPECT_EQ(hw::GameObject::FindObjectsOfType<Life>().size(), 1u) << "a disabled component is not found";
    // Switching the car off takes the wheel below it along, though the wheel's own flag is
    // untouched.
    b->SetActive(false);
    EXPECT_EQ(hw::GameObject::FindObjectOfType<Life>(), nullptr);
    EXPECT_EQ(hw::GameObject::Find("Wheel"), nullptr) << "lookups by name see only active objects";
    EXPECT_EQ(a->GetComponentInChildren<Life>(), nullptr);
    // The argument lets the search see inactive objects as well.
    EXPECT_NE(a->GetComponentInChildren<Life>(true), nullptr);
}

TEST_F(Lifecycle, TransformsComposeThroughTheHierarchy) {
    auto* p = Make("P");
    auto* c = Make("C", &p->transform());
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetLocalRotation(90);
    p->transform().SetLocalScale({2, 2, 1});
    // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then moved by
    // the parent's (10, 0) to (10, 2).
    c->transform().SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(c->transform().position().x, 10, 1e-5);
    EXPECT_NEAR(c->transform().position().y, 2, 1e-5);
    EXPECT_NEAR(c->transform().rotation(), 90, 1e-5);
    // The same steps backwards: (0, 0) less (10, 0) is (-10, 0), turned by -90 degrees is (0, 10),
    // and halved is (0, 5).
    c->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(c->transform().localPosition().x, 0, 1e-5);
    EXPECT_NEAR(c->transform().localPosition().y, 5, 1e-5);
    // Letting go this way keeps the world placement, so the parent's turn of 90 and scale of 2
    // pass into the child's own values.
    c->transform().SetParent(nullptr);
    EXPECT_NEAR(c->transform().position().x, 0, 1e-4);
    EXPECT_NEAR(c->transform().rotation(), 90, 1e-4);
    EXPECT_NEAR(c->transform().lossyScale().x, 2, 1e-5);
}

// World matrices are kept between changes: each way a transform above can change must reach a
// grandchild whose matrix was asked for before.
TEST_F(Lifecycle, AKeptWorldPlacementFollowsEveryChangeAbove) {
    auto* g = Make("G");
    auto* p = Make("P", &g->transform());
    auto* c = Make("C", &p->transform());
    c->transform().SetLocalPosition({1, 0, 0});
    // Asking for the point also makes the child's world matrix be worked out and kept, so each
    // check sets up the stale value that the next change must replace.
    auto at = [&] { return c->transform().TransformPoint({0, 0}); };
    auto expectAt = [&](float x, float y, const char* after) {
        hw::Vec2 w = at();
        EXPECT_NEAR(w.x, x, 1e-4) << after;
        EXPECT_NEAR(w.y, y, 1e-4) << after;
    };
    expectAt(1, 0, "nothing moved");
    g->transform().SetLocalPosition({5, 0, 0});
    expectAt(6, 0, "the grandparent moved");
    // The child's (1, 0) turns to (0, 1) and is then moved by (5, 0), giving (5, 1). The scale of
    // 3 below makes that (5, 3).
    g->transform().SetLocalRotation(90);
    expectAt(5, 1, "the grandparent turned");
    g->transform().SetLocalScale({3, 3, 1});
    expectAt(5, 3, "the grandparent grew");
    // Sets the parent's world pose to the origin without a turn, but the scale of 3 from above
    // still applies, so the child lands at (3, 0).
    p->transform().SetWorldPoseFromPhysics({0, 0}, 0);
    expectAt(3, 0, "physics wrote the parent back");
    auto* q = Make("Q");
    q->transform().SetPosition({0, 10, 0});
    // With false the child keeps its local (1, 0) instead of its place in the world, so it jumps
    // to (1, 10) under Q.
    c->transform().SetParent(&q->transform(), false);
    expectAt(1, 10, "moved under another parent");
    q->transform().SetRotation(180);
    expectAt(-1, 10, "the new parent turned");
    c->transform().SetParent(nullptr, false);
    expectAt(1, 0, "without a parent");
    auto* d = Make("D", &p->transform());
    d->transform().SetLocalPosition({0, 2, 0});
    (void)d->transform().TransformPoint({0, 0});
    // D's matrix was asked for just before, so a copy that took it over unchanged would leave the
    // new child standing at the original's place.
    hw::GameObject* copy = hw::Instantiate(p, {7, -4, 0}, 0);
    hw::Transform* copiedChild = copy->transform().Find("D");
    ASSERT_NE(copiedChild, nullptr);
    hw::Vec2 w = copiedChild->TransformPoint({0, 0});
    // Worked out from the copy's own transform, so the check holds whatever scale the copy was
    // given.
    hw::Vec2 expected = copy->transform().TransformPoint({0, 2});
    EXPECT_NEAR(w.x, expected.x, 1e-4) << "a copy's child stands under the copy";
    EXPECT_NEAR(w.y, expected.y, 1e-4);
}

TEST_F(Lifecycle, FocusChangesReachEveryActiveComponentOnce) {
    struct Focus : hw::Component {
        std::vector<bool> seen;
        void OnApplicationFocus(bool has) override { seen.push_back(has); }
    };
    auto* a = Make("A")->AddComponent<Focus>();
    auto* off = Make("Off");
    auto* b = off->AddComponent<Focus>();
    off->SetActive(false);
    // Posting only notes the change; the components hear of it in the next frame.
    engine().PostFocusChange(false);
    engine().PostFocusChange(false);  // the same state again is no change
    engine().RunFrame();
    engine().PostFocusChange(true);
    engine().RunFrame();
    EXPECT_EQ(a->seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(b->seen.empty()) << "an inactive object hears nothing";
}

TEST_F(Lifecycle, ObjectsKeptOnLoadSurviveASingleSceneLoad) {
    auto* keep = Make("Keep");
    keep->AddComponent<Life>();
    Make("Drop")->AddComponent<Life>();
    // Must come before the load, which destroys what is not marked.
    hw::DontDestroyOnLoad(keep);
    // The fixture folder has the scene "small". The setting is static, so the last line puts the
    // usual folder back for the tests that follow.
    hw::Paths::SetResourceDir(HILLWRECK_TEST_FIXTURES "/resources");
    ASSERT_TRUE(engine().scenes().LoadSceneNow("small"));
    EXPECT_NE(hw::GameObject::Find("Keep"), nullptr);
    EXPECT_EQ(hw::GameObject::Find("Drop"), nullptr);
    EXPECT_NE(std::find(events.begin(), events.end(), "Drop.OnDestroy"), events.end());
    hw::Paths::SetResourceDir(HILLWRECK_SOURCE_DIR "/resources");
}

}  // namespace
