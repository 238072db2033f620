/*
 * Checks how progress, settings and upgrade levels travel between the class-wide values in memory
 * and the preference store, and pins the fixed tables of upgrades, prices and distances. Setters
 * change memory and store together, while LoadGameData copies the store into memory, repairing or
 * refusing values it cannot use. A restart is imitated by ClassState::ResetAll, which returns
 * memory to its defaults and leaves the store alone, usually followed by LoadGameData. Both sides
 * outlive a loop round, so loops whose cases must not see each other reset memory and delete the
 * key first.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>

#include "platform/core/ClassState.h"
#include "platform/prefs/PackedArray.h"
#include "platform/prefs/PrefsStore.h"
#include "state/GameData.h"
#include "state/PrefKeys.h"
#include "support/GameTest.h"

namespace {

using hw::PrefsStore;

class GameDataTest : public hwtest::GameTest {};

// With no keys stored, the load has to leave the defaults standing. Stage and section count from 1
// but cars from 0, and intro, tutorial, music and sounds start switched on.
TEST_F(GameDataTest, FreshInstall) {
    GameData::LoadGameData();
    EXPECT_EQ(GameData::ActualLevelId(), 1);
    EXPECT_EQ(GameData::ActualSectionId(), 1);
    EXPECT_EQ(GameData::ActualCarIndex(), 0);
    for (int car = 0; car < 4; ++car) EXPECT_EQ(GameData::GetTotalUpgrades(car), 0);
    for (float slot : GameData::bestResults) EXPECT_EQ(slot, 0.0f);
    EXPECT_TRUE(GameData::ShowIntro());
    EXPECT_TRUE(GameData::ShowTutorial());
    EXPECT_TRUE(GameData::IsMusicEnabled());
    EXPECT_TRUE(GameData::IsSoundsEnabled());
    EXPECT_FALSE(GameData::ShowOutro());
    EXPECT_FALSE(GameData::IsGameFinished());
    // Loading writes nothing.
    EXPECT_TRUE(PrefsStore::All().empty());
}

// Each setter is paired with the literal key text rather than the PrefKeys constant, so renaming a
// key, which would orphan existing saves, fails here.
TEST_F(GameDataTest, EverySetterWritesThroughUnderItsKey) {
    struct Case {
        const char* key;
        std::function<void()> set;
        int stored;
    };
    const Case cases[] = {
        {"actualStageId", [] { GameData::SetActualLevelId(3); }, 3},
        {"actualSectionId", [] { GameData::SetActualSectionId(2); }, 2},
        {"actualCarIndex", [] { GameData::SetActualCarIndex(1); }, 1},
        {"showIntro", [] { GameData::SetIntro(false); }, 0},
        {"showOutro", [] { GameData::SetOutro(true); }, 1},
        {"showTutorial", [] { GameData::SetShowTutorial(false); }, 0},
        {"isGameFinished", [] { GameData::SetIfGameIsFinished(true); }, 1},
        {"isMusicEnabled", [] { GameData::EnableMusic(false); }, 0},
        {"isSoundsEnabled", [] { GameData::EnableSounds(false); }, 0},
    };
    for (const auto& c : cases) {
        c.set();
        // Flags are stored as integers too, so the type is checked before the value.
        EXPECT_EQ(PrefsStore::GetType(c.key), PrefsStore::Type::Int) << c.key;
        // The fallback of -1 is stored by no case, so a missing key cannot pass for a flag stored
        // as 0.
        EXPECT_EQ(PrefsStore::GetInt(c.key, -1), c.stored) << c.key;
    }

    // A new process reads it all back.
    PrefsStore::Close();
    // Without this reset the members would still hold what the setters put there, and the checks
    // below would pass even if the load did nothing.
    hw::ClassState::ResetAll();
    GameData::LoadGameData();
    EXPECT_EQ(GameData::actualLevelId, 3);
    EXPECT_EQ(GameData::actualSectionId, 2);
    EXPECT_EQ(GameData::actualCarIndex, 1);
    EXPECT_FALSE(GameData::showIntro);
    EXPECT_TRUE(GameData::ShowOutro());
    EXPECT_FALSE(GameData::showTutorial);
    EXPECT_TRUE(GameData::IsGameFinished());
    EXPECT_FALSE(GameData::isMusicEnabled);
    EXPECT_FALSE(GameData::isSoundsEnabled);
}

// A stored flag is compared with 1, not tested for being nonzero, so 2 and -1 both read as false.
// Each stored value gives the opposite of that flag's default, so a load that skipped the key
// would be noticed.
TEST_F(GameDataTest, BoolPreferenceIsTrueOnlyForOne) {
    PrefsStore::SetInt(PrefKeys::showIntro, 2);
    PrefsStore::SetInt(PrefKeys::showOutro, 1);
    PrefsStore::SetInt(PrefKeys::isMusicEnabled, -1);
    GameData::LoadGameData();
    EXPECT_FALSE(GameData::showIntro);
    EXPECT_TRUE(GameData::ShowOutro());
    EXPECT_FALSE(GameData::isMusicEnabled);
}

// The table is flat: three neighbouring slots per section, three sections per stage, four stages,
// 36 in all. The first slot is (stage - 1) * 9 + (section - 1) * 3, so stage 2, section 3 starts
// at 9 + 6 = 15.
TEST_F(GameDataTest, BestResultSlots) {
    struct Case {
        int stage, section;
        std::size_t slot;
    };
    const Case cases[] = {{1, 1, 0}, {1, 2, 3}, {2, 1, 9}, {2, 3, 15}, {4, 3, 33}};
    for (const auto& c : cases) {
        hw::ClassState::ResetAll();
        // Resetting memory is not enough, because a write first takes in the stored table. The
        // slots of the previous case would come back and break the zero checks.
        hw::PrefsStore::DeleteKey(PrefKeys::bestResults);
        GameData::SetBestDistance(100.5f, c.stage, c.section);
        GameData::SetBestAvgSpeed(12.25f, c.stage, c.section);
        GameData::SetMostZombiesHit(7.0f, c.stage, c.section);
        for (std::size_t i = 0; i < 36; ++i) {
            // Distance sits in the first slot of the three, average speed in the next and zombies
            // hit in the last. Everything else must still be 0, which catches a write that lands
            // in a neighbour's slots.
            float expected = i == c.slot ? 100.5f : i == c.slot + 1 ? 12.25f : i == c.slot + 2 ? 7.0f : 0.0f;
            EXPECT_EQ(GameData::bestResults[i], expected) << c.stage << "-" << c.section << " slot " << i;
        }
        EXPECT_EQ(GameData::GetBestDistance(c.stage, c.section), 100.5f);
        EXPECT_EQ(GameData::GetBestAvgSpeed(c.stage, c.section), 12.25f);
        EXPECT_EQ(GameData::GetMostZombiesHit(c.stage, c.section), 7.0f);
        // The whole table is stored after every write.
        auto stored = hw::ReadFloatArray(PrefKeys::bestResults);
        // The result is dereferenced on the next line, so the test has to stop here if nothing
        // readable was stored.
        ASSERT_TRUE(stored);
        EXPECT_EQ(*stored, std::vector<float>(GameData::bestResults.begin(), GameData::bestResults.end()));
    }
}

// An array is stored whole, so a setter called before the load could overwrite old results with
// defaults. The stored array has to be merged into memory before the single value is changed.
TEST_F(GameDataTest, WritesBeforeTheLoadKeepEveryOtherStoredValue) {
    // What an earlier run stored: results of 1-1 and 2-2, levels of car 1.
    std::array<float, 36> best{};
    // Slot 12 is stage 2, section 2: 9 + 3. Slots 0 to 2 belong to stage 1, section 1.
    best[0] = 300, best[1] = 14, best[2] = 5, best[12] = 400;
    hw::SetFloatArray(PrefKeys::bestResults, best);
    hw::SetIntArray(PrefKeys::car1, std::array<int, 8>{1, 2, 3, 4, 5, 0, 1, 2});
    hw::ClassState::ResetAll();  // a new start that has not loaded the store yet

    EXPECT_EQ(GameData::GetBestDistance(1, 1), 300) << "a read sees the stored table";
    // Stage 3, section 2 maps to slot 18 + 3 = 21, which is empty in the stored table, so both
    // older results must survive beside it.
    GameData::SetBestDistance(120, 3, 2);
    GameData::IncreaseCarUpdateLevel(1, 5);
    auto stored = hw::ReadFloatArray(PrefKeys::bestResults);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[0], 300);
    EXPECT_EQ((*stored)[12], 400);
    EXPECT_EQ((*stored)[21], 120);
    // Only the level at index 5 moves, from 0 to 1. The other seven are the stored ones, not zeros
    // from memory.
    EXPECT_EQ(*hw::ReadIntArray(PrefKeys::car1), (std::vector<int>{1, 2, 3, 4, 5, 1, 1, 2}));
}

// Out-of-range numbers are clamped for play: stage 9 becomes 4, section 0 becomes 1 and car -2
// becomes 0. The correction stays in memory and is logged, and the load does not rewrite the
// stored stage.
TEST_F(GameDataTest, AStoredStageSectionOrCarOutOfRangeIsPlayedAsTheNearestOne) {
    hw::PrefsStore::SetInt(PrefKeys::actualStageId, 9);
    hw::PrefsStore::SetInt(PrefKeys::actualSectionId, 0);
    hw::PrefsStore::SetInt(PrefKeys::actualCarIndex, -2);
    GameData::LoadGameData();
    EXPECT_EQ(GameData::actualLevelId, 4);
    EXPECT_EQ(GameData::actualSectionId, 1);
    EXPECT_EQ(GameData::actualCarIndex, 0);
    EXPECT_TRUE(Logged("the stored actualStageId 9 is outside 1..4; using 4"));
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::actualStageId), 9) << "the stored value is left as it is";
}

// The slot formula alone would give 36 for both 5-1 and 4-4, one past the end, and -9 for 0-1.
// Such a write must be dropped before it reaches the table or creates the key, and such a read
// gives 0.
TEST_F(GameDataTest, BestResultsOutsideTheTableTouchNothing) {
    GameData::SetBestDistance(1.0f, 5, 1);
    GameData::SetBestDistance(1.0f, 4, 4);
    GameData::SetBestDistance(1.0f, 0, 1);
    EXPECT_EQ(GameData::GetBestDistance(5, 1), 0.0f);
    EXPECT_FALSE(PrefsStore::HasKey(PrefKeys::bestResults));
    for (float slot : GameData::bestResults) EXPECT_EQ(slot, 0.0f);
}

TEST_F(GameDataTest, StoredBestResultsLoadBitForBit) {
    std::vector<float> slots(36);
    // Moving each product to the next representable float makes the last bit matter, so a format
    // that rounds even slightly fails. Slot 0 becomes the smallest positive subnormal, which also
    // catches a flush to zero.
    for (std::size_t i = 0; i < 36; ++i) slots[i] = std::nextafter(float(i) * 3.7f, 1000.0f);
    hw::SetFloatArray(PrefKeys::bestResults, slots);
    GameData::LoadGameData();
    for (std::size_t i = 0; i < 36; ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(GameData::bestResults[i]), std::bit_cast<std::uint32_t>(slots[i]));
}

TEST_F(GameDataTest, CarLevelsAreStoredUnderCarAndIndex) {
    GameData::IncreaseCarUpdateLevel(2, int(CarUpgrades::Turbo));
    // Comparing the exact text pins the stored encoding. A change made to both writer and reader
    // would still round-trip, yet could not read existing saves.
    EXPECT_EQ(PrefsStore::GetString(PrefKeys::car2), "AQEAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    // A change to one car writes that car's key alone.
    EXPECT_FALSE(PrefsStore::HasKey(PrefKeys::car0));

    GameData::SetUpgradeLevels(1, {1, 2, 3, 4, 5, 3, 6, 6});
    EXPECT_EQ(*hw::ReadIntArray(PrefKeys::car1), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 3, 6, 6}));

    // Resetting stores eight zeros under each car's key instead of deleting it, so the arrays must
    // be present and readable afterwards.
    GameData::ResetUpdateLevels();
    for (int car = 0; car < 4; ++car)
        EXPECT_EQ(*hw::ReadIntArray("car" + std::to_string(car)), std::vector<std::int32_t>(8, 0)) << car;

    // These are the top levels of all eight upgrades, so none is clamped on loading and their sum
    // is 8 + 3 + 3 + 10 + 8 + 3 + 6 + 6 = 47.
    GameData::SetUpgradeLevels(3, {8, 3, 3, 10, 8, 3, 6, 6});
    hw::ClassState::ResetAll();
    GameData::LoadGameData();
    EXPECT_EQ(GameData::GetTotalUpgrades(3), 47);
    EXPECT_EQ(GameData::GetCarUpgradeLevel(3, int(CarUpgrades::Gun)), 10);
}

// The stored form is unreadable or not the right size: the values in memory stay, so the
// tables are never indexed past their end.
TEST_F(GameDataTest, UnreadableStoredArraysKeepTheValuesInMemory) {
    // Every case stores one kind of damage and names the log line it must cause: cut-off data, the
    // wrong element type, the wrong length, or text that cannot be decoded.
    struct Case {
        const char* key;
        std::function<void()> store;
        const char* log;
    };
    const Case cases[] = {
        {"car0", [] { PrefsStore::SetString(PrefKeys::car0, "AQAAAAAA"); }, "Corrupt preference file for car0"},
        {"car0", [] { hw::SetFloatArray(PrefKeys::car0, std::vector<float>(8, 1.0f)); }, "car0 is not a Int32 array"},
        {"car0",
         [] {
             hw::SetIntArray(PrefKeys::car0, std::vector<std::int32_t>{1, 1, 1, 1, 1});
         },
         "car0 holds 5 upgrade levels, not 8; the levels in memory are kept"},
        {"car0", [] { hw::SetIntArray(PrefKeys::car0, {}); },
         "car0 holds 0 upgrade levels, not 8; the levels in memory are kept"},
        {"car0", [] { PrefsStore::SetString(PrefKeys::car0, "%%%%"); },
         "car0 does not hold Base64 text; read as missing"},
        {"bestResults", [] { PrefsStore::SetString(PrefKeys::bestResults, "AQAAAAAA"); },
         "Corrupt preference file for bestResults"},
        {"bestResults", [] { hw::SetIntArray(PrefKeys::bestResults, std::vector<std::int32_t>(36, 1)); },
         "bestResults is not a Float array"},
        {"bestResults", [] { hw::SetFloatArray(PrefKeys::bestResults, std::vector<float>(35, 1.0f)); },
         "bestResults holds 35 slots, not 36; the best results in memory are kept"},
    };
    for (const auto& c : cases) {
        hw::ClassState::ResetAll();
        // Only this case's key is removed, so the last damaged car0 text is still stored while the
        // bestResults cases run. It is unreadable as well and leaves the levels below untouched.
        PrefsStore::DeleteKey(c.key);
        // Several cases share a key, so the expected message has to come from this load and not
        // from an earlier round.
        hw::Log::ClearCaptured();
        // These values are set after the reset and before the load, and they differ from the
        // defaults. That separates keeping memory from falling back to zeros.
        GameData::updateLevels[0] = {2, 1, 0, 3, 0, 0, 1, 0};
        // The last slot is the one a stored table of 35 values would not cover.
        GameData::bestResults[35] = 9.0f;
        c.store();
        GameData::LoadGameData();
        EXPECT_TRUE(Logged(c.log)) << c.log;
        EXPECT_EQ(GameData::updateLevels[0], (std::array<int, 8>{2, 1, 0, 3, 0, 0, 1, 0})) << c.log;
        EXPECT_EQ(GameData::bestResults[35], 9.0f) << c.log;
    }
}

// Unlike an array of the wrong length, one with bad entries is still used, each level being
// limited on its own. The 9 becomes 8, -1 becomes 0, 11 becomes 10, 4 becomes 3 and 7 becomes 6.
TEST_F(GameDataTest, StoredLevelsOutsideTheirRangeAreClamped) {
    hw::SetIntArray(PrefKeys::car1, std::vector<std::int32_t>{9, -1, 3, 11, 8, 4, 6, 7});
    GameData::LoadGameData();
    EXPECT_EQ(GameData::updateLevels[1], (std::array<int, 8>{8, 0, 3, 10, 8, 3, 6, 6}));
    EXPECT_TRUE(Logged("car1: level 9 of upgrade 0 is outside 0..8"));
}

// Text is not converted to a number. The 2 in memory is neither the default 1 nor the stored 3, so
// it shows that the member was left alone.
TEST_F(GameDataTest, IntegerKeyOfAnotherTypeKeepsTheValueInMemory) {
    GameData::actualLevelId = 2;
    PrefsStore::SetString(PrefKeys::actualStageId, "3");
    GameData::LoadGameData();
    EXPECT_EQ(GameData::actualLevelId, 2);
}

// The level is the one the car has now and the price is for the step to the next. At the top level
// no step remains, so the 0 in those rows is a filler the loop does not compare.
TEST_F(GameDataTest, UpgradeLimitsAndPrices) {
    struct Case {
        int car;
        CarUpgrades kind;
        int level;
        bool canUpgrade;
        int price;
    };
    const Case cases[] = {
        {0, CarUpgrades::Wheel, 2, true, 305},
        {0, CarUpgrades::Wheel, 3, false, 0},
        {1, CarUpgrades::Wheel, 3, false, 0},
        {0, CarUpgrades::Turbo, 0, true, 112},
        {0, CarUpgrades::Turbo, 1, true, 75},
        {0, CarUpgrades::Turbo, 7, true, 233},
        {0, CarUpgrades::Turbo, 8, false, 0},
        {1, CarUpgrades::Gun, 0, true, 326},
        {1, CarUpgrades::Gun, 9, true, 450},
        {1, CarUpgrades::Gun, 10, false, 0},
        {2, CarUpgrades::Fuel, 7, true, 993},
        {2, CarUpgrades::Armor, 1, true, 699},
        {3, CarUpgrades::Weight, 2, true, 1248},
        {3, CarUpgrades::Engine, 5, true, 1584},
        {3, CarUpgrades::Transmission, 5, true, 1388},
        {3, CarUpgrades::Transmission, 6, false, 0},
    };
    for (const auto& c : cases) {
        // This is a copy of the car's current levels with one entry changed, because the setter
        // takes all eight at once. Levels set by earlier cases stay in place.
        auto levels = GameData::updateLevels[std::size_t(c.car)];
        levels[std::size_t(c.kind)] = c.level;
        GameData::SetUpgradeLevels(c.car, levels);
        EXPECT_EQ(GameData::CanUpgradeCar(c.car, int(c.kind)), c.canUpgrade) << c.car << " " << int(c.kind);
        if (c.canUpgrade) {
            EXPECT_EQ(GameData::GetUpgradePrice(c.car, int(c.kind)), c.price) << c.car << " " << int(c.kind);
        }
    }
}

// Wheel ends at level 3, so the fourth increase must change neither memory nor the stored array,
// where Wheel is entry 1. The price at the top is 0.
TEST_F(GameDataTest, IncreaseStopsAtTheTopLevel) {
    for (int i = 0; i < 3; ++i) GameData::IncreaseCarUpdateLevel(0, int(CarUpgrades::Wheel));
    EXPECT_FALSE(GameData::CanUpgradeCar(0, int(CarUpgrades::Wheel)));
    GameData::IncreaseCarUpdateLevel(0, int(CarUpgrades::Wheel));
    EXPECT_EQ(GameData::GetCarUpgradeLevel(0, int(CarUpgrades::Wheel)), 3);
    EXPECT_EQ((*hw::ReadIntArray(PrefKeys::car0))[1], 3);
    EXPECT_EQ(GameData::GetUpgradePrice(0, int(CarUpgrades::Wheel)), 0);
}

TEST_F(GameDataTest, TablesHaveOneColumnPerLevelAndOnePricePerStep) {
    // An upgrade may drive several values, one row for each: three for upgrade 0 and two for
    // upgrade 6.
    const std::size_t rows[8] = {3, 1, 1, 1, 1, 1, 2, 1};
    int total = 0;
    for (int kind = 0; kind < 8; ++kind) total += GameData::GetMaxUpdateLevel(kind);
    EXPECT_EQ(total, 47);
    EXPECT_EQ(GameData::maxUpdateLevels, (std::array<int, 8>{8, 3, 3, 10, 8, 3, 6, 6}));
    for (int car = 0; car < 4; ++car) {
        const auto& data = GameData::GetCarUpdate(car);
        for (std::size_t kind = 0; kind < 8; ++kind) {
            // Level 0 has a column of its own, while prices belong to the steps between levels. A
            // top level of 10 therefore needs 11 columns and 10 prices.
            const std::size_t levels = std::size_t(GameData::maxUpdateLevels[kind]) + 1;
            EXPECT_EQ(data.updateData[kind].rows(), rows[kind]) << car << " " << kind;
            EXPECT_EQ(data.updateData[kind].cols(), levels) << car << " " << kind;
            EXPECT_EQ(data.updatePrices[kind].size(), levels - 1) << car << " " << kind;
        }
    }
}

// The first index picks the row, the effect, and the second the level. The samples favour first
// and last columns, where a shifted table shows up.
TEST_F(GameDataTest, EffectTableValues) {
    const auto& car0 = GameData::GetCarUpdate(0);
    const auto& car1 = GameData::GetCarUpdate(1);
    const auto& car3 = GameData::GetCarUpdate(3);
    const auto turbo = std::size_t(CarUpgrades::Turbo);
    EXPECT_EQ(car0.updateData[turbo](0, 0), 0.0f);
    EXPECT_EQ(car0.updateData[turbo](0, 1), 2000.0f);
    EXPECT_EQ(car0.updateData[turbo](0, 8), 2350.0f);
    EXPECT_EQ(car1.updateData[turbo](1, 8), 44.0f);
    EXPECT_EQ(car0.updateData[turbo](2, 3), 2.2f);
    EXPECT_EQ(car3.updateData[turbo](2, 8), 3.4f);
    EXPECT_EQ(GameData::GetCarUpdate(2).updateData[std::size_t(CarUpgrades::Wheel)](0, 3), -50.0f);
    EXPECT_EQ(car0.updateData[std::size_t(CarUpgrades::Armor)](0, 0), 0.4f);
    EXPECT_EQ(car3.updateData[std::size_t(CarUpgrades::Gun)](0, 10), 24.0f);
    EXPECT_EQ(car1.updateData[std::size_t(CarUpgrades::Fuel)](0, 0), 9.0f);
    EXPECT_EQ(car0.updateData[std::size_t(CarUpgrades::Engine)](1, 6), 0.33f);
    EXPECT_EQ(car0.updateData[std::size_t(CarUpgrades::Transmission)](0, 1), 18.5f);
    EXPECT_EQ(car3.updateData[std::size_t(CarUpgrades::Transmission)](0, 6), 32.0f);

    // Truncated to int, the weight rows give the crate mass multipliers of each car.
    const int weights[4][4] = {{6, 5, 4, 3}, {3, 2, 2, 2}, {2, 1, 1, 1}, {1, 1, 1, 1}};
    for (int car = 0; car < 4; ++car)
        for (std::size_t level = 0; level < 4; ++level)
            EXPECT_EQ(int(GameData::GetCarUpdate(car).updateData[std::size_t(CarUpgrades::Weight)](0, level)),
                      weights[car][level])
                << car << " " << level;
    // The loop above sees only the truncated 6, so the exact entry is checked as well.
    EXPECT_EQ(car0.updateData[std::size_t(CarUpgrades::Weight)](0, 0), 6.67f);
}

TEST_F(GameDataTest, DistancesAndCrates) {
    EXPECT_EQ(GameData::GetSectionDistance(1, 2), 1161.0f);
    // Stages count from 0 here, unlike in the best results. A stage's distance is the sum of its
    // three sections, 2123 for the first stage.
    EXPECT_EQ(GameData::GetStageDistance(0), 448.0f + 691.0f + 984.0f);
    EXPECT_EQ(GameData::GetStageDistance(3), 585.0f + 942.0f + 1250.0f);
    EXPECT_EQ(GameData::GetCrateWeightCoef(0), 1.0f);
    EXPECT_EQ(GameData::GetCrateWeightCoef(5), 2.0f);
    EXPECT_EQ(GameData::GetCrateWeightCoef(11), 4.0f);
}

TEST_F(GameDataTest, DumpShowsEveryClassWideMemberAndResetRestoresIt) {
    GameData::SetActualLevelId(4);
    GameData::SetIfGameIsFinished(true);
    // Written straight to the member, with no setter and no store, so the dump has to show what
    // memory holds.
    GameData::updateLevels[3][7] = 5;
    auto dump = hw::ClassState::DumpAll();
    ASSERT_TRUE(dump.contains("GameData"));
    const auto& g = dump["GameData"];
    for (const char* name : {"showIntro", "isMusicEnabled", "isSoundsEnabled", "actualSectionId", "actualLevelId",
                             "sectionDistances", "actualCarIndex", "showTutorial", "bestResults", "updateLevels",
                             "maxUpdateLevels", "crateWeightCoef", "IsGameFinished", "ShowOutro"})
        EXPECT_TRUE(g.contains(name)) << name;
    EXPECT_EQ(g["actualLevelId"], 4);
    EXPECT_EQ(g["IsGameFinished"], true);
    EXPECT_EQ(g["updateLevels"][3][7], 5);
    EXPECT_EQ(g["bestResults"].size(), 36u);

    // The store still has stage 4 and the finished flag from the setters. Getting 1 and false
    // shows that a reset restores defaults and does not load.
    hw::ClassState::ResetAll();
    EXPECT_EQ(GameData::actualLevelId, 1);
    EXPECT_FALSE(GameData::IsGameFinished());
    EXPECT_EQ(GameData::updateLevels[3][7], 0);
}

}  // namespace
