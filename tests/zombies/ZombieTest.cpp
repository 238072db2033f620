/*
 * Plays out zombies' lives in a small yard scene: walking, pausing out of view, being hit, shot or
 * tipped over, and being switched off. A test loads the yard, keeps the zombie it needs, points
 * the camera, steps frames and then reads the zombie's flags, routines and ragdoll beside the
 * shared counters of hits, coins and kinds. The camera is part of the input, since these zombies
 * set off when seen and pause when not. Settings read at a zombie's start are made before its
 * first frame, and a force is measured only after a later physics step. Tests that load the yard
 * again for another case reset the class-wide state first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/RunStats.h"
#include "platform/core/ClassState.h"
#include "level_ui/LevelMusicController.h"
#include "platform/physics/AllocationCounter.h"
#include "platform/anim/SkeletonRagdoll2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/time/GameClock.h"
#include "platform/util/Random.h"
#include "support/SectionTest.h"
#include "vehicle/CameraFollow.h"
#include "vehicle/Gun.h"
#include "zombies/BigZombie.h"
#include "zombies/BigZombieWithSkins.h"
#include "zombies/BossZombie.h"
#include "zombies/HangingZombie.h"
#include "zombies/RunningZombie.h"
#include "zombies/SmallZombie.h"
#include "zombies/ZombieWithSkins.h"

namespace {

using hw::Vec2;

// Holds a zombie at a rotation, set in every frame's Update: after the physics has turned it,
// before its movement routine looks.
class Tilt : public hw::Component {
public:
    // Update does nothing until this is set.
    hw::Transform* target = nullptr;
    float degrees = 0;
    void Update() override {
        if (target) target->SetRotation(degrees);
    }
};

// Writes down the car's contacts with a zombie, by physics step.
class CarContacts : public hw::Component {
public:
    // Holds the fixed time of each contact. Two equal entries mean that both contacts began in the
    // same physics step, which a frame count could not show, as one frame can run several steps.
    std::vector<double> steps;
    void OnCollisionEnter2D(const hw::Collision2D& c) override {
        if (c.gameObject->layer() == 8) steps.push_back(hw::GameClock::Current().fixedTime());
    }
};

// The yard: flat ground, the car at its start and one zombie of every kind ahead of it. Each
// test keeps the zombies it needs, switches the others off and points the camera itself.
class Zombies : public hwtest::SectionTest {
protected:
    // The level, section, car and upgrades are set before the load that uses them. Camera
    // following is disabled, or it would move the camera away from where Look puts it. The camera
    // pointer is taken again after each load because it belongs to the scene just loaded.
    void LoadYard(Levels levels = kFactory) {
        GameData::SetActualLevelId(1);
        GameData::SetActualSectionId(1);
        GameData::SetActualCarIndex(0);
        GameData::SetUpgradeLevels(0, levels);
        ASSERT_TRUE(engine().scenes().LoadSceneNow("zombie_yard")) << engine().scenes().lastError();
        run().camerafollow->SetEnabled(false);
        camera = run().camerafollow->gameCamera;
    }
    // Leaves one zombie active under "Zombies" and moves it to the given place. Calling it again
    // for another name switches the earlier zombie off, so a test can go through several in one
    // load. It also switches the named one on, in case an earlier call had switched it off. A
    // missing component fails the test but still returns null, as a helper that returns a value
    // cannot use ASSERT.
    template <class T>
    T* Keep(const std::string& name, float x, float y = 0) {
        hw::Transform& all = hw::GameObject::Find("Zombies")->transform();
        for (hw::Transform* z : all.children())
            if (z->gameObject()->name() != name && z->gameObject()->activeSelf()) z->gameObject()->SetActive(false);
        hw::GameObject* o = all.Find(name)->gameObject();
        o->SetActive(true);
        o->transform().SetPosition({x, y, 0});
        T* z = o->GetComponent<T>();
        EXPECT_NE(z, nullptr) << name;
        return z;
    }
    // Moves only the view: the height is fixed at 3 and the camera keeps its depth. A zombie
    // learns of the change when the next frame is drawn, so callers step frames before they ask
    // Seen.
    void Look(float x) {
        hw::Vec3 p = camera->transform().position();
        camera->transform().SetPosition({x, 3, p.z});
    }
    bool Seen(const Zombie* z) { return z->GetComponent<hw::Renderer>()->isVisible(); }
    // The holder sits on an object of its own and goes on setting the angle after the zombie has
    // died, until the level is loaded anew.
    Tilt* Hold(Zombie* z, float degrees) {
        auto* t = level().CreateObject("Tilt")->AddComponent<Tilt>();
        t->target = &z->transform();
        t->degrees = degrees;
        return t;
    }
    static float X(const Zombie* z) { return z->transform().position().x; }
    static float TrackTime(hw::SkeletonAnimation* a) { return float(a->state().GetCurrent(0)->trackTime); }
    static const std::string& Playing(hw::SkeletonAnimation* a) { return a->state().GetCurrent(0)->animation->name; }
    // Looks the kind up with find, because operator[] would add an entry for a kind that was never
    // hit.
    static int Counted(const std::string& kind) {
        auto it = RunStats::zombiesByKind.find(kind);
        return it == RunStats::zombiesByKind.end() ? 0 : it->second;
    }
    int Splats() { return run().levelMusicController->zombieSplatsPlayed; }
    int Roars() { return run().levelMusicController->zombieRoarsPlayed; }

    hw::Camera* camera = nullptr;
};

TEST_F(Zombies, TheMassRuleGivesEachKindItsWeightTimesTheCarsObstacleWeight) {
    struct Case {
        const char* name;
        // Dividing by 3 gives each kind's own weight: 18 would stand for 6, and here Small's 6
        // stands for 2, Big's 15 for 5 and Boss's 90 for 30.
        float mass;  // at an obstacle weight of 3
        float centreDrop;
    } cases[] = {
        {"Small", 6, 0.6f},  {"Skins", 6, 1.0f},    {"Running", 60, 0.6f}, {"Big", 15, 0.6f},
        {"BigSkins", 15, 0.6f}, {"Hanging", 12, 0.6f}, {"Boss", 90, 0},
    };
    LoadYard();
    // Has to come after the load and before the first frame, in which the zombies work out their
    // masses from it.
    LevelController::obstacleWeightsCoef = 3;
    std::vector<Vec2> centres;
    for (const Case& c : cases) {
        auto* z = hw::GameObject::Find(std::string("Zombies/") + c.name)->GetComponent<Zombie>();
        // Taken before any frame has run, as the first one lowers the centres. The order follows
        // the table, so centres[i] belongs to cases[i].
        centres.push_back(z->_rigidbody2D->localCenterOfMass());
    }
    Frames(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        auto* z = hw::GameObject::Find(std::string("Zombies/") + c.name)->GetComponent<Zombie>();
        ASSERT_NE(z->_rigidbody2D, nullptr);
        EXPECT_FLOAT_EQ(z->_rigidbody2D->GetMass(), c.mass);
        // The ragdoll must carry the same mass as the body it replaces, or a hit would throw it
        // with a different strength than BodyMass suggests.
        EXPECT_FLOAT_EQ(z->skeletonRagdoll->rootMass, c.mass);
        EXPECT_FLOAT_EQ(z->BodyMass(), c.mass);
        Vec2 centre = z->_rigidbody2D->localCenterOfMass();
        EXPECT_NEAR(centre.x, centres[i].x, 1e-5f);
        EXPECT_NEAR(centre.y, centres[i].y - c.centreDrop, 1e-5f) << "the centre of mass lowered by its kind's drop";
    }
}

TEST_F(Zombies, TwoContactsWithTheCarInOneStepCountOneHitAndOneCoinValue) {
    LoadYard();
    auto* z = Keep<SmallZombie>("Small", 20);
    // A second collider low down, so the car's body and a wheel meet the zombie at once. It is
    // none of the colliders a hit switches off, so its contact still reaches the zombie.
    auto* shins = z->gameObject()->AddComponent<hw::BoxCollider2D>();
    // Reaches from 0.05 to 0.55 above the feet and 1.2 to either side, low and wide enough for a
    // wheel to meet it.
    shins->size = {2.4f, 0.5f};
    shins->offset = {0, 0.3f};
    auto* contacts = z->gameObject()->AddComponent<CarContacts>();
    Look(20);
    Frames(2);
    // Puts the car right onto the zombie, so the contacts begin together instead of one after
    // another as they would on driving up.
    Teleport({20, 1.2f});
    Frames(1);

    ASSERT_GE(contacts->steps.size(), 2u);
    EXPECT_EQ(contacts->steps[0], contacts->steps[1]) << "both contacts began in one step";
    // The second contact arrives when the ragdoll is already applied, and must not count, pay or
    // sound again.
    EXPECT_EQ(LevelController::zombiesHit, 1);
    EXPECT_EQ(LevelController::zombieCoins, 1);
    EXPECT_EQ(Counted("SmallZombie"), 1);
    EXPECT_EQ(Splats(), 1);
    EXPECT_TRUE(z->ragdollApplied);
    EXPECT_TRUE(z->isZombieDead);
    EXPECT_FALSE(z->colliders[0]->enabled()) << "its colliders are switched off";
    EXPECT_EQ(z->_rigidbody2D, nullptr) << "its own body is gone";
    // The zombie's own pointer is cleared at once; the component lookup is read a frame later,
    // when the ragdoll's root body has to have taken over.
    Frames(1);
    EXPECT_EQ(z->GetComponent<hw::Rigidbody2D>(), nullptr);
    EXPECT_NE(z->skeletonRagdoll->RootRigidbody(), nullptr);
}

TEST_F(Zombies, AHitAtSpeedThrowsTheRagdollWithTheCarAndOneAtAStandstillCountsWithoutAThrow) {
    LoadYard();
    auto* z = Keep<SmallZombie>("Small", 9);
    Look(9);
    Frames(1);
    // The car stands held by its motors; the zombie walks into it.
    for (int i = 0; i < 600 && !z->ragdollApplied; ++i) Frames(1);
    ASSERT_TRUE(z->ragdollApplied) << "it reached the car";
    EXPECT_NEAR(body().velocity().x, 0, 0.05f);
    EXPECT_EQ(LevelController::zombiesHit, 1);
    EXPECT_EQ(LevelController::zombieCoins, 1);
    EXPECT_EQ(Splats(), 1);
    Frames(2);
    // The throw is a multiple of the car's velocity, so a car at rest gives none. What speed there
    // is comes from the ragdoll falling and from the touch itself.
    EXPECT_LT(z->skeletonRagdoll->RootRigidbody()->velocity().Length(), 3.0f) << "no throw";

    // The big one, run into at speed, flies ahead of the car.
    auto* big = Keep<BigZombie>("Big", 30);
    Look(25);
    car().GasDown();
    for (int i = 0; i < 600 && !big->ragdollApplied; ++i) Frames(1);
    ASSERT_TRUE(big->ragdollApplied);
    // Kept from the frame of the hit, since the car keeps accelerating under the held gas while
    // the ragdoll flies.
    float carSpeed = body().velocity().x;
    Frames(3);
    EXPECT_GT(big->skeletonRagdoll->RootRigidbody()->velocity().x, carSpeed) << "thrown faster than the car";
    EXPECT_EQ(LevelController::zombiesHit, 2);
    // The counters run on from the first half of the test: 1 for the small zombie and 3 for the
    // big one.
    EXPECT_EQ(LevelController::zombieCoins, 1 + 3);
    EXPECT_EQ(Counted("BigZombie"), 1);
}

TEST_F(Zombies, ZombieHittersPushAcrossTheirParentsXAxis) {
    struct Case {
        float parentRotation;
        bool atRoot;  // a hitter with no parent pushes across its own axis
        // This is the parent's up direction, (-sin, cos) of its rotation: 90 degrees gives (-1, 0)
        // and 0 degrees gives (0, 1).
        Vec2 direction;
    } cases[] = {{90, false, {-1, 0}}, {0, false, {0, 1}}, {90, true, {-1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.parentRotation) + (c.atRoot ? " at the root" : ""));
        // Each case expects exactly one hit, so nothing counted in the case before may remain.
        hw::ClassState::ResetAll();
        LoadYard();
        // Keeps the small zombie's mass at its plain weight of 2, on which the size of the push
        // depends.
        LevelController::obstacleWeightsCoef = 1;
        auto* z = Keep<SmallZombie>("Small", 20);
        Look(20);
        Frames(2);
        auto* parent = level().CreateObject("Swing");
        parent->transform().SetPosition({20.4f, 0.8f, 0});
        parent->transform().SetRotation(c.parentRotation);
        // Turned on its parent, so that only the parent's axis gives the push asked for.
        auto* hitter = c.atRoot ? parent : level().CreateObject("Hitter", &parent->transform());
        // A push across the hitter's own axis would be turned by these 35 degrees and leave too
        // much speed sideways to pass the last check.
        if (!c.atRoot) hitter->transform().SetLocalRotation(35);
        hitter->SetLayer(21);
        // A kinematic body is not moved by the contact or by gravity, so the hitter stays where it
        // was placed.
        hitter->AddComponent<hw::Rigidbody2D>()->SetBodyType(hw::BodyType::Kinematic);
        hitter->AddComponent<hw::BoxCollider2D>()->size = {0.6f, 0.6f};
        Frames(1);
        ASSERT_TRUE(z->ragdollApplied);
        EXPECT_EQ(LevelController::zombiesHit, 1);
        Frames(1);
        // 2 × 2500 pushes the root for a step; its limbs share what it gains.
        Vec2 v = z->skeletonRagdoll->RootRigidbody()->velocity();
        // Splits the velocity into the part along the wanted direction and the rest. For (-8, 3)
        // and a direction of (-1, 0) the first part is 8 and the rest 3, under half of it, so the
        // direction is accepted.
        Vec2 along = c.direction * Vec2::Dot(v, c.direction);
        EXPECT_GT(Vec2::Dot(v, c.direction), 5.0f);
        EXPECT_LT((v - along).Length(), Vec2::Dot(v, c.direction) * 0.5f) << v.x << ", " << v.y;
    }
}

TEST_F(Zombies, TheGunShootsLivingZombiesAndNotOnesThatHaveTippedOver) {
    LoadYard({0, 0, 0, 1, 0, 0, 0, 0});
    Gun* gun = car().gun;
    ASSERT_EQ(gun->bullets, 6);
    auto* z = Keep<ZombieWithSkins>("Skins", 30);
    Look(30);
    Frames(2);
    // 80 degrees lies between the limits of 60 and 100 at which a zombie tips over.
    Hold(z, 80);
    Frames(2);
    ASSERT_TRUE(z->ragdollApplied) << "tipped over";
    EXPECT_EQ(LevelController::zombiesHit, 0) << "a tip-over counts nothing";
    // Three units short of the zombie, well within the distance at which the gun shoots the small
    // one further down.
    Teleport({27, 1.2f});
    Frames(3);
    EXPECT_EQ(gun->bullets, 6) << "its colliders are off: the sight does not meet it";
    // Calls the hit directly with the strength of a gunshot, which tests the zombie's own refusal
    // apart from the gun's failure to find it.
    z->HitZombie(gun->transform().right() * z->BodyMass() * 3000);
    EXPECT_EQ(LevelController::zombiesHit, 0) << "nor does a hit, once its ragdoll is applied";
    EXPECT_EQ(LevelController::zombieCoins, 0);
    EXPECT_EQ(Splats(), 0);

    // Also switches the tipped zombie off, so the one bullet spent from here on can only have gone
    // to this one.
    auto* small = Keep<SmallZombie>("Small", 40);
    Teleport({36, 1.2f});
    Look(38);
    Frames(3);
    ASSERT_TRUE(small->ragdollApplied);
    EXPECT_EQ(gun->bullets, 5);
    EXPECT_EQ(LevelController::zombiesHit, 1);
    EXPECT_EQ(LevelController::zombieCoins, 1);
    EXPECT_EQ(Counted("SmallZombie"), 1);
    EXPECT_GT(small->skeletonRagdoll->RootRigidbody()->velocity().x, 10) << "thrown along the gun's aim";
}

TEST_F(Zombies, AZombieTippedPastSixtyAndShortOfAHundredDegreesDies) {
    struct Case {
        float degrees;
        bool dies;
    } cases[] = {{60, false}, {100, false}, {80, true}, {61, true}, {99, true}, {300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        hw::ClassState::ResetAll();
        LoadYard();
        auto* z = Keep<SmallZombie>("Small", 20);
        Look(20);
        Frames(2);
        // Makes sure the movement routine is under way, since that routine is what notices the
        // tilt.
        ASSERT_TRUE(z->moveZombie.isRunning());
        Hold(z, c.degrees);
        Frames(3);
        EXPECT_EQ(z->ragdollApplied, c.dies);
        EXPECT_EQ(z->isZombieDead, c.dies);
        EXPECT_EQ(z->moveZombie.isRunning(), !c.dies);
        // A dead zombie has given up its own body for the ragdoll, while a living one still has
        // it.
        EXPECT_EQ(z->_rigidbody2D == nullptr, c.dies);
        EXPECT_EQ(LevelController::zombiesHit, 0);
        EXPECT_EQ(Splats(), 0) << "a tip-over is silent";
    }
}

TEST_F(Zombies, AWalkerWithoutFootDownEventsNeverAdvancesYetStillDiesTippedOver) {
    LoadYard();
    auto* z = Keep<SmallZombie>("Small", 20);
    // Changed before the first frame, so the zombie starts with this animation instead of its
    // walk.
    z->walkAnimation = "idle";  // an animation with no foot events
    Look(20);
    Frames(2);
    ASSERT_TRUE(z->moveZombie.isRunning());
    EXPECT_EQ(Playing(z->skeletonAnimation), "idle");
    float x = X(z);
    Seconds(3);
    EXPECT_NEAR(X(z), x, 0.01f);
    EXPECT_FALSE(z->canMove);
    // The tilt has to be looked at even in frames in which canMove is false, or this zombie could
    // never die by tipping over.
    Hold(z, 85);
    Frames(2);
    EXPECT_TRUE(z->ragdollApplied);
    EXPECT_EQ(LevelController::zombiesHit, 0);
}

TEST_F(Zombies, AWalkerAdvancesOnlyBetweenAFootDownAndTheNextFootUp) {
    LoadYard();
    auto* z = Keep<SmallZombie>("Small", 20);
    Look(20);
    Frames(2);
    ASSERT_EQ(Playing(z->skeletonAnimation), "walk");
    int down = 0, up = 0;
    for (int i = 0; i < 90; ++i) {
        // A frame's step is taken by the body in the next frame's physics.
        bool footDown = z->canMove;
        // Both values are read before the frame runs: canMove tells whether the last frame asked
        // for a step, and the position shows whether this frame's physics carried it out.
        float x = X(z);
        Frames(1);
        SCOPED_TRACE(i);
        EXPECT_EQ(X(z) < x - 0.02f, footDown);
        (footDown ? down : up) += 1;
    }
    // Both states must have come up often in the 90 frames. Without this, a zombie that never
    // moved and never had canMove set would pass every comparison in the loop.
    EXPECT_GT(down, 30);
    EXPECT_GT(up, 15);
}

TEST_F(Zombies, ASkinnedZombiesAnimationNameChoosesItsRoutineExactly) {
    struct Case {
        const char* animation;
        bool runs;
    } cases[] = {{"Run", true}, {"run", false}, {"RUN", false}, {"walk ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        hw::ClassState::ResetAll();
        LoadYard();
        auto* z = Keep<ZombieWithSkins>("Skins", 20);
        // The name and the speed have to be in place before the first frame, when the zombie picks
        // its routine by them.
        z->animationName = c.animation;
        z->runSpeed = 2.5f;
        Look(20);
        Frames(2);
        EXPECT_TRUE(Seen(z));
        EXPECT_EQ(z->moveZombie.isSet(), c.runs);
        EXPECT_EQ(Playing(z->skeletonAnimation), c.runs ? "Run" : "idle");
        float x = X(z);
        Seconds(2);
        // No foot events in "Run": it goes on every frame.
        EXPECT_NEAR(x - X(z), c.runs ? 2.5f * 2 : 0.0f, 0.15f);
        EXPECT_EQ(z->skeletonAnimation->skeleton().skin().name, "office");
        Look(200);
        Frames(2);
        EXPECT_FALSE(Seen(z));
        EXPECT_TRUE(z->gameObject()->activeSelf()) << "alive: only paused";
    }
}

TEST_F(Zombies, AZombieThatLeavesTheViewPausesAndGoesOnWhereItStoppedWhenSeenAgain) {
    LoadYard();
    auto* z = Keep<SmallZombie>("Small", 20);
    hw::SkeletonAnimation* a = z->skeletonAnimation;
    Look(20);
    Seconds(1.5);
    ASSERT_TRUE(Seen(z));
    float x = X(z), t = TrackTime(a);
    ASSERT_LT(x, 19.5f);
    EXPECT_EQ(Roars(), 1);

    Look(200);
    // Two frames, because the step asked for in the last seen frame is still carried out by the
    // next physics. Only then is the position taken that must hold.
    Frames(2);
    ASSERT_FALSE(Seen(z));
    EXPECT_FALSE(a->enabled());
    float awayX = X(z), awayT = TrackTime(a);
    Seconds(2);
    EXPECT_NEAR(X(z), awayX, 0.01f) << "it stands while nobody sees it";
    EXPECT_EQ(TrackTime(a), awayT) << "and so does its animation";
    // Only the last moments before it was found to be out of view may still have run.
    EXPECT_LT(awayT - t, 0.1f);

    Look(awayX);
    Frames(1);
    ASSERT_TRUE(Seen(z));
    EXPECT_TRUE(a->enabled());
    // One frame after coming back, a walk set anew would stand near 0, far below the time it was
    // stopped at.
    EXPECT_GE(TrackTime(a), awayT) << "the walk goes on: not set again from its start";
    EXPECT_EQ(Playing(a), "walk");
    Seconds(1.5);
    EXPECT_LT(X(z), awayX - 0.5f);
    EXPECT_EQ(Roars(), 1) << "it roared the first time only";
}

TEST_F(Zombies, ARunningBigZombieStopsOffScreenAndRunsOnAtItsSpeedWhenSeen) {
    LoadYard();
    auto* z = Keep<BigZombie>("Big", 60);
    // The zombie at 60 is out of view during its first frame, so it has started but not yet chosen
    // between walking and running.
    Look(10);
    Frames(1);
    ASSERT_FALSE(Seen(z));
    z->run = true;  // the draw before its first frame, made certain
    z->runningSpeed = 2;
    Look(60);
    Frames(1);
    ASSERT_TRUE(z->runZombie.isRunning());
    // Should both routines run, their steps would add up and the distance measured below would be
    // wrong.
    EXPECT_FALSE(z->moveZombie.isRunning()) << "the walk it did not choose never starts";
    EXPECT_EQ(Playing(z->skeletonAnimation), "run2");
    float x = X(z);
    Seconds(1);
    EXPECT_NEAR(x - X(z), 2, 0.15f);

    Look(300);
    Frames(2);  // the step it took in its last seen frame lands in the next one
    // Taken again after the last step has landed, or that step would count as movement out of
    // view.
    x = X(z);
    Seconds(2);
    EXPECT_NEAR(X(z), x, 0.01f);
    EXPECT_FALSE(z->runZombie.isRunning());

    Look(x);
    Frames(1);
    EXPECT_TRUE(z->runZombie.isRunning());
    x = X(z);
    Seconds(1);
    // A second routine left running beside the first would double the distance to 4.
    EXPECT_NEAR(x - X(z), 2, 0.15f) << "at its normal speed";
}

TEST_F(Zombies, DeadZombiesAreSwitchedOffOutOfViewAndDoNotMoveAgainButTheBossStays) {
    LoadYard();
    auto* z = Keep<SmallZombie>("Small", 20);
    Look(20);
    Frames(2);
    Hold(z, 80);
    Frames(2);
    ASSERT_TRUE(z->isZombieDead);
    Look(200);
    Frames(2);
    EXPECT_FALSE(z->gameObject()->activeSelf()) << "dead and out of sight: switched off";
    // Switched on by hand, because an inactive object cannot be seen and so could not show whether
    // it starts moving again.
    z->gameObject()->SetActive(true);
    Look(20);
    Frames(2);
    EXPECT_FALSE(z->moveZombie.isRunning()) << "seen again, a dead zombie does not start moving";
    EXPECT_TRUE(z->ragdollApplied);

    // No reset is needed before the boss: the tip-over above counted nothing, so one hit and 10
    // coins are the boss's alone.
    auto* boss = Keep<BossZombie>("Boss", 40);
    Look(40);
    Frames(2);
    EXPECT_EQ(Playing(boss->skeletonAnimation), "roar");
    boss->HitZombie({-1000, 0});
    EXPECT_EQ(LevelController::zombiesHit, 1);
    EXPECT_EQ(LevelController::zombieCoins, 10);
    EXPECT_EQ(Counted("BossZombie"), 1);
    Look(300);
    Frames(2);
    EXPECT_TRUE(boss->gameObject()->activeSelf()) << "the boss has no handler for leaving the view";
}

TEST_F(Zombies, AHangingZombieDroppedByItsTriggerIsNeverCountedOneShotFirstCountsOnce) {
    LoadYard({0, 0, 0, 1, 0, 0, 0, 0});
    // Dropped: the car enters the trigger in front of it first.
    auto* z = Keep<HangingZombie>("Hanging", 30, 0.7f);
    Look(30);
    Frames(2);
    EXPECT_EQ(Playing(z->skeletonAnimation), "hang");
    EXPECT_EQ(z->skeletonAnimation->skeleton().skin().name, "farmer");
    // With the gun away only the trigger can bring the zombie down, and at 26 the car stops 4
    // units short of it.
    car().gun->gameObject()->SetActive(false);
    Teleport({26, 1.2f});
    Frames(2);
    ASSERT_TRUE(z->ragdollApplied);
    EXPECT_FALSE(z->isZombieDead) << "dropping it does not mark it dead";
    EXPECT_NE(z->_rigidbody2D, nullptr) << "its own body stays";
    // Its height is kept to prove a real fall, since ragdollApplied alone would also be true of a
    // ragdoll that hangs on.
    float y = z->skeletonRagdoll->RootRigidbody()->position().y;
    Seconds(0.5);
    EXPECT_LT(z->skeletonRagdoll->RootRigidbody()->position().y, y - 0.3f) << "it drops";
    // Both a direct hit and the car's body come after the drop, and neither may count.
    z->HitZombie();
    Teleport({30, 1.2f});
    Frames(3);
    EXPECT_EQ(LevelController::zombiesHit, 0);
    EXPECT_EQ(LevelController::zombieCoins, 0);
    EXPECT_EQ(Splats(), 0);

    // Shot: the gun reaches it before the car reaches the trigger.
    hw::ClassState::ResetAll();
    LoadYard({0, 0, 0, 1, 0, 0, 0, 0});
    z = Keep<HangingZombie>("Hanging", 30, 0.7f);
    Look(30);
    Frames(2);
    // Six units away the gun already reaches the zombie, while the trigger is met only nearer to
    // it. The single frame leaves the car no time to drive there.
    Teleport({24, 1.2f});
    Frames(1);
    ASSERT_TRUE(z->ragdollApplied);
    EXPECT_EQ(car().gun->bullets, 5);
    EXPECT_EQ(LevelController::zombiesHit, 1);
    EXPECT_EQ(LevelController::zombieCoins, 1);
    EXPECT_EQ(Counted("HangingZombie"), 1);
    EXPECT_FALSE(z->isZombieDead);
    EXPECT_NE(z->_rigidbody2D, nullptr) << "a hit leaves a hanging zombie's body where it hangs";
    // The place that set off the trigger in the first half; here the zombie has already been hit,
    // and the count must stay at 1.
    Teleport({26, 1.2f});
    Frames(3);
    EXPECT_EQ(LevelController::zombiesHit, 1) << "the trigger later does nothing";
    EXPECT_EQ(Splats(), 1);
}

// Copies a zombie into view during a frame's Update, so a camera sees it before its first frame.
class Spawner : public hw::Component {
public:
    // Must be set from outside; until then Update makes nothing.
    const hw::GameObject* original = nullptr;
    hw::GameObject* copy = nullptr;
    void Update() override {
        // Makes one copy at most, as copy is no longer null afterwards.
        if (copy || !original) return;
        copy = hw::Instantiate(original, {20, 0, 0}, 0, original->transform().parent());
        copy->SetActive(true);
    }
};

TEST_F(Zombies, AZombieSeenBeforeItsFirstFrameSetsOffOnceItStarts) {
    LoadYard();
    // The original waits at 60, out of view, so that only the copy at 20 is seen.
    auto* original = Keep<SmallZombie>("Small", 60);
    Look(20);
    auto* spawner = level().CreateObject("Spawner")->AddComponent<Spawner>();
    spawner->original = original->gameObject();
    Frames(1);
    ASSERT_NE(spawner->copy, nullptr);
    auto* z = spawner->copy->GetComponent<SmallZombie>();
    EXPECT_TRUE(Seen(z)) << "seen in the frame it was made";
    // Being seen comes before the zombie's start here. The zombie has to remember it, because no
    // second change of visibility follows to set it off.
    EXPECT_FALSE(z->started());
    Frames(1);
    EXPECT_TRUE(z->moveZombie.isRunning());
    Seconds(2);
    EXPECT_LT(X(z), 19) << "it walks";
}

// Walking on its foot events, thrown as a ragdoll, or both in one frame: the zombies' frames
// allocate nothing once they are under way (applying a ragdoll may).
TEST_F(Zombies, WalkingAndThrownZombiesAllocateNothingPerFrame) {
    if (!hwtest::AllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    LoadYard();
    auto* walker = Keep<SmallZombie>("Small", 20);
    // Fetched by hand, since a second Keep would switch the walker off.
    auto* thrown = hw::GameObject::Find("Zombies")->transform().Find("Skins")->gameObject();
    thrown->SetActive(true);
    thrown->transform().SetPosition({24, 0, 0});
    Look(22);
    Frames(3);
    thrown->GetComponent<ZombieWithSkins>()->HitZombie({0, 20000});
    // Applying the ragdoll may allocate, so these frames let that pass before the counter is made.
    Frames(30);
    ASSERT_TRUE(walker->moveZombie.isRunning());
    float x = X(walker);
    hwtest::AllocationCounter counter;
    Frames(90);
    EXPECT_EQ(counter.count(), 0u);
    // Rules out an empty success: a zombie that stood still would allocate nothing either.
    EXPECT_LT(X(walker), x - 1) << "it walked while counting";
    EXPECT_TRUE(Seen(walker));
}

// The strengths of the hits, read off the ragdoll's momentum, and the coins and chances of each kind.
class ZombieRules : public Zombies {
protected:
    // Sets the height as well, for zombies held high in the air, which the fixed height of 3 could
    // leave out of view.
    void Look(float x, float y) {
        hw::Vec3 p = camera->transform().position();
        camera->transform().SetPosition({x, y, p.z});
    }
    using Zombies::Look;
    // The momentum of the zombie's ragdoll, its own body left out.
    static Vec2 RagdollMomentum(const Zombie* z) {
        // The sum of velocity times mass over the limbs does not depend on how the joints share a
        // push among them, so the force can be read off it.
        std::vector<hw::Rigidbody2D*> bodies;
        z->gameObject()->GetComponentsInChildren(bodies);
        Vec2 p;
        for (hw::Rigidbody2D* b : bodies)
            if (b->gameObject() != z->gameObject()) p += b->velocity() * b->GetMass();
        return p;
    }
    // The impulse a force left on the ragdoll in the step after it was given: the momentum gained
    // in that step less what the next step gains, so gravity, the same in both, drops out (in
    // the air, touching nothing).
    Vec2 ImpulseOfTheNextStep(const Zombie* z) {
        // With an impulse of 10 and gravity taking 1 in each step, the samples 0, 9 and 8 give (9
        // - 0) - (8 - 9) = 10. It has to be called right after the hit, before a physics step has
        // used the force up.
        std::vector<Vec2> p;
        hwtest::StepProbe* probe = Probe([&] { p.push_back(RagdollMomentum(z)); });
        FramesUntil([&] { return p.size() >= 3; }, 1, "three physics steps");
        // The probe outlives this call, but its function refers to the local list, so it must be
        // taken off before returning.
        probe->onStep = nullptr;
        // With too few samples the result is zero, which the callers' comparisons then report as a
        // failure.
        return p.size() >= 3 ? (p[1] - p[0]) - (p[2] - p[1]) : Vec2{};
    }
};

TEST_F(ZombieRules, EveryKindHitByTheCarCountsOnceAndPaysItsOwnCoins) {
    struct Case {
        const char* name;
        const char* kind;
        int coins;
        float y;
    } cases[] = {{"Small", "SmallZombie", 1, 0},       {"Skins", "ZombieWithSkins", 1, 0},
                 {"Running", "RunningZombie", 5, 0},   {"Big", "BigZombie", 3, 0},
                 {"BigSkins", "BigZombieWithSkins", 3, 0}, {"Hanging", "HangingZombie", 1, 0.7f},
                 {"Boss", "BossZombie", 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hw::ClassState::ResetAll();
        LoadYard();
        // Asked for by the base class, so one loop can serve all the kinds in the table.
        Zombie* z = Keep<Zombie>(c.name, 20, c.y);
        Look(20);
        Frames(2);
        Teleport({20, 1.2f});
        Frames(2);
        EXPECT_TRUE(z->ragdollApplied);
        EXPECT_EQ(LevelController::zombiesHit, 1);
        EXPECT_EQ(LevelController::zombieCoins, c.coins);
        EXPECT_EQ(Counted(c.kind), 1);
    }
}

// A hit by the car throws the ragdoll with the car's velocity times the zombie's mass times 250;
// a tip-over pushes it down with 1500. Both are forces for one step.
TEST_F(ZombieRules, TheCarsThrowAndTheTipOverPushHaveTheirStrengths) {
    const float dt = hw::GameClock::kFixedDeltaTime;
    LoadYard();
    // At a height of 5 the ragdoll meets no ground during the steps measured, so nothing but the
    // force and gravity acts on it.
    Zombie* z = Keep<Zombie>("Small", 40, 5);
    Look(40, 5);
    Frames(2);
    // Read before the hit, which takes the zombie's own body away.
    const float mass = z->BodyMass();
    ASSERT_GT(mass, 0);
    body().SetVelocity({12, 6});  // the car, far from the zombie, on its way up a ramp
    // A mass of 2 and a step of 0.02 seconds would make this (12, 6) × 2 × 250 × 0.02 = (120, 60).
    const Vec2 throwImpulse = body().velocity() * (mass * 250 * dt);
    z->HitZombie();
    EXPECT_EQ(LevelController::zombiesHit, 1);
    Vec2 impulse = ImpulseOfTheNextStep(z);
    EXPECT_NEAR(impulse.x, throwImpulse.x, 0.02f * throwImpulse.x);
    EXPECT_NEAR(impulse.y, throwImpulse.y, 0.02f * throwImpulse.x);

    z = Keep<Zombie>("Skins", 60, 5);
    Look(60, 5);
    Frames(2);
    z->KillZombie();
    impulse = ImpulseOfTheNextStep(z);
    EXPECT_NEAR(impulse.x, 0, 1500 * dt * 0.02f);
    // 1500 over a step of 0.02 seconds is an impulse of 30 downwards, held to within 0.6. The
    // zombie's mass plays no part in it.
    EXPECT_NEAR(impulse.y, -1500 * dt, 1500 * dt * 0.02f);
    EXPECT_EQ(LevelController::zombiesHit, 1) << "a tip-over counts nothing";
}

// Dropped by its trigger, a hanging zombie is out of play: the next time it leaves the view it
// is switched off, though it was never hit.
TEST_F(ZombieRules, ADroppedHangingZombieIsSwitchedOffOnceOutOfView) {
    LoadYard();
    auto* z = Keep<HangingZombie>("Hanging", 30, 0.7f);
    Look(30);
    Frames(2);
    ASSERT_TRUE(Seen(z));
    Teleport({26, 1.2f});
    Frames(2);
    ASSERT_TRUE(z->ragdollApplied);
    // The switching off below therefore cannot depend on isZombieDead alone; having dropped must
    // be enough.
    ASSERT_FALSE(z->isZombieDead);
    EXPECT_EQ(LevelController::zombiesHit, 0);
    Look(30);
    Frames(2);
    // Shows that it is leaving the view, and not the drop itself, that switches the zombie off.
    EXPECT_TRUE(z->gameObject()->activeSelf()) << "still in view";
    Look(300);
    Frames(2);
    EXPECT_FALSE(z->gameObject()->activeSelf());
}

// The big zombie runs when its draw of 0 to 98 is at most 49.
TEST_F(ZombieRules, TheBigZombieRunsOnADrawOfAtMost49) {
    struct Case {
        int draw;
        bool runs;
    } cases[] = {{0, true}, {49, true}, {50, false}, {98, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        hw::ClassState::ResetAll();
        // Pinned after the reset and before the load, so that it is in place when the zombie
        // draws. The upper bound of 99 is itself never drawn, which is why the table ends at 98.
        ASSERT_TRUE(hw::Random::Stream().Pin(0, 99, c.draw));
        LoadYard();
        auto* z = Keep<BigZombie>("Big", 20);
        Look(20);
        Frames(2);
        // If the pin were left over, the zombie would have chosen by some other draw and could
        // match the table by chance.
        EXPECT_FALSE(hw::Random::Stream().pinsLeft()) << "the draw was made";
        EXPECT_EQ(z->run, c.runs);
        EXPECT_EQ(z->runZombie.isRunning(), c.runs);
        EXPECT_EQ(z->moveZombie.isRunning(), !c.runs);
    }
}

}  // namespace
