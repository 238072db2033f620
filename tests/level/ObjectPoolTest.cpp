/*
 * Checks the life of pooled objects: made inactive under their pool, handed out, put in use, and
 * free again once switched off. The pool does not mark a copy as taken when it hands it out;
 * activating the copy is what takes it, so a caller must do that before asking for the next one.
 * The collector closes the circle by deactivating crates and zombies that fall into its trigger.
 * The last test runs pool and collector together in a real level.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "level/LevelObjectPooler.h"
#include "level/ObjectCollector.h"
#include "level/ObjectPooler.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// Builds pools in an empty scene, so their size and growth are known to each test.
class Pools : public hwtest::EngineTest {
protected:
    // A pool of a small crate template, made the way a scene file makes it: the fields are
    // set before the pool wakes.
    ObjectPooler* MakePool(int amount, bool canGrow) {
        hw::GameObject* crate = scene().CreateTemplate("Crate");
        crate->SetLayer(11);
        crate->AddComponent<hw::Rigidbody2D>();
        crate->AddComponent<hw::BoxCollider2D>();
        hw::GameObject* o = Make("Pool");
        // A component added to an inactive object does not wake until the object is activated. On
        // an active one the pool would make its copies before it had a template or an amount.
        o->SetActive(false);
        auto* pool = o->AddComponent<ObjectPooler>();
        pool->pooledObject = crate;
        pool->pooledAmount = amount;
        pool->canGrow = canGrow;
        o->SetActive(true);
        return pool;
    }
    // Takes every free copy and puts it in use.
    std::vector<hw::GameObject*> TakeAll(ObjectPooler& pool) {
        std::vector<hw::GameObject*> taken;
        // Activating the copy inside the loop is what moves it on, as GetObject returns the same
        // copy for as long as that one is free.
        while (hw::GameObject* o = pool.GetObject()) {
            EXPECT_FALSE(o->activeSelf()) << "handed out still inactive";
            o->SetActive(true);
            taken.push_back(o);
            // A growing pool never runs out, so without this limit the loop would not end for one.
            if (taken.size() > 100) break;
        }
        return taken;
    }
};

TEST_F(Pools, TwentyCopiesAreMadeInactiveUnderThePool) {
    ObjectPooler* pool = MakePool(20, false);
    std::vector<hw::GameObject*> copies = pool->Copies();
    ASSERT_EQ(copies.size(), 20u);
    // The set drops duplicates, so a size of 20 proves that no copy is listed twice.
    std::set<hw::GameObject*> distinct(copies.begin(), copies.end());
    EXPECT_EQ(distinct.size(), 20u);
    for (hw::GameObject* o : copies) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_FALSE(o->isTemplate());
        EXPECT_EQ(o->transform().parent(), &pool->transform());
        EXPECT_EQ(o->layer(), 11);
    }
}

TEST_F(Pools, AFixedPoolHasNothingLeftOnceAllTwentyAreInUse) {
    ObjectPooler* pool = MakePool(20, false);
    std::vector<hw::GameObject*> taken = TakeAll(*pool);
    EXPECT_EQ(taken.size(), 20u);
    // GetObject gives the first free copy in the order of the list, which the tests below rely on
    // when they name the copy they expect.
    EXPECT_EQ(taken, pool->Copies()) << "handed out in creation order";
    EXPECT_EQ(pool->GetObject(), nullptr);
    EXPECT_EQ(pool->Copies().size(), 20u);
}

TEST_F(Pools, AGrowingPoolMakesAnotherCopyWhenAllAreInUse) {
    ObjectPooler* pool = MakePool(20, true);
    for (int i = 0; i < 20; ++i) pool->GetObject()->SetActive(true);
    // The twenty-first request finds no free copy, so the pool makes one, inactive and under the
    // pool like the rest.
    hw::GameObject* extra = pool->GetObject();
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->activeSelf());
    EXPECT_EQ(extra->transform().parent(), &pool->transform());
    ASSERT_EQ(pool->Copies().size(), 21u);
    EXPECT_EQ(pool->Copies().back(), extra);
    // Not yet activated, it is still the free one.
    EXPECT_EQ(pool->GetObject(), extra);
    EXPECT_EQ(pool->Copies().size(), 21u);
}

TEST_F(Pools, ADestroyedCopyIsNeverHandedOut) {
    ObjectPooler* pool = MakePool(3, false);
    std::vector<hw::GameObject*> copies = pool->Copies();
    // Destruction is only asked for here; the object exists until the frame has run, and the pool
    // has to pass over it in the meantime.
    hw::Destroy(copies[0]);
    EXPECT_EQ(pool->GetObject(), copies[1]) << "asked to go, it is not free any more";
    engine().RunFrame();  // the copy is gone now
    EXPECT_EQ(pool->Copies(), (std::vector<hw::GameObject*>{copies[1], copies[2]}));
    copies[1]->SetActive(true);
    copies[2]->SetActive(true);
    // A fixed pool does not replace a lost copy: of three, two are left, and both are in use.
    EXPECT_EQ(pool->GetObject(), nullptr);
}

// What counts as free is being inactive in the hierarchy, not the copy's own flag, so switching
// off a parent frees the copies below it.
TEST_F(Pools, ACopyUnderAnInactiveParentIsFreeThoughMarkedActive) {
    ObjectPooler* pool = MakePool(20, false);
    std::vector<hw::GameObject*> taken = TakeAll(*pool);
    ASSERT_EQ(taken.size(), 20u);
    hw::GameObject* holder = Make("Holder");
    holder->SetActive(false);
    taken[7]->transform().SetParent(&holder->transform());
    EXPECT_TRUE(taken[7]->activeSelf());
    EXPECT_EQ(pool->GetObject(), taken[7]);

    // The pool's own object going inactive frees every copy.
    taken[7]->transform().SetParent(&pool->transform());
    holder->SetActive(true);
    pool->gameObject()->SetActive(false);
    // All twenty are free at once now, so the first of the list is given again, although its own
    // flag still says active.
    EXPECT_EQ(pool->GetObject(), taken[0]);
}

TEST_F(Pools, AReturnedCopyKeepsItsLastPosition) {
    ObjectPooler* pool = MakePool(20, false);
    std::vector<hw::GameObject*> taken = TakeAll(*pool);
    taken[3]->transform().SetPosition({12.5f, -4, 0});
    // The copy has a body, so it falls during these frames and its last position differs from the
    // one set above.
    engine().RunFrames(3);
    hw::Vec3 last = taken[3]->transform().position();
    taken[3]->SetActive(false);
    hw::GameObject* again = pool->GetObject();
    // The other nineteen are still in use, so this is the only copy the pool can give.
    EXPECT_EQ(again, taken[3]);
    EXPECT_EQ(again->transform().position(), last);
    EXPECT_LT(last.y, -4.0f) << "it had fallen a little while in use";
}

TEST_F(Pools, ASecondRegistryDoesNotReplaceTheFirstWhileItLives) {
    auto* first = Make("Pooler1")->AddComponent<LevelObjectPooler>();
    auto* second = Make("Pooler2")->AddComponent<LevelObjectPooler>();
    EXPECT_EQ(LevelObjectPooler::Instance.get(), first);
    hw::Destroy(first->gameObject());
    engine().RunFrame();
    // The second registry is still alive but does not move up. Instance stays empty until another
    // registry wakes, as the third does below.
    EXPECT_EQ(LevelObjectPooler::Instance.get(), nullptr);
    auto* third = Make("Pooler3")->AddComponent<LevelObjectPooler>();
    EXPECT_EQ(LevelObjectPooler::Instance.get(), third);
    (void)second;
}

TEST_F(Pools, TheCollectorTakesOutMovableObjectsAndZombiesOnly) {
    auto* collector = Make("Collector");
    auto* area = collector->AddComponent<hw::BoxCollider2D>();
    area->isTrigger = true;
    // With its centre at the origin the area spans x from -15 to 15 and y from -2 to 2.
    area->size = {30, 4};
    area->Refresh();
    collector->AddComponent<ObjectCollector>();

    struct Case {
        int layer;
        bool removed;
    } cases[] = {{11, true}, {17, true}, {0, false}, {8, false}, {9, false}, {18, false}, {21, false}};
    std::vector<hw::GameObject*> bodies;
    // Seven bodies 3.5 apart stand at x = -12 to 9, all within the width of the area, and start at
    // y = 4, above its top edge at 2.
    float x = -12;
    for (const Case& k : cases) {
        auto* o = Make("Layer" + std::to_string(k.layer));
        o->SetLayer(k.layer);
        o->transform().SetPosition({x, 4, 0});
        x += 3.5f;
        o->AddComponent<hw::Rigidbody2D>();
        o->AddComponent<hw::BoxCollider2D>()->Refresh();
        bodies.push_back(o);
    }
    hwtest::RunGameSeconds(engine(), 1.5);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE("layer " + std::to_string(cases[i].layer));
        EXPECT_EQ(bodies[i]->activeSelf(), !cases[i].removed);
        if (!cases[i].removed) {
            // A body left active proves something only if it really passed the collector, so it
            // must be below the lower edge at -2.
            EXPECT_LT(bodies[i]->transform().position().y, -2.0f) << "fell right through the area";
        }
    }
}

// In a level, a crate that falls behind the wall goes back to its pool.
TEST_F(Pools, ACrateCollectedInALevelIsFreeAgainInItsPool) {
    ASSERT_TRUE(engine().scenes().LoadSceneNow("lvl_1_1")) << engine().scenes().lastError();
    auto* pool = hw::GameObject::Find("Pools/CratePool0")->GetComponent<ObjectPooler>();
    ASSERT_NE(pool, nullptr);
    hw::GameObject* crate = pool->GetObject();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->layer(), 11);
    hw::Vec3 collectorAt = hw::GameObject::Find("Level/LeftWall/Collector")->transform().position();
    // The crate is placed while still inactive, above the collector's height, so it starts to fall
    // from there once activated.
    crate->transform().SetPosition({collectorAt.x, 3, 0});
    crate->SetActive(true);
    EXPECT_NE(pool->GetObject(), crate);
    hwtest::RunGameSeconds(engine(), 1);
    EXPECT_FALSE(crate->activeSelf());
    // It was the first free copy before, so once collected it is the first again.
    EXPECT_EQ(pool->GetObject(), crate);
}

}  // namespace
