/*
 * Plays level sections to their end and checks what a run leaves behind: progress, stored bests,
 * analytics events, run statistics and the run timer. A test loads a section, presses the gas, and
 * either puts the car into the finish trigger or waits until the run is lost. The results are then
 * read from the static fields of LevelController and GameData and from PrefsStore. Loading a
 * section zeroes the run statistics but keeps the bests, so a test that needs a particular zombie
 * count sets it after the load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "level/Finish.h"
#include "platform/core/ClassState.h"
#include "platform/prefs/PackedArray.h"
#include "platform/prefs/PrefsStore.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "support/SectionTest.h"

namespace {

using hw::PrefsStore;
using hwtest::SectionTest;

class LevelRun : public SectionTest {
protected:
    // The start and finish markers give the length of a section: the distance of a finished run is
    // the gap between their x positions.
    float StartX() { return run().startPosition->transform().position().x; }
    float FinishX() { return run().finishPosition->transform().position().x; }
    // Starts the run and puts the car into the finish trigger, a little past the finish line.
    void DriveIntoTheFinish(float past = 1.5f) {
        // The run timer stands still until the first gas press, so this second of driving gives
        // the run a time above zero to divide its distance by.
        car().GasDown();
        Seconds(1);
        hw::Vec3 f = run().finishPosition->transform().position();
        Teleport({f.x + past, f.y + 1.0f});
        Frames(3);
        // A fatal assertion leaves only this helper, so the calling test still runs on to its own
        // checks after a failure here.
        ASSERT_TRUE(LevelController::isGameover);
    }
    // The parameters expected of a resultEvent; the three zeros hold for each case of the table
    // that uses this.
    static hw::AnalyticsParams ResultParams(int stage, int section) {
        return {{"sectionNumber", section},
                {"levelNumber", stage},
                {"distanceDiff", 0},
                {"lastUpgratedUpgrade", 0},
                {"lastUpgratedUpgradeLevel", 0}};
    }
};

// Each row gives the section played and the progress expected afterwards. Stage 2, section 3 with
// car 1 leads to stage 3, section 1 with car 2, while stage 3, section 2 only moves on to section
// 3 and keeps its car.
TEST_F(LevelRun, FinishingASectionAdvancesTheProgressOnTheFirstPlayThroughOnly) {
    struct Case {
        int stage, section, car;
        bool finishedBefore;
        int nextStage, nextSection, nextCar;
        bool gameFinished;
    } cases[] = {
        {1, 1, 0, false, 1, 2, 0, false},
        {3, 2, 2, false, 3, 3, 2, false},
        {2, 3, 1, false, 3, 1, 2, false},  // the next stage comes with the next car
        {4, 3, 3, false, 4, 3, 3, true},   // the last section: stage and section stay
        {2, 1, 1, true, 2, 1, 1, true},    // replays change nothing
        {4, 3, 3, true, 4, 3, 3, true},
    };
    // These levels add up to 1 + 2 + 1 = 4, the totalUpgrades expected in the section's event
    // below.
    const Levels levels{1, 0, 2, 0, 0, 0, 0, 1};
    for (const Case& k : cases) {
        std::string name = "lvl_" + std::to_string(k.stage) + "_" + std::to_string(k.section);
        SCOPED_TRACE(name + (k.finishedBefore ? " after the game was finished" : ""));
        hw::ClassState::ResetAll();
        // The flag is expected to be missing from the store unless the game is finished, so the 1
        // stored by the row for stage 4, section 3 must not reach a later row.
        PrefsStore::DeleteKey(PrefKeys::isGameFinished);
        if (k.finishedBefore) GameData::SetIfGameIsFinished(true);
        events().clear();
        LoadSection(k.stage, k.section, k.car, levels);
        DriveIntoTheFinish();

        EXPECT_EQ(ui().resultScreen, 2);
        EXPECT_EQ(LevelController::carIndexForBonus, k.car);
        // Stages and sections count from 1 but the table from 0: stage 3, section 2 is read at
        // [2][1].
        EXPECT_FLOAT_EQ(LevelController::distance, GameData::sectionDistances[size_t(k.stage - 1)][size_t(k.section - 1)]);
        EXPECT_EQ(GameData::actualLevelId, k.nextStage);
        EXPECT_EQ(GameData::actualSectionId, k.nextSection);
        EXPECT_EQ(GameData::actualCarIndex, k.nextCar);
        EXPECT_EQ(GameData::IsGameFinished(), k.gameFinished);
        // The default of -1 is no valid stage, section or car, so a key that was not written fails
        // the check.
        EXPECT_EQ(PrefsStore::GetInt(PrefKeys::actualStageId, -1), k.nextStage);
        EXPECT_EQ(PrefsStore::GetInt(PrefKeys::actualSectionId, -1), k.nextSection);
        EXPECT_EQ(PrefsStore::GetInt(PrefKeys::actualCarIndex, -1), k.nextCar);
        // Here -1 is the expected answer for an unfinished game: the key is absent, not stored as
        // 0.
        EXPECT_EQ(PrefsStore::GetInt(PrefKeys::isGameFinished, -1), k.gameFinished ? 1 : -1);
        // Finishing the last section for the first time counts as a level up too, though stage and
        // section stay as they are.
        EXPECT_EQ(GameController::isLevelUp, !k.finishedBefore);

        ASSERT_GE(events().size(), 1u);
        EXPECT_EQ(events()[0].name, "resultEvent");
        EXPECT_EQ(events()[0].params, ResultParams(k.stage, k.section));
        if (k.finishedBefore) {
            EXPECT_EQ(events().size(), 1u) << "only the result event";
        } else {
            ASSERT_EQ(events().size(), 2u);
            EXPECT_EQ(events()[1].name, "sectionFinishedEvent_lvl" + std::to_string(k.stage) + "_sec" +
                                            std::to_string(k.section));
            EXPECT_EQ(events()[1].params, (hw::AnalyticsParams{{"totalUpgrades", 4}}));
        }
    }
}

TEST_F(LevelRun, AFinishedRunCountsTheWholeSectionWhereverTheCarIs) {
    LoadSection(1, 2);
    car().GasDown();
    Seconds(1);
    // Through the finish at speed: the run ends as the car enters, and it rolls on a while.
    Teleport({FinishX() - 4, run().finishPosition->transform().position().y + 0.8f});
    // The chassis and both wheels get the same speed, so no part starts at rest and holds the
    // others back.
    for (hw::Rigidbody2D* rb : {&body(), car().wheelBodies[0], car().wheelBodies[1]}) rb->SetVelocity({20, 0});
    // Ten frames are a third of a second; at 20 units a second the car covers about 6.7 units,
    // from 4 before the finish to well over 1 past it.
    Frames(10);
    ASSERT_TRUE(LevelController::isGameover);
    float carX = car().transform().position().x;
    EXPECT_GT(carX, FinishX() + 1);
    // The car has rolled more than a unit past the finish by now, so a distance taken from its
    // position would not match.
    EXPECT_FLOAT_EQ(LevelController::distance, std::fabs(FinishX() - StartX()));
    EXPECT_FLOAT_EQ(LevelController::distance, 691);
    EXPECT_FLOAT_EQ(LevelController::averageSpeed, LevelController::distance / run().runTime());
    auto* finish = run().finishPosition->GetComponent<Finish>();
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->finished());

    // The trigger fires once, and a later end of run is ignored.
    Teleport({FinishX() - 6, run().finishPosition->transform().position().y + 1});
    // These frames let the physics see the car outside the trigger, so that the next teleport is a
    // fresh entry and not a continued stay.
    Frames(3);
    Teleport({FinishX() + 1.5f, run().finishPosition->transform().position().y + 1});
    Frames(3);
    // A loss accepted here would show result screen 1 and send a second resultEvent.
    run().GameLost();
    EXPECT_EQ(CountEvents("resultEvent"), 1);
    EXPECT_EQ(CountEvents("sectionFinishedEvent_lvl1_sec2"), 1);
    EXPECT_EQ(ui().resultScreen, 2);
    // Section 2 leads to 3 just once, however often the car enters the trigger.
    EXPECT_EQ(GameData::actualSectionId, 3);
    // The gas was never released in this test, so the zero comes from the end of the run and not
    // from the input.
    EXPECT_EQ(car().direction, 0);
}

// Only better results are stored; the class-wide bests keep the values from before the run.
TEST_F(LevelRun, BestResultsAreStoredOnlyWhenBetter) {
    // The section is 448 units long, so a best of 448 is a tie and 100 is beaten. The best speed
    // of 1e6 is out of reach, which leaves distance and zombies to decide whether anything is
    // stored.
    struct Case {
        const char* what;
        float bestDistance, bestSpeed, mostZombies;
        int zombiesHit;
        std::optional<std::vector<float>> stored;  // none: the store is not written
    } cases[] = {
        {"all equal", 448, 1e6f, 3, 3, std::nullopt},
        {"fewer zombies than the best", 448, 1e6f, 5, 3, std::nullopt},
        {"a longer distance", 100, 1e6f, 5, 3, std::vector<float>{448, 1e6f, 5}},
        {"more zombies", 448, 1e6f, 2, 3, std::vector<float>{448, 1e6f, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        LoadSection(1, 1);
        // The first three entries belong to stage 1, section 1: distance, average speed, zombies.
        // They are set after the load, and the run still picks them up.
        GameData::bestResults[0] = k.bestDistance;
        GameData::bestResults[1] = k.bestSpeed;
        GameData::bestResults[2] = k.mostZombies;
        // Whatever the store held stays there unless the run writes the bests again.
        PrefsStore::SetString(PrefKeys::bestResults, "untouched");
        // Set after the load, which would have put it back to 0.
        LevelController::zombiesHit = k.zombiesHit;
        DriveIntoTheFinish();
        EXPECT_EQ(LevelController::bestDistance, k.bestDistance);
        EXPECT_EQ(LevelController::bestAverageSpeed, k.bestSpeed);
        EXPECT_EQ(LevelController::mostZombiesHit, int(k.mostZombies));
        if (!k.stored) {
            EXPECT_EQ(PrefsStore::GetString(PrefKeys::bestResults), "untouched");
        } else {
            auto stored = hw::ReadFloatArray(PrefKeys::bestResults);
            ASSERT_TRUE(stored.has_value());
            // Three values for each of 4 stages with 3 sections: 3 * 4 * 3 = 36.
            ASSERT_EQ(stored->size(), 36u);
            // One better value writes all three, and the others keep their old best: with 448
            // against 100 but 3 zombies against 5, the result is 448, 1e6, 5.
            EXPECT_EQ(std::vector<float>(stored->begin(), stored->begin() + 3), *k.stored);
        }
    }
}

TEST_F(LevelRun, ALostRunStoresItsDistanceAsTheNewBest) {
    LoadSection(1, 1);
    // Low enough for even a short drive to beat.
    GameData::bestResults[0] = 0.5f;
    car().GasDown();
    Seconds(2.5);
    car().GasUp();
    // Waits up to 300 frames, ten seconds of game time, for the car to come to the end of its run
    // without gas.
    for (int i = 0; i < 30 * 10 && !LevelController::isGameover; ++i) Frames(1);
    ASSERT_TRUE(LevelController::isGameover);
    EXPECT_EQ(ui().resultScreen, 1);
    EXPECT_EQ(LevelController::bestDistance, 0.5f);
    EXPECT_GT(LevelController::distance, 3.0f);
    auto stored = hw::ReadFloatArray(PrefKeys::bestResults);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)[0], LevelController::distance);
    EXPECT_EQ((*stored)[1], LevelController::averageSpeed);
    EXPECT_EQ(GameData::actualSectionId, 1) << "a lost run does not advance";
    EXPECT_FALSE(GameController::isLevelUp);
    EXPECT_EQ(LevelController::carIndexForBonus, 0);
}

TEST_F(LevelRun, RunStatisticsStartAtZeroInEveryLevelWhileTheBestsStay) {
    // Values left over from an earlier run, all different from what the load should leave, so a
    // field that is not reset shows up.
    LevelController::distance = 12;
    LevelController::averageSpeed = 3;
    LevelController::zombiesHit = 4;
    LevelController::zombieCoins = 40;
    LevelController::isGameover = true;
    LevelController::bestDistance = 77;
    LevelController::bestAverageSpeed = 8;
    LevelController::mostZombiesHit = 6;
    LevelController::carIndexForBonus = 2;
    LoadSection(1, 1);
    EXPECT_EQ(LevelController::distance, 0.0f);
    EXPECT_EQ(LevelController::averageSpeed, 0.0f);
    EXPECT_EQ(LevelController::zombiesHit, 0);
    EXPECT_EQ(LevelController::zombieCoins, 0);
    EXPECT_FALSE(LevelController::isGameover);
    EXPECT_EQ(LevelController::bestDistance, 77.0f);
    EXPECT_EQ(LevelController::bestAverageSpeed, 8.0f);
    EXPECT_EQ(LevelController::mostZombiesHit, 6);
    EXPECT_EQ(LevelController::carIndexForBonus, 0) << "the car driven now, not the one a run paid for before";

    // After a finished run the next section starts afresh, with that run's bests kept.
    LevelController::zombiesHit = 2;
    LevelController::zombieCoins = 30;
    DriveIntoTheFinish();
    float best = LevelController::bestDistance;
    int bonusCar = LevelController::carIndexForBonus;
    EXPECT_EQ(bonusCar, 0);
    // Loads the scene directly, so the progress made by the finished run stays as it is.
    ASSERT_TRUE(engine().scenes().LoadSceneNow("lvl_1_2"));
    EXPECT_EQ(LevelController::distance, 0.0f);
    EXPECT_EQ(LevelController::averageSpeed, 0.0f);
    EXPECT_EQ(LevelController::zombiesHit, 0);
    EXPECT_EQ(LevelController::zombieCoins, 0);
    EXPECT_FALSE(LevelController::isGameover);
    EXPECT_EQ(LevelController::bestDistance, best);
    // Neither the 6 set at the top nor the 2 of the last run: finishing put the stored best from
    // before that run here, which is 0.
    EXPECT_EQ(LevelController::mostZombiesHit, 0);
    EXPECT_EQ(LevelController::carIndexForBonus, bonusCar);
    EXPECT_EQ(run().runTime(), 0.0f);
    EXPECT_TRUE(car().firstStart);
}

TEST_F(LevelRun, TheRunTimerCountsGameTimeFromTheFirstGasPress) {
    LoadSection(1, 1);
    Seconds(1);
    EXPECT_EQ(run().runTime(), 0.0f);
    car().GasDown();
    // The timer's start lies one frame before these 29, so it reads 30/30 = 1.0 and not 29/30 =
    // 0.967; the tolerance is fine enough to tell them apart.
    Frames(29);
    EXPECT_NEAR(run().runTime(), 1.0f, 1e-3f);
    // Frames go on at a time scale of 0 but game time does not, so a timer fed by real time would
    // read 2 here.
    hw::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(run().runTime(), 1.0f, 1e-3f) << "nothing is added while the game is paused";
    hw::Time::SetTimeScale(1);
    Frames(30);
    EXPECT_NEAR(run().runTime(), 2.0f, 1e-3f);
}

}  // namespace
