/*
 * Compares the game's upgrade tables, prices, section lengths and crate coefficients with a second
 * copy of the numbers written out here. The expected values are indexed by car, then by upgrade
 * kind, then by row and level, and the tests walk the game's data in the same order. A change of
 * balance therefore has to be made in both places. The price test also writes upgrade levels into
 * GameData, because the price asked depends on the level a car has.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "state/CarUpgrades.h"
#include "state/GameData.h"
#include "support/GameTest.h"

namespace {

using Rows = std::vector<std::vector<float>>;
using Prices = std::vector<int>;

// One car's balance: the effect table (rows x levels) and the price list of every upgrade
// kind, in CarUpgrades order. Written out value by value from the balance sheet.
struct CarBalance {
    // Turbo has three rows and Engine two, the other kinds one. A row starts with level 0, so it
    // has one value more than the kind has levels to buy: eleven for Gun, whose top level is 10.
    std::array<Rows, 8> effects;
    // The index is the level the car has now, not the one being bought: entry 0 is the price of
    // level 1, and there is no entry for the top level.
    std::array<Prices, 8> prices;
};

// Shared by the four cars, so an edit here changes what is expected of them all. The same goes for
// the burn rates below.
const std::vector<float> kGunBullets{0, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24};
const std::vector<float> kEngineBurnRates{0.45f, 0.43f, 0.41f, 0.39f, 0.37f, 0.35f, 0.33f};
// Cars 1, 2 and 3 share this row and the turbo reserve below; car 0 has its own values.
const std::vector<float> kLateArmor{0.25f, 0.2f, 0.15f, 0.1f};
const std::vector<float> kLateTurboReserve{0, 2.0f, 2.2f, 2.4f, 2.6f, 2.8f, 3.0f, 3.2f, 3.4f};
// Used by cars 0, 2 and 3; car 1 starts at 9 and is written out in the table.
const std::vector<float> kFuelFrom7{7, 8, 9, 10, 11, 12, 13, 14, 15};
// Cars 2 and 3 share these.
const std::vector<float> kTurboSpeedFrom32{0, 32, 34, 36, 38, 40, 42, 44, 46};
const std::vector<float> kWheelFromMinus500{-500, -350, -200, -50};
const std::vector<float> kEngineFrom700{700, 725, 750, 775, 800, 825, 850};

// The named rows must stay defined above this table: it copies them while it is being initialized,
// and globals in one source file are initialized in the order of their definitions. In the effects
// the innermost braces are one row and the pair around them is the list of rows for a kind. Prices
// have no rows, so one pair is a whole kind.
const std::array<CarBalance, 4> kCars{{
    {{{
         {{0, 2000, 2050, 2100, 2150, 2200, 2250, 2300, 2350},
          {0, 26, 28, 30, 32, 34, 36, 38, 40},
          {0, 1.8f, 2.0f, 2.2f, 2.4f, 2.6f, 2.8f, 3.0f, 3.2f}},
         {{-150, -100, -50, 0}},
         {{0.4f, 0.3f, 0.2f, 0.1f}},
         {kGunBullets},
         {kFuelFrom7},
         {{6.67f, 5, 4, 3.33f}},
         {{350, 375, 400, 425, 450, 475, 500}, kEngineBurnRates},
         {{17, 18.5f, 20, 21.5f, 23, 24.5f, 26}},
     }},
     {{
         {112, 75, 93, 121, 149, 177, 205, 233},
         {137, 221, 305},
         {142, 233, 324},
         {163, 95, 110, 125, 140, 155, 170, 195, 210, 225},
         {50, 103, 141, 179, 217, 255, 293, 331},
         {140, 226, 312},
         {81, 144, 207, 270, 333, 396},
         {92, 143, 194, 245, 296, 347},
     }}},
    {{{
         {{0, 2200, 2250, 2300, 2350, 2400, 2450, 2500, 2550},
          {0, 30, 32, 34, 36, 38, 40, 42, 44},
          kLateTurboReserve},
         {{-300, -200, -100, 0}},
         {kLateArmor},
         {kGunBullets},
         {{9, 10, 11, 12, 13, 14, 15, 16, 17}},
         {{3.33f, 2.86f, 2.5f, 2.22f}},
         {{500, 525, 550, 575, 600, 625, 650}, kEngineBurnRates},
         {{24, 25, 26, 27, 28, 29, 30}},
     }},
     {{
         {224, 130, 186, 242, 298, 354, 410, 466},
         {274, 442, 610},
         {284, 466, 648},
         {326, 190, 220, 250, 280, 310, 340, 390, 420, 450},
         {100, 206, 282, 358, 434, 510, 586, 662},
         {280, 452, 624},
         {162, 288, 414, 540, 666, 792},
         {184, 286, 388, 490, 592, 694},
     }}},
    {{{
         {{0, 2400, 2450, 2500, 2550, 2600, 2650, 2700, 2750},
          kTurboSpeedFrom32,
          kLateTurboReserve},
         {kWheelFromMinus500},
         {kLateArmor},
         {kGunBullets},
         {kFuelFrom7},
         {{2.0f, 1.82f, 1.67f, 1.54f}},
         {kEngineFrom700, kEngineBurnRates},
         {{27, 28, 29, 30, 31, 32, 33}},
     }},
     {{
         {336, 195, 279, 363, 447, 531, 615, 699},
         {411, 663, 915},
         {426, 699, 972},
         {489, 285, 330, 375, 420, 465, 510, 585, 630, 675},
         {150, 309, 423, 537, 651, 765, 879, 993},
         {420, 678, 936},
         {243, 432, 621, 810, 999, 1188},
         {276, 429, 582, 735, 888, 1041},
     }}},
    {{{
         {{0, 2600, 2650, 2700, 2750, 2800, 2850, 2900, 2950},
          kTurboSpeedFrom32,
          kLateTurboReserve},
         {kWheelFromMinus500},
         {kLateArmor},
         {kGunBullets},
         {kFuelFrom7},
         {{1.42f, 1.33f, 1.25f, 1.18f}},
         {kEngineFrom700, kEngineBurnRates},
         {{26, 27, 28, 29, 30, 31, 32}},
     }},
     {{
         {448, 260, 372, 484, 596, 708, 820, 932},
         {548, 884, 1220},
         {568, 932, 1296},
         {652, 380, 440, 500, 560, 620, 680, 780, 840, 900},
         {200, 412, 564, 716, 868, 1020, 1172, 1324},
         {560, 904, 1248},
         {324, 576, 828, 1080, 1332, 1584},
         {368, 572, 776, 980, 1184, 1388},
     }}},
}};

// Only for failure messages, but the order has to match the kind numbers, or a failure would be
// reported under the wrong name.
const char* const kKindNames[8] = {"Turbo", "Wheel", "Armor", "Gun", "Fuel", "Weight", "Engine", "Transmission"};

class BalanceTables : public hwtest::GameTest {};

TEST_F(BalanceTables, TopLevelsOfEveryKind) {
    // These also fix the sizes checked below: a kind with top level 8 needs 9 effect columns and 8
    // prices.
    const int expected[8] = {8, 3, 3, 10, 8, 3, 6, 6};
    for (int kind = 0; kind < 8; ++kind) EXPECT_EQ(GameData::GetMaxUpdateLevel(kind), expected[kind]) << kKindNames[kind];
}

// Every value of every row, exactly: the tables hold the nearest floats to the decimals.
TEST_F(BalanceTables, EveryUpgradeEffectOfEveryCar) {
    for (int car = 0; car < 4; ++car) {
        const CarUpdateData& data = GameData::GetCarUpdate(car);
        // Comparing addresses shows that the accessor hands out the table entry itself and not a
        // copy.
        EXPECT_EQ(&data, &GameData::carUpdateData[std::size_t(car)]);
        for (std::size_t kind = 0; kind < 8; ++kind) {
            SCOPED_TRACE("car " + std::to_string(car) + " " + kKindNames[kind]);
            const Rows& rows = kCars[std::size_t(car)].effects[kind];
            const UpdateTable& table = data.updateData[kind];
            // The sizes are asserted before any value is read, so a table of another shape stops
            // the test instead of being indexed out of range.
            ASSERT_EQ(table.rows(), rows.size());
            ASSERT_EQ(table.cols(), std::size_t(GameData::GetMaxUpdateLevel(int(kind)) + 1));
            for (std::size_t row = 0; row < rows.size(); ++row) {
                // Checks the expected row as well, since a value left out above would make the
                // level loop read past its end.
                ASSERT_EQ(rows[row].size(), table.cols()) << "row " << row;
                for (std::size_t level = 0; level < table.cols(); ++level)
                    EXPECT_EQ(table(row, level), rows[row][level]) << "row " << row << " level " << level;
            }
        }
    }
}

// Walks every car and kind from level 0 to the top: the price asked at each level is the
// price of the next one, and at the top nothing more can be bought.
TEST_F(BalanceTables, EveryUpgradePriceOfEveryCar) {
    for (int car = 0; car < 4; ++car) {
        for (int kind = 0; kind < 8; ++kind) {
            SCOPED_TRACE("car " + std::to_string(car) + " " + kKindNames[kind]);
            const Prices& prices = kCars[std::size_t(car)].prices[std::size_t(kind)];
            EXPECT_EQ(GameData::GetCarUpdate(car).updatePrices[std::size_t(kind)].size(), prices.size());
            ASSERT_EQ(prices.size(), std::size_t(GameData::GetMaxUpdateLevel(kind)));
            // Starts from zero for each kind, so only the kind under test is ever above level 0.
            std::array<int, 8> levels{};
            for (std::size_t level = 0; level < prices.size(); ++level) {
                levels[std::size_t(kind)] = int(level);
                // The level is set directly and nothing is bought. For car 0's Wheel the loop sets
                // 0, 1 and 2 and expects 137, 221 and 305.
                GameData::SetUpgradeLevels(car, levels);
                ASSERT_TRUE(GameData::CanUpgradeCar(car, kind)) << "level " << level;
                EXPECT_EQ(GameData::GetUpgradePrice(car, kind), prices[level]) << "level " << level;
            }
            // One past the last price index is the top level: Wheel has three prices, so 3 is set
            // here.
            levels[std::size_t(kind)] = int(prices.size());
            GameData::SetUpgradeLevels(car, levels);
            EXPECT_FALSE(GameData::CanUpgradeCar(car, kind));
        }
    }
}

TEST_F(BalanceTables, SectionLengthsAndStageSums) {
    // The lengths are whole numbers small enough for a float to hold exactly, so the sums can be
    // compared without a tolerance: the first stage is 448 + 691 + 984 = 2123.
    const float sections[4][3] = {{448, 691, 984}, {456, 793, 1161}, {515, 940, 1262}, {585, 942, 1250}};
    for (int stage = 0; stage < 4; ++stage) {
        for (int section = 0; section < 3; ++section)
            EXPECT_EQ(GameData::GetSectionDistance(stage, section), sections[stage][section])
                << "stage " << stage + 1 << " section " << section + 1;
        EXPECT_EQ(GameData::GetStageDistance(stage), sections[stage][0] + sections[stage][1] + sections[stage][2])
            << "stage " << stage + 1;
    }
}

TEST_F(BalanceTables, CrateWeightCoefficients) {
    // The coefficient rises by one after every three crates, 1 + crate / 3 in whole numbers: crate
    // 7 gives 1 + 2 = 3.
    const float expected[12] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    for (int crate = 0; crate < 12; ++crate)
        EXPECT_EQ(GameData::GetCrateWeightCoef(crate), expected[crate]) << "crate " << crate;
}

}  // namespace
