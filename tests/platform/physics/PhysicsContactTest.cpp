/*
 * Checks which bodies touch and what their objects are told about it, by building small worlds in
 * code, advancing them with Run and comparing the outcome. The layer tests set ignore rules by
 * call or by loading JSON text, then ask for the rules back or watch whether a body rests on the
 * ground or drops through it. The report tests put ContactLog components on both sides of a touch
 * and compare what each recorded. Most numbers follow from the geometry: the ground usually lies
 * at y = 0, so a ball at rest has its centre one radius above it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "PhysicsTestSupport.h"
#include "platform/util/Paths.h"

namespace {

using hwtest::ContactLog;
using hwtest::PhysicsTest;
using namespace hw;

class Contacts : public PhysicsTest {};

TEST_F(Contacts, IgnoredLayerPairPassesThroughOthersCollide) {
    // The ground is on layer 9. Both balls start at the same height, so the layer is what makes
    // their fates differ.
    Ground({{-20, 0}, {20, 0}}, 9);
    Rigidbody2D* car = Ball("Car", {-2, 2}, 0.5f, 8);
    Rigidbody2D* zombie = Ball("Zombie", {2, 2}, 0.5f, 17);
    Physics2D::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, because a rule set for 8 and 9 must hold for 9 and 8 as well.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    Run(1.5);
    // The ball's radius is 0.5, so with its centre below -1 even its top is under the ground line
    // at 0.
    EXPECT_LT(car->position().y, -1);
    EXPECT_NEAR(zombie->position().y, 0.5f, 0.03f);

    // Lifting the rule later lets the pair meet again; setting it ends a resting contact.
    Physics2D::IgnoreLayerCollision(8, 9, false);
    // The car is far below the ground by now. Lifting the rule alone would not bring them
    // together, so it is put back above first.
    car->transform().SetPosition({-2, 2, 0});
    Run(1.5);
    EXPECT_NEAR(car->position().y, 0.5f, 0.03f);
    Physics2D::IgnoreLayerCollision(17, 9);
    Run(0.5);
    EXPECT_LT(zombie->position().y, 0);
}

TEST_F(Contacts, ChangedLayerIsFilteredAgainAtTheNextStep) {
    Ground({{-20, 0}, {20, 0}}, 9);
    // Placed with its centre one radius above the ground, so it is resting there from the start.
    Rigidbody2D* ball = Ball("Ball", {0, 0.5f}, 0.5f, 0);
    Physics2D::IgnoreLayerCollision(18, 9);
    Run(0.5);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.03f);
    // The rule for 18 and 9 has been in force all along; only the ball's layer changes here.
    // Falling therefore shows that a contact already accepted is judged again under the new layer.
    ball->gameObject()->SetLayer(18);
    Run(0.5);
    EXPECT_LT(ball->position().y, 0);
}

class LayerFile : public PhysicsTest {
protected:
    // Replaces the whole content of one fixed file in the test's own directory and returns its
    // path. The stream is a temporary, so it is flushed and closed at the end of its statement and
    // the text is complete before the caller loads it. A second call overwrites the first, so load
    // each text before writing the next.
    std::filesystem::path Write(const std::string& text) {
        auto file = dir / "physics.json";
        std::ofstream(file) << text;
        return file;
    }
};

TEST_F(LayerFile, ListedPairsAreIgnoredBothWaysAndNamesAreKnown) {
    // The keys of layerNames are layer numbers written as strings, since JSON allows no other
    // keys. The pair [7, 7] makes a layer ignore itself.
    EXPECT_TRUE(Physics2D::LoadSettings(
        Write(R"({"comment": "x", "layerNames": {"3": "Three", "31": "Last"}, "ignore": [[3, 4], [7, 7]]})")));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(3, 4));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(4, 3));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(7, 7));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 5));
    EXPECT_EQ(Physics2D::NameToLayer("Last"), 31);
    EXPECT_EQ(Physics2D::LayerToName(3), "Three");
    // An unknown name gives -1, which cannot be mistaken for a layer because layers start at 0.
    EXPECT_EQ(Physics2D::NameToLayer("Nope"), -1);
}

TEST_F(LayerFile, RulesMayNameTheirLayers) {
    // Names and numbers may be mixed within a pair: [5, "Three"] means layers 5 and 3. Sight is
    // layer 19 and lists only Four and 7, so its pair with 3 is ignored although "ignore" does not
    // mention it.
    EXPECT_TRUE(Physics2D::LoadSettings(Write(
        R"({"layerNames": {"3": "Three", "4": "Four", "19": "Sight"}, "ignore": [["Three", "Four"], [5, "Three"]],
            "collidesOnlyWith": {"Sight": ["Four", 7]}})")));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(4, 3));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(3, 5));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(19, 4));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(19, 7));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(19, 3));
}

TEST_F(LayerFile, ALayerThatCollidesOnlyWithListedLayersMeetsNothingElse) {
    // Being listed by one side is enough: 17 has no list of its own, yet 17 and 19 collide in both
    // orders.
    EXPECT_TRUE(Physics2D::LoadSettings(Write(R"({"collidesOnlyWith": {"19": [17], "24": [8, 24]}})")));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(19, 17));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(17, 19));
    // Layer 19 is itself among these: a layer that leaves itself out of its list does not meet
    // itself, whereas 24 names itself and does.
    for (int other : {0, 5, 8, 9, 19, 25, 31}) {
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(19, other)) << other;
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(other, 19)) << other;
    }
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(24, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(24, 24));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(24, 11));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 11)) << "pairs of unlisted layers are untouched";
    // In turn: a list where an object is needed, a key beyond the last layer 31, a bare number
    // where a list is needed, and a listed layer beyond 31.
    for (const char* bad : {R"({"collidesOnlyWith": [19]})", R"({"collidesOnlyWith": {"40": [1]}})",
                            R"({"collidesOnlyWith": {"19": 17}})", R"({"collidesOnlyWith": {"19": [32]}})"}) {
        // Emptied for each text, so that the message found below comes from this load and not from
        // the one before.
        Log::ClearCaptured();
        EXPECT_FALSE(Physics2D::LoadSettings(Write(bad))) << bad;
        EXPECT_TRUE(Logged("collidesOnlyWith")) << bad;
        // The good file loaded above made 19 ignore 9. That this pair now collides shows that a
        // rejected file also clears the rules that were in force.
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(19, 9)) << bad;
    }
}

TEST_F(LayerFile, MissingOrMalformedFileIsLoggedAndEveryPairCollides) {
    struct Case {
        std::string text;
        const char* why;
    };
    // Each text is paired with a fragment that the log must contain. The fragment points at the
    // fault itself, for example "ignore"[0] for the first pair in the list, so rewording a message
    // can break a case here.
    std::vector<Case> cases = {
        {"{not json", "not valid JSON"},
        {R"({"ignore": [[3, 40]]})", "\"ignore\"[0]"},
        {R"({"ignore": [[3]]})", "\"ignore\"[0]"},
        {R"({"ignore": {"3": 4}})", "\"ignore\" must be a list"},
        {R"({"layerNames": {"x": "Car"}})", "\"x\""},
        {R"({"layerNames": {"3": "Car", "4": "Car"}})", "layers 3 and 4 are both named \"Car\""},
        {R"({"layerNames": {"3": "Three"}, "ignore": [["Three", "Four"]]})", "\"ignore\"[0]"},
        {R"({"collidesOnlyWith": {"Sight": [1]}})", "key \"Sight\""},
        {R"({"layers": {}})", "unknown key \"layers\""},
        {"[]", "one JSON object"},
    };
    for (auto& c : cases) {
        // Set afresh for each case, because a failed load wipes it. Without it the check on 1 and
        // 2 below would pass even if the load reset nothing.
        Physics2D::IgnoreLayerCollision(1, 2);
        Log::ClearCaptured();
        auto file = Write(c.text);
        EXPECT_FALSE(Physics2D::LoadSettings(file)) << c.text;
        EXPECT_TRUE(Logged(file.string())) << c.text;
        EXPECT_TRUE(Logged(c.why)) << c.text;
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(1, 2)) << c.text;
        // Some of the texts mention layers 3 and 4, so this also shows that no rule between them
        // survives from a rejected file.
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 4)) << c.text;
    }
    Log::ClearCaptured();
    EXPECT_FALSE(Physics2D::LoadSettings(dir / "absent.json"));
    EXPECT_TRUE(Logged("absent.json"));
}

TEST_F(LayerFile, TheGamesFileLoadsCleanly) {
    // Loads the game's own resource instead of text written here, so a change to its layer numbers
    // or rules has to be matched by the checks below.
    EXPECT_TRUE(Physics2D::LoadSettings(Paths::Resource("physics.json")));
    // Returning true is not enough: the load must not have logged a single message either.
    EXPECT_TRUE(Log::Captured().empty());
    EXPECT_EQ(Physics2D::NameToLayer("Car"), 8);
    EXPECT_EQ(Physics2D::NameToLayer("Zombie"), 17);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(18, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(19, 17)) << "the gun's sight meets zombies";
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(19, 9));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 17));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(21, 17));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(24, 11)) << "the wall holds back the car alone";
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(24, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(25, 11)) << "the collector takes movable objects";
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(25, 8));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(26, 17)) << "only the car reaches the finish";
}

TEST_F(Contacts, TriggerReportsOnceToBothSidesAndDoesNotStopTheBody) {
    auto* area = Make("Area");
    area->transform().SetPosition({0, 0, 0});
    auto* zone = area->AddComponent<BoxCollider2D>();
    zone->size = {4, 2};
    zone->isTrigger = true;
    // Size and trigger flag are written after the component was added, so Refresh is called to
    // bring them to the collider.
    zone->Refresh();
    auto* areaLog = area->AddComponent<ContactLog>();
    Rigidbody2D* ball = Ball("Ball", {0, 3});
    // Gravity is off so that the speed set on the next line can be compared unchanged at the end.
    ball->gravityScale = 0;
    ball->SetVelocity({0, -2});
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    // The zone reaches from y = -1 to y = 1, and the ball's centre moves from 3 to -1. It spends
    // many steps inside, yet one report is expected on each side.
    Run(2);  // 4 units: in and through, inside for a while
    ASSERT_EQ(areaLog->triggers(), 1);
    ASSERT_EQ(ballLog->triggers(), 1);
    // Each side is told of the other's collider, not of its own.
    EXPECT_EQ(areaLog->entries[0].other, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(ballLog->entries[0].other, zone);
    EXPECT_EQ(areaLog->collisions() + ballLog->collisions(), 0);
    EXPECT_NEAR(ball->velocity().y, -2, 1e-4f);
}

TEST_F(Contacts, CollisionReportsOtherColliderPointsAndVelocityOfFirstTouch) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    // The ball's body sits on a parent; its collider on a child. Both objects hear of it.
    auto* ball = Make("Ball");
    ball->transform().SetPosition({1, 2, 0});
    auto* rb = ball->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    auto* shell = Make("Shell", &ball->transform());
    // The child has no body of its own; its collider belongs to the body on the parent.
    auto* circle = shell->AddComponent<CircleCollider2D>();
    auto* ballLog = ball->AddComponent<ContactLog>();
    auto* shellLog = shell->AddComponent<ContactLog>();
    rb->SetVelocity({0, -8});
    Run(1);

    // The counts are asserted, not just expected, because the code below reads entries[0] of these
    // logs.
    ASSERT_EQ(shellLog->collisions(), 1);
    ASSERT_EQ(ballLog->collisions(), 1);
    ASSERT_EQ(groundLog->collisions(), 1) << "one report however long it rests there";
    const Collision2D& mine = shellLog->entries[0].collision;
    EXPECT_EQ(mine.collider, ground->GetComponent<EdgeCollider2D>());
    EXPECT_EQ(mine.otherCollider, circle);
    EXPECT_EQ(mine.gameObject, ground);
    EXPECT_NEAR(mine.relativeVelocity.x, 0, 1e-3f);
    EXPECT_NEAR(mine.relativeVelocity.y, 8, 0.05f) << "ground (still) minus ball (falling at 8)";
    ASSERT_GE(mine.contactCount, 1);
    // The ball drops straight down along x = 1 onto ground at y = 0, so the touch is at (1, 0).
    EXPECT_NEAR(mine.contacts[0].point.x, 1, 0.05f);
    EXPECT_NEAR(mine.contacts[0].point.y, 0, 0.05f);
    EXPECT_NEAR(mine.contacts[0].normal.y, 1, 1e-3f) << "from the ground towards the ball";
    EXPECT_NEAR(ballLog->entries[0].collision.relativeVelocity.y, 8, 0.05f);

    const Collision2D& theirs = groundLog->entries[0].collision;
    EXPECT_EQ(theirs.collider, circle);
    // The object reported is the one carrying the collider, here the child, and not the parent
    // that holds the body.
    EXPECT_EQ(theirs.gameObject, shell);
    // Seen from the ground the roles swap: ball minus ground is -8 - 0 = -8, and the normal points
    // down.
    EXPECT_NEAR(theirs.relativeVelocity.y, -8, 0.05f);
    EXPECT_NEAR(theirs.contacts[0].normal.y, -1, 1e-3f);

    EXPECT_NEAR(rb->velocity().Length(), 0, 0.05f) << "the solver stopped it after the report";
}

TEST_F(Contacts, DeliveredAfterTheStepBeforeTheNextFixedUpdate) {
    // The two logs, a FixedUpdate recorder and the engine's phase trace all append to this one
    // list, so their order can be read off directly.
    std::vector<std::string> order;
    struct Stepper : Component {
        std::vector<std::string>* order = nullptr;
        void FixedUpdate() override { order->push_back("FixedUpdate"); }
    };
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    groundLog->order = &order;
    groundLog->label = "ground";
    Rigidbody2D* ball = Ball("Ball", {0, 0.6f});
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    ballLog->order = &order;
    ballLog->label = "ball";
    Make("Stepper")->AddComponent<Stepper>()->order = &order;
    // Only the physics phase is recorded; entries for other phases could come between the
    // neighbours compared below.
    engine().SetPhaseTrace([&](const char* phase) {
        if (std::string(phase) == "physics") order.push_back("[physics]");
    });
    Run(0.5);
    // The callback refers to the local list, so it is removed before that list goes out of scope.
    engine().SetPhaseTrace(nullptr);

    auto first = std::find_if(order.begin(), order.end(), [](auto& s) { return s.find(":collision") != s.npos; });
    // Both asserts guard the pointer steps below: there must be a report at all, and something
    // before it.
    ASSERT_NE(first, order.end());
    ASSERT_NE(first, order.begin());
    EXPECT_EQ(*(first - 1), "[physics]");
    EXPECT_EQ(*(first + 2), "FixedUpdate") << "both sides, then the next fixed step";
    // Box2D does not allow bodies to be created or destroyed while its world is locked. An
    // unlocked world in the callback means that a component may do so there.
    EXPECT_FALSE(groundLog->entries[0].worldLocked);
    EXPECT_FALSE(ballLog->entries[0].worldLocked);
}

TEST_F(Contacts, ObjectSwitchedOffOrDestroyedByAnEarlierCallbackHearsNothing) {
    // Two balls land in the same step; whichever hears first takes the other out of play.
    struct TakeOut : Component {
        GameObject* other = nullptr;
        bool destroy = false;
        int* heard = nullptr;
        void OnCollisionEnter2D(const Collision2D&) override {
            ++*heard;
            if (destroy)
                Destroy(other);
            else
                other->SetActive(false);
        }
    };
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "deactivate");
        GameObject* ground = Ground();
        auto* groundLog = ground->AddComponent<ContactLog>();
        Rigidbody2D* a = Ball("A", {-2, 0.6f});
        Rigidbody2D* b = Ball("B", {2, 0.6f});
        auto* ta = a->gameObject()->AddComponent<TakeOut>();
        auto* tb = b->gameObject()->AddComponent<TakeOut>();
        // Each ball targets the other, so the test holds whichever contact is delivered first.
        ta->other = b->gameObject();
        tb->other = a->gameObject();
        ta->destroy = tb->destroy = destroy;
        int heard = 0;
        // One counter is shared by both: a total of 1 means that the ball taken out never heard of
        // its own landing.
        ta->heard = tb->heard = &heard;
        // Held weakly, because in the destroy round one ball may be gone by the time of the
        // cleanup.
        WeakRef<GameObject> balls[] = {a->gameObject(), b->gameObject()};
        Run(0.5);
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(groundLog->collisions(), 1) << "the second contact is dropped whole";
        // The ground and the remaining balls are removed at once, so the second round starts
        // without leftovers from the first.
        DestroyImmediate(ground);
        for (auto& ball : balls)
            if (GameObject* o = ball.getEvenIfDestroying()) DestroyImmediate(o);
    }
}

TEST_F(Contacts, RestingOnAChainOfManyEdgesReportsOnce) {
    GameObject* ground = Ground({{-4, 0}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {4, 0}});
    auto* groundLog = ground->AddComponent<ContactLog>();
    Rigidbody2D* box = Box("Box", {-3, 0.6f}, {2, 0.5f});
    // Without friction the box keeps sliding instead of stopping on the first edges.
    box->GetComponent<BoxCollider2D>()->friction = 0;
    box->SetVelocity({3, 0});
    Run(2);  // slides over several inner vertices
    // Starting from x = -3, passing 0 means that the centre has crossed the vertices at -2, -1 and
    // 0. Box2D keeps a separate contact for each edge, but the collider pair is to be reported
    // once.
    EXPECT_GT(box->position().x, 0);
    EXPECT_EQ(groundLog->collisions(), 1);
}

}  // namespace
