/*
 * Checks the bootstrap that runs at the start of the game: it takes over the save of an earlier
 * version, loads the stored values and gives starting coins to a tutorial player who has none. The
 * isFirstStart key marks a store that has been through this, so the takeover happens once. A
 * typical test fills the store and the old upgrade file, calls Restart, and then compares the
 * class-wide values with the stored ones. The old save uses keys such as actualLevel and
 * playerMoney, the present one actualStageId and coins.
 */
#include <gtest/gtest.h>

#include "platform/NrbfBuilder.h"
#include "platform/core/ClassState.h"
#include "platform/prefs/PackedArray.h"
#include "platform/prefs/PrefsStore.h"
#include "state/CoinManager.h"
#include "state/GameController.h"
#include "state/GameData.h"
#include "state/PrefKeys.h"
#include "support/GameTest.h"
#include "support/OldSave.h"

namespace {

using hw::PrefsStore;
using Ints = std::vector<std::int32_t>;
using Levels = std::array<int, 8>;

class GameControllerTest : public hwtest::GameTest {
protected:
    std::filesystem::path OldFile() const { return dir / "unlockedUpdates.data"; }

    void CopyFixture() {
        std::filesystem::copy_file(std::filesystem::path(HILLWRECK_TEST_FIXTURES) / "old-save" / "unlockedUpdates.data",
                                   OldFile());
    }

    // Starts the game again: a new process has its start values and reopens the store.
    void Restart() {
        // The order matters: the store is closed and the class-wide values wiped before the
        // bootstrap, so what a test reads afterwards has come through storage and not from the
        // previous run.
        PrefsStore::Close();
        hw::ClassState::ResetAll();
        GameController::RunBootstrap();
    }
};

TEST_F(GameControllerTest, FreshInstall) {
    GameController::RunBootstrap();
    EXPECT_EQ(CoinManager::coins, 50);
    EXPECT_FALSE(PrefsStore::HasKey(PrefKeys::coins));
    EXPECT_EQ(PrefsStore::GetType(PrefKeys::isFirstStart), PrefsStore::Type::Int);
    // The stored value is itself 0, so the fallback of -1 is needed to tell it from a missing key.
    EXPECT_EQ(PrefsStore::GetInt(PrefKeys::isFirstStart, -1), 0);
    // Nothing else is written, and the starting coins' reset did not run.
    auto all = PrefsStore::All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].key, "isFirstStart");
    EXPECT_TRUE(GameData::showTutorial);
    EXPECT_EQ(GameData::actualLevelId, 1);
    EXPECT_FALSE(GameController::isLevelUp);
}

TEST_F(GameControllerTest, ReturningPlayerOfTheEarlierVersion) {
    hwtest::WriteOldSave(dir);
    // Starts at 1 so that the 0 expected below must come from the takeover of a finished game.
    PrefsStore::SetInt(PrefKeys::showOutro, 1);
    // Kept to show that the takeover reads the old file and leaves its bytes as they were.
    const auto fileBefore = hwtest::ReadBytes(OldFile());

    Restart();

    EXPECT_EQ(GameData::actualLevelId, 3);
    // A value taken over goes into memory and is also stored under its present key, here
    // actualStageId.
    EXPECT_EQ(PrefsStore::GetInt(PrefKeys::actualStageId), 3);
    EXPECT_EQ(GameData::actualSectionId, 2);
    EXPECT_EQ(PrefsStore::GetInt(PrefKeys::actualSectionId), 2);
    EXPECT_EQ(GameData::actualCarIndex, 2);
    EXPECT_EQ(CoinManager::coins, 1200);
    EXPECT_EQ(PrefsStore::GetType(PrefKeys::showTurboTutorial), PrefsStore::Type::Int);
    EXPECT_EQ(PrefsStore::GetInt(PrefKeys::showTurboTutorial, -1), 0);
    EXPECT_TRUE(GameData::IsGameFinished());
    EXPECT_EQ(PrefsStore::GetInt(PrefKeys::isGameFinished), 1);
    EXPECT_FALSE(GameData::ShowOutro());
    EXPECT_EQ(PrefsStore::GetInt(PrefKeys::showOutro, -1), 0);
    EXPECT_FALSE(GameData::showTutorial);
    EXPECT_EQ(PrefsStore::GetInt(PrefKeys::showTutorial, -1), 0);
    EXPECT_FALSE(GameData::showIntro);

    // Cars 0..3 <- miniCooper, dodge, porshce, mercedes; miniCooper's levels above the
    // top of Weight, Engine and Transmission come down to it.
    const Levels expected[4] = {
        {1, 2, 3, 4, 5, 3, 6, 6},
        {2, 0, 2, 0, 2, 0, 2, 0},
        {0, 1, 0, 1, 0, 1, 0, 1},
        {8, 3, 3, 10, 8, 3, 6, 6},
    };
    for (int car = 0; car < 4; ++car) {
        EXPECT_EQ(GameData::updateLevels[std::size_t(car)], expected[car]) << car;
        // Each car has a key of its own, car0 to car3, and the stored copy must hold the corrected
        // levels too.
        auto stored = hw::ReadIntArray("car" + std::to_string(car));
        ASSERT_TRUE(stored) << car;
        EXPECT_EQ(*stored, Ints(expected[car].begin(), expected[car].end())) << car;
    }
    EXPECT_EQ(hwtest::ReadBytes(OldFile()), fileBefore);

    // The next start reads it all from the store; the old balance was stored so it survives.
    PrefsStore::SetInt(PrefKeys::playerMoney, 5);
    // With 5 coins and level 1 under the old keys, a second takeover would show in the checks
    // below.
    PrefsStore::SetInt(PrefKeys::actualLevel, 1);
    Restart();
    EXPECT_EQ(CoinManager::coins, 1200);
    EXPECT_EQ(GameData::actualLevelId, 3);
    EXPECT_EQ(GameData::updateLevels[3], expected[3]);
}

TEST_F(GameControllerTest, GameFinishedZeroKeepsTheOutroAndOldIntroFlagApplies) {
    // The key's presence is not enough to count as finished: with a 0 in it the outro flag keeps
    // its 1.
    PrefsStore::SetInt(PrefKeys::gameFinished, 0);
    PrefsStore::SetInt(PrefKeys::showIntro, 1);
    PrefsStore::SetInt(PrefKeys::showOutro, 1);
    Restart();
    EXPECT_FALSE(GameData::IsGameFinished());
    EXPECT_TRUE(GameData::ShowOutro());
    EXPECT_TRUE(GameData::showIntro);
    EXPECT_FALSE(PrefsStore::HasKey(PrefKeys::showTurboTutorial));
}

TEST_F(GameControllerTest, OldFileWithNullAndShortMembers) {
    hwtest::NrbfBuilder b;
    b.Header().Library(2, hwtest::kOldAssembly);
    // The members stand in another order than the cars, where dodge is car 1, porshce car 2 and
    // mercedes car 3, so they have to be matched by name.
    b.ArrayClass(1, "UnlockedUpdateLevels", {"miniCooper", "porshce", "mercedes", "dodge"});
    // The values follow the member order above: miniCooper is array 3, porshce is null, mercedes
    // is the empty array 4 and dodge is array 5.
    b.Ref(3).Null().Ref(4).Ref(5);
    // In the first array -2 comes up to 0 and 99 down to 10, and the ninth and tenth values are
    // dropped.
    b.IntArray(3, {-2, 1, 1, 99, 1, 1, 1, 1, 5, 5}).IntArray(4, {}).IntArray(5, {3, 3, 3});
    b.End();
    hwtest::WriteBytes(OldFile(), b.bytes);
    // Restart wipes the levels in memory, so those kept below come from the store; the old file is
    // laid over them value by value.
    GameData::SetUpgradeLevels(1, {1, 1, 1, 1, 1, 1, 1, 1});
    GameData::SetUpgradeLevels(2, {2, 2, 2, 2, 2, 2, 2, 2});
    GameData::SetUpgradeLevels(3, {1, 0, 1, 0, 1, 0, 1, 0});
    Restart();

    EXPECT_EQ(GameData::updateLevels[0], (Levels{0, 1, 1, 10, 1, 1, 1, 1}));  // first eight, clamped
    EXPECT_EQ(GameData::updateLevels[1], (Levels{3, 3, 3, 1, 1, 1, 1, 1}));   // dodge short: rest kept
    EXPECT_EQ(GameData::updateLevels[2], (Levels{2, 2, 2, 2, 2, 2, 2, 2}));   // porshce null: kept
    EXPECT_EQ(GameData::updateLevels[3], (Levels{1, 0, 1, 0, 1, 0, 1, 0}));   // mercedes empty: kept
    // The merged eight levels are stored, not just the three the old file had.
    EXPECT_EQ(*hw::ReadIntArray(PrefKeys::car1), (Ints{3, 3, 3, 1, 1, 1, 1, 1}));
}

TEST_F(GameControllerTest, UnreadableOldFileIsLoggedAndSkipped) {
    auto bytes = hwtest::ReadBytes(std::filesystem::path(HILLWRECK_TEST_FIXTURES) / "old-save" / "unlockedUpdates.data");
    // Keeps the first 170 bytes only, so the reader runs out of data partway; the log line names
    // the byte where it stopped.
    bytes.resize(170);
    hwtest::WriteBytes(OldFile(), bytes);
    PrefsStore::SetInt(PrefKeys::actualLevel, 2);
    PrefsStore::SetInt(PrefKeys::playerMoney, 0);
    Restart();

    EXPECT_TRUE(Logged("skipped the old upgrade file " + OldFile().string() + ": byte "));
    EXPECT_EQ(GameData::actualLevelId, 2);
    // The bootstrap went on: a tutorial player with no coins gets the starting coins.
    EXPECT_EQ(CoinManager::coins, 50);
    // The marker is written although the file could not be read, so the next start does not try it
    // again.
    EXPECT_TRUE(PrefsStore::HasKey(PrefKeys::isFirstStart));
}

TEST_F(GameControllerTest, OldFileThatIsADirectoryIsSkipped) {
    // The path exists but cannot be read as a file, which is a different failure from bad bytes
    // inside one.
    std::filesystem::create_directory(OldFile());
    Restart();
    EXPECT_TRUE(Logged("skipped the old upgrade file " + OldFile().string()));
    EXPECT_EQ(GameData::GetTotalUpgrades(0), 0);
}

TEST_F(GameControllerTest, MigrationRunsOnlyOnce) {
    // This start on an empty store leaves the marker behind; the level and the file added after it
    // come too late, so the level stays 1 and not 4.
    Restart();
    PrefsStore::SetInt(PrefKeys::actualLevel, 4);
    CopyFixture();
    Restart();
    EXPECT_EQ(GameData::actualLevelId, 1);
    EXPECT_EQ(GameData::GetTotalUpgrades(0), 0);
}

TEST_F(GameControllerTest, ZeroCoinTutorialPlayerGetsFiftyAndResetLevels) {
    // With the marker present no takeover runs, and the test sees the starting coins rule alone.
    PrefsStore::SetInt(PrefKeys::isFirstStart, 0);
    PrefsStore::SetInt(PrefKeys::coins, 0);
    hw::SetIntArray(PrefKeys::car0, Ints{1, 2, 3, 0, 0, 0, 0, 0});
    hw::SetIntArray(PrefKeys::car2, Ints{1, 1, 1, 1, 1, 1, 1, 1});
    // The 50 coins are not stored, so the second start finds the 0 again and must come to the same
    // result.
    for (int start = 0; start < 2; ++start) {
        Restart();
        EXPECT_EQ(CoinManager::coins, 50) << start;
        EXPECT_EQ(PrefsStore::GetInt(PrefKeys::coins, -1), 0) << start;  // in memory only
        for (int car = 0; car < 4; ++car) {
            EXPECT_EQ(GameData::GetTotalUpgrades(car), 0) << car;
            // Car 1 and car 3 had nothing stored, yet all four keys now hold eight zeros. The
            // round brackets matter: Ints{8, 0} would be the two numbers 8 and 0.
            EXPECT_EQ(*hw::ReadIntArray("car" + std::to_string(car)), Ints(8, 0)) << car;
        }
    }
}

TEST_F(GameControllerTest, ZeroCoinPlayerPastTheTutorialKeepsNothingExtra) {
    PrefsStore::SetInt(PrefKeys::isFirstStart, 0);
    PrefsStore::SetInt(PrefKeys::coins, 0);
    // This is what turns the rule off: with the same 0 coins but the tutorial done, the balance
    // stays 0 and the levels are not reset.
    PrefsStore::SetInt(PrefKeys::showTutorial, 0);
    hw::SetIntArray(PrefKeys::car0, Ints{1, 2, 3, 0, 0, 0, 0, 0});
    Restart();
    EXPECT_EQ(CoinManager::coins, 0);
    EXPECT_EQ(GameData::updateLevels[0], (Levels{1, 2, 3, 0, 0, 0, 0, 0}));
}

TEST_F(GameControllerTest, ClassStateIsDumpedAndReset) {
    GameController::isLevelUp = true;
    auto dump = hw::ClassState::DumpAll()["GameController"];
    EXPECT_EQ(dump["isLevelUp"], true);
    // The test makes no controller object, so created keeps its start value while isLevelUp shows
    // the change.
    EXPECT_EQ(dump["created"], false);
    hw::ClassState::ResetAll();
    EXPECT_FALSE(GameController::isLevelUp);
}

}  // namespace
