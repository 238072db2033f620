#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/Explosion.h"
#include "level/Layers.h"
#include "level/RunStats.h"
#include "level_ui/LevelMusicController.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/util/Random.h"
#include "support/YardTest.h"
#include "vehicle/CameraShake.h"
#include "zombies/Zombie.h"

namespace {

// Stands in for the zombie kinds: it only notes how it was hit.
class TestZombie : public Zombie {
public:
    std::vector<hw::Vec2> forces;
    int carHits = 0;
    void HitZombie() override { ++carHits; }
    void HitZombie(hw::Vec2 force) override { forces.push_back(force); }
};

class Barrels : public hwtest::YardTest {
protected:
    // Seeds of the game's random numbers whose next blast draws slow motion, the camera shake,
    // and a radius beyond ten units; each test says when its seed no longer does.
    static constexpr int kSlowMotionSeed = 5, kShakeSeed = 1, kFarReachSeed = 11;

    // The yard's first barrel, after its first frame, moved up into the air, weightless and at rest.
    Explosion& BarrelAt(hw::Vec2 at) {
        Frames(1);
        hw::GameObject* o = hw::GameObject::Find("Level/Barrel0");
        o->transform().SetPosition({at.x, at.y, 0});
        auto* e = o->GetComponent<Explosion>();
        e->rigidBody->gravityScale = 0;
        e->rigidBody->SetVelocity({});
        e->rigidBody->SetAngularVelocity(0);
        return *e;
    }
    // A weightless body on a layer, at rest.
    hw::Rigidbody2D* BodyAt(const std::string& name, hw::Vec2 at, int layer) {
        auto* o = level().CreateObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* rb = o->AddComponent<hw::Rigidbody2D>();
        rb->mass = 2;
        rb->gravityScale = 0;
        o->AddComponent<hw::BoxCollider2D>()->Refresh();
        return rb;
    }
    TestZombie* ZombieAt(hw::Vec2 at) {
        hw::Rigidbody2D* rb = BodyAt("Zombie", at, Layers::kZombie);
        auto* z = rb->gameObject()->AddComponent<TestZombie>();
        z->_rigidbody2D = rb;
        return z;
    }
    static void ExpectDetonated(const Explosion& e) {
        EXPECT_FALSE(e.doExplosion);
        EXPECT_FALSE(e.collider->enabled());
        EXPECT_EQ(e.rigidBody->bodyType, hw::BodyType::Static);
        EXPECT_FALSE(e.barrelsRenderer->enabled());
        EXPECT_GT(e.explosionParticles->particleCount(), 40) << "the blast's burst";
        EXPECT_EQ(e.force, std::floor(e.force));
        EXPECT_GE(e.force, 1000);
        EXPECT_LE(e.force, 1199);
        EXPECT_GE(e.radius, 8);
        EXPECT_LE(e.radius, 15);
        EXPECT_GE(e.upliftModifer, 0.5f);
        EXPECT_LE(e.upliftModifer, 0.75f);
    }
};

// A barrel at rest hit at exactly 5: it goes off only if its drawn impulse is below 5; a zombie
// hitter sets it off at rest.
TEST_F(Barrels, AHitSetsTheBarrelOffOnlyAboveItsImpulsOrFromAZombieHitter) {
    struct Case {
        float impuls;
        float speed;
        int layer;
        bool detonates;
    } cases[] = {{4.99f, 5, 0, true}, {5.0f, 5, 0, false}, {6.5f, 5, 0, false}, {7.0f, 0, Layers::kZombieHitter, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE("impuls " + std::to_string(k.impuls) + ", layer " + std::to_string(k.layer));
        LoadYard();
        const int exploded = RunStats::barrelsExploded;
        Explosion& barrel = BarrelAt({200, 10});
        EXPECT_GE(barrel.explosionImpuls, 4.0f);
        EXPECT_LE(barrel.explosionImpuls, 7.0f);
        EXPECT_EQ(barrel.layerMask, 0x20900);
        barrel.explosionImpuls = k.impuls;
        if (k.speed > 0)
            Hammer({198.9f, 10}, {k.speed, 0}, k.layer);
        else
            StaticBox("Hitter", {200.55f, 10}, {0.5f, 0.5f}, k.layer);
        Seconds(0.4);
        EXPECT_EQ(!barrel.doExplosion, k.detonates);
        EXPECT_EQ(RunStats::barrelsExploded - exploded, k.detonates ? 1 : 0);
        EXPECT_EQ(run().levelMusicController->explosionsPlayed, k.detonates ? 1 : 0);
        if (k.detonates) ExpectDetonated(barrel);
    }
}

// In reach: the car pushed by the force times its armour, a movable object by the force, a
// zombie hit instead of pushed; out of reach or on another layer: nothing.
TEST_F(Barrels, TheBlastPushesTheCarAndMovableObjectsAndHitsZombiesInItsReach) {
    LoadYard(2, {0, 0, 2, 0, 0, 0, 0, 0});
    ASSERT_EQ(car().armor, 0.15f);
    Explosion& barrel = BarrelAt({200, 10});
    hw::Rigidbody2D* crate = BodyAt("Crate", {203, 10}, Layers::kMovableObject);
    hw::Rigidbody2D* plain = BodyAt("Plain", {197, 13}, 0);
    hw::Rigidbody2D* far = BodyAt("Far", {200, 25.5f}, Layers::kMovableObject);
    TestZombie* zombie = ZombieAt({200, 7});
    Teleport({196, 10});
    Frames(1);

    float carSpin = 0, crateSpin = 0;
    int step = 0;
    hw::Vec2 crateVelocity;
    Probe([&] {
        if (++step == 1) {
            Teleport({196, 10});
            barrel.DoExplosion();
            carSpin = body().angularVelocity();
            crateSpin = crate->angularVelocity();
        } else if (step == 2) {
            crateVelocity = crate->velocity();
        }
    });
    Frames(2);
    ASSERT_GE(step, 2);
    const float F = barrel.force, U = barrel.upliftModifer, R = barrel.radius, dt = 0.02f;
    EXPECT_NEAR(carSpin, F * 0.15f, 0.5f) << "the car's push is the force times its armour";
    EXPECT_LT(body().velocity().x, -0.01f) << "away from the barrel, which stands to its right";
    EXPECT_NEAR(crateSpin, F, 0.5f);
    EXPECT_NEAR(crateVelocity.x, F * dt / 2, 0.01f) << "force mode: one step of force on 2 kg";
    EXPECT_NEAR(crateVelocity.y, F * (1 - U / R) * dt / 2, 0.01f) << "and the uplift";
    EXPECT_EQ(plain->velocity(), hw::Vec2{});
    EXPECT_EQ(far->velocity(), hw::Vec2{});
    ASSERT_EQ(zombie->forces.size(), 1u);
    EXPECT_EQ(zombie->forces[0], (hw::Vec2{0, -3 * F}));
    EXPECT_EQ(zombie->_rigidbody2D->velocity(), hw::Vec2{}) << "a zombie is hit, not pushed";
    EXPECT_EQ(zombie->carHits, 0);
}

// The zombie's throw grows with its distance: ten units away, ten times the force of one unit.
TEST_F(Barrels, AZombieTenUnitsAwayIsThrownTenTimesHarderThanOneAUnitAway) {
    LoadYard();
    Explosion& barrel = BarrelAt({200, 10});
    TestZombie* near = ZombieAt({201, 10});
    TestZombie* far = ZombieAt({190, 10});
    Frames(1);
    hw::Random::Seed(kFarReachSeed);
    barrel.DoExplosion();
    ASSERT_GT(barrel.radius, 10.5f) << "pick another seed";
    ASSERT_EQ(near->forces.size(), 1u);
    ASSERT_EQ(far->forces.size(), 1u);
    EXPECT_EQ(near->forces[0], (hw::Vec2{barrel.force, 0}));
    EXPECT_EQ(far->forces[0], (hw::Vec2{-10 * barrel.force, 0}));
}

// Slow motion: the clock and the music slow to 0.15 and come back over 1.4 seconds of real time,
// while much less game time goes by, and end at exactly 1, though the barrel is gone by then.
TEST_F(Barrels, SlowMotionRunsOnRealTimeAndEndsAtExactlyFullSpeed) {
    LoadYard();
    Explosion& barrel = BarrelAt({200, 10});
    LevelMusicController& music = *run().levelMusicController;
    hw::Camera& camera = *CameraShake::Instance->mainCamera;
    const hw::Vec3 upright = camera.transform().localEulerAngles();
    hw::Random::Seed(kSlowMotionSeed);
    barrel.DoExplosion();
    hw::Destroy(barrel.gameObject());
    const double realFrom = engine().clock().unscaledTime(), gameFrom = engine().clock().time();
    double real = 0;
    float lowest = 1;
    do {
        Frames(1);
        real = engine().clock().unscaledTime() - realFrom;
        float scale = hw::Time::timeScale();
        ASSERT_TRUE(scale < 1 || real > 1.35) << "pick another seed: this one shook the camera";
        EXPECT_EQ(music.soundSource->pitch, scale) << "the music follows the clock";
        lowest = std::min(lowest, scale);
        if (real > 0.45 && real < 0.95) {
            EXPECT_NEAR(scale, 0.15f, 1e-6f) << real;
        }
    } while (hw::Time::timeScale() != 1.0f && real < 3);
    EXPECT_NEAR(lowest, 0.15f, 1e-6f);
    EXPECT_NEAR(real, 1.4, 0.04) << "over real time";
    EXPECT_LT(engine().clock().time() - gameFrom, 0.7) << "the game's clock ran slow all the while";
    EXPECT_EQ(music.soundSource->pitch, 1.0f);
    EXPECT_EQ(music.musicSource->pitch, 1.0f);
    Frames(3);
    EXPECT_EQ(hw::Time::timeScale(), 1.0f);
    EXPECT_EQ(camera.transform().localEulerAngles(), upright) << "no shake with the slow motion";
}

// Otherwise the camera shakes and the clock keeps its speed.
TEST_F(Barrels, WithoutSlowMotionTheCameraShakes) {
    LoadYard();
    Explosion& barrel = BarrelAt({200, 10});
    hw::Camera& camera = *CameraShake::Instance->mainCamera;
    const hw::Vec3 upright = camera.transform().localEulerAngles();
    hw::Random::Seed(kShakeSeed);
    barrel.DoExplosion();
    Frames(3);
    EXPECT_EQ(hw::Time::timeScale(), 1.0f) << "pick another seed: this one slowed the game";
    EXPECT_NE(camera.transform().localEulerAngles(), upright);
    Seconds(2.2);
    EXPECT_EQ(camera.transform().localEulerAngles(), upright);
}

// The blast's chance of slow motion, pinned at its edges: a draw of 0 to 99 below 30 slows the
// game (the clock and the pitch of both sources with it), the rest shake the camera.
TEST_F(Barrels, ADrawBelow30SlowsTheGameAndTheRestShakeTheCamera) {
    struct Case {
        int draw;
        bool slows;
    } cases[] = {{0, true}, {29, true}, {30, false}, {99, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        LoadYard();
        Explosion& barrel = BarrelAt({200, 10});
        LevelMusicController& music = *run().levelMusicController;
        hw::Camera& camera = *CameraShake::Instance->mainCamera;
        const hw::Vec3 upright = camera.transform().localEulerAngles();
        ASSERT_TRUE(hw::Random::Stream().Pin(0, 100, c.draw));
        barrel.DoExplosion();
        EXPECT_FALSE(hw::Random::Stream().pinsLeft());
        Frames(FramesIn(0.6));  // the slow-down takes 0.4 s of real time
        if (c.slows) {
            EXPECT_FLOAT_EQ(hw::Time::timeScale(), 0.15f);
            EXPECT_FLOAT_EQ(music.soundSource->pitch, 0.15f);
            EXPECT_FLOAT_EQ(music.musicSource->pitch, 0.15f) << "the music slows with the game";
        } else {
            EXPECT_EQ(hw::Time::timeScale(), 1.0f);
            EXPECT_EQ(music.musicSource->pitch, 1.0f);
            EXPECT_NE(camera.transform().localEulerAngles(), upright);
        }
        Frames(FramesIn(1.2));
        EXPECT_EQ(hw::Time::timeScale(), 1.0f) << "back to full speed before the next blast";
    }
}

}  // namespace
