/*
 * Sets a car down in a loaded section, floats recording zombies in front of its gun and steps
 * frames until the gun has met them. What HitZombie received is then compared with the gun's own
 * axis, the bullets left, the counter on screen and the shots played. The section has to be loaded
 * before a zombie is placed, because its place is worked out from the gun's transform. The last
 * test leaves shooting aside and checks which car a stored index loads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level_ui/LevelMusicController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "vehicle/CarLoader.h"
#include "vehicle/Gun.h"
#include "support/SectionTest.h"
#include "zombies/Zombie.h"

namespace {

using hwtest::SectionTest;

// A zombie that only writes down how it was hit, and where the gun pointed then.
class RecordingZombie : public Zombie {
public:
    std::vector<hw::Vec2> forces;
    std::vector<hw::Vec2> gunAxisAtHit;
    // While this is null, a hit records a zero vector as its axis.
    const hw::Transform* gun = nullptr;
    int plainHits = 0;
    void HitZombie() override { ++plainHits; }
    void HitZombie(hw::Vec2 force) override {
        // Both lists grow together, so gunAxisAtHit[i] belongs to forces[i]. The axis is taken
        // during the hit, since the moving car may have turned the gun by the time a test looks.
        forces.push_back(force);
        gunAxisAtHit.push_back(gun ? gun->right() : hw::Vec2{});
    }
};

class GunShots : public SectionTest {
protected:
    // A floating zombie of the given mass on the zombie layer, at a point in the gun's frame.
    RecordingZombie* ZombieInSight(Gun& gun, float mass, hw::Vec2 inGunFrame = {4.5f, 0}) {
        // A point given along the gun's axis stays in its line of sight when the car stands on a
        // slope.
        hw::Vec2 at = gun.transform().TransformPoint(inGunFrame);
        auto* o = level().CreateObject("Zombie" + std::to_string(++made_));
        o->SetLayer(17);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* rb = o->AddComponent<hw::Rigidbody2D>();
        rb->mass = mass;
        rb->gravityScale = 0;
        auto* c = o->AddComponent<hw::BoxCollider2D>();
        c->size = {0.6f, 1.6f};
        c->Refresh();
        auto* z = o->AddComponent<RecordingZombie>();
        z->_rigidbody2D = rb;
        z->gun = &gun.transform();
        return z;
    }
    int made_ = 0;
};

TEST_F(GunShots, SixBulletsShootTheSixthZombieAndLetTheSeventhPass) {
    // A fourth level of 1 gives the six bullets checked below; the mass test uses 4 and gets
    // twelve.
    LoadSection(1, 1, 0, {0, 0, 0, 1, 0, 0, 0, 0});
    ClearContent();  // only the test's zombies in sight
    Gun* gun = car().gun;
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->gameObject()->activeInHierarchy());
    EXPECT_EQ(gun->bullets, 6);
    // On a slope, so that the gun's own axis differs from the world's.
    auto* ground = hw::GameObject::Find("Level/Terrain/Ground0")->GetComponent<hw::EdgeCollider2D>();
    hw::Vec2 slope;
    float steepest = 0;
    for (size_t i = 1; i < ground->points.size(); ++i) {
        hw::Vec2 a = ground->points[i - 1], b = ground->points[i];
        float s = (b.y - a.y) / (b.x - a.x);
        // Starting from 0, only falling segments can win. A fall of 1 over a run of 2 gives -0.5,
        // and the segment's midpoint becomes the spot for the car.
        if (a.x > 30 && b.x < 300 && s < steepest) steepest = s, slope = (a + b) * 0.5f;
    }
    // At a slope of -0.3 the axis has a Y of about -0.29, which leaves room for the -0.25 asked of
    // each hit.
    ASSERT_LT(steepest, -0.3f);
    Teleport({slope.x, slope.y + 1.0f}, std::atan(steepest) * hw::kRad2Deg);
    Seconds(1);

    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE("zombie " + std::to_string(k));
        RecordingZombie* z = ZombieInSight(*gun, 2.5f);
        Frames(2);
        EXPECT_EQ(z->plainHits, 0);
        if (k <= 6) {
            ASSERT_EQ(z->forces.size(), 1u);
            // A mass of 2.5 makes the force 7500 long. On a slope of -0.3 that is roughly (7184,
            // -2155), so a push along the world's X axis would fail.
            hw::Vec2 expected = z->gunAxisAtHit[0] * 2.5f * 3000;
            EXPECT_NEAR(z->forces[0].x, expected.x, 0.5f);
            EXPECT_NEAR(z->forces[0].y, expected.y, 0.5f);
            EXPECT_LT(z->gunAxisAtHit[0].y, -0.25f) << "the gun's own axis, down the slope";
            EXPECT_EQ(gun->bullets, 6 - k);
            EXPECT_EQ(ui().bulletCounterText->text, std::to_string(6 - k));
            EXPECT_EQ(run().levelMusicController->shotsPlayed, k);
            // The trigger goes off with the last bullet: still enabled after the fifth shot,
            // disabled after the sixth.
            EXPECT_EQ(gun->gunTrigger->enabled(), k < 6);
        } else {
            EXPECT_TRUE(z->forces.empty()) << "the seventh passes unharmed";
            EXPECT_EQ(gun->bullets, 0);
            EXPECT_EQ(ui().bulletCounterText->text, "0");
            EXPECT_EQ(run().levelMusicController->shotsPlayed, 6);
        }
        // The next zombie appears at the same place in the gun's frame, so this one must be out of
        // the way.
        z->gameObject()->SetActive(false);
    }
}

TEST_F(GunShots, TheForceGrowsWithTheZombiesMass) {
    LoadSection(1, 1, 0, {0, 0, 0, 4, 0, 0, 0, 0});
    Seconds(1);
    Gun* gun = car().gun;
    EXPECT_EQ(gun->bullets, 12);
    RecordingZombie* light = ZombieInSight(*gun, 1.0f, {3, 0});
    RecordingZombie* heavy = ZombieInSight(*gun, 40.0f, {6, 0});
    Frames(2);
    ASSERT_EQ(light->forces.size(), 1u);
    ASSERT_EQ(heavy->forces.size(), 1u);
    EXPECT_NEAR(light->forces[0].x, light->gunAxisAtHit[0].x * 3000, 0.5f);
    EXPECT_NEAR(light->forces[0].y, light->gunAxisAtHit[0].y * 3000, 0.5f);
    // 20 in 120000 is the same relative tolerance as 0.5 in 3000.
    EXPECT_NEAR(heavy->forces[0].x, heavy->gunAxisAtHit[0].x * 40 * 3000, 20.0f);
    EXPECT_NEAR(heavy->forces[0].y, heavy->gunAxisAtHit[0].y * 40 * 3000, 20.0f);
    EXPECT_GT(light->gunAxisAtHit[0].x, 0.99f) << "level on the start ground";
    EXPECT_EQ(gun->bullets, 10);
}

TEST_F(GunShots, AHiddenGunDoesNotShoot) {
    LoadSection(1, 1);
    Seconds(1);
    Gun* gun = car().gun;
    EXPECT_FALSE(gun->gameObject()->activeInHierarchy());
    RecordingZombie* z = ZombieInSight(*gun, 2.5f);
    Frames(3);
    EXPECT_TRUE(z->forces.empty());
    EXPECT_EQ(gun->bullets, 0);
    EXPECT_FALSE(ui().bulletBar->activeSelf()) << "no bullet counter without a gun";
}

TEST_F(GunShots, CarIndexThreeAndAnyOutsideZeroToTwoLoadTheFourthCar) {
    struct Case {
        int index, carID;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {9, 3}, {-1, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE("car index " + std::to_string(k.index));
        // Set before the load, because the car is already chosen and made when LoadSceneNow
        // returns.
        GameData::actualCarIndex = k.index;
        ASSERT_TRUE(engine().scenes().LoadSceneNow("lvl_1_1")) << engine().scenes().lastError();
        ASSERT_NE(LevelController::Instance->carController, nullptr);
        EXPECT_EQ(car().carID, k.carID);
        CarLoader* loader = CarLoader::Instance.get();
        ASSERT_NE(loader, nullptr);
        hw::GameObject* templates[] = {loader->car1, loader->car2, loader->car3, loader->car4};
        EXPECT_EQ(car().gameObject()->name(), templates[k.carID]->name() + "(Clone)");
        EXPECT_FALSE(car().gameObject()->isTemplate());
        EXPECT_TRUE(car().gameObject()->activeInHierarchy());
        // No frame has run since the load, so the positions can be compared exactly.
        EXPECT_EQ(car().transform().position().xy(), run().startPosition->transform().position().xy());
    }
}

}  // namespace
