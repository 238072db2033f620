/*
 * Checks that class-wide values declared with the HW_STATE macros can be dumped as JSON and put
 * back to their initial values. Tally is a small sample of such values; the second test does the
 * same for the game's own classes, by dumping everything before and after a played run.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "level/LevelController.h"
#include "platform/core/ClassState.h"
#include "state/CoinManager.h"
#include "state/GameData.h"
#include "support/SectionTest.h"

// A class-wide state of the kinds the game has, declared the one way.
struct Tally {
    static int count;
    static std::string label;
    static std::array<float, 3> table;
    static const std::array<int, 2> fixed;
    static constexpr float rate = 0.5f;

private:
    friend struct TallyPeek;
    static bool hidden;
};
HW_STATE(Tally, count, 3);
HW_STATE(Tally, label, "start");
// Given no value, the array starts as zeros, as the expected dump shows.
HW_STATE(Tally, table);
HW_STATE_CONST(Tally, fixed, 7, 8);
HW_STATE_CONSTEXPR(Tally, rate)
HW_STATE_AS(Tally, hidden, "Hidden", true);
struct TallyPeek {
    static bool& hidden() { return Tally::hidden; }
};

namespace {

TEST(ClassState, OneLineGivesTheInitialValueTheDumpEntryAndTheReset) {
    EXPECT_EQ(Tally::count, 3);
    EXPECT_EQ(Tally::label, "start");
    auto dump = hw::ClassState::Dump("Tally");
    // ordered_json compares the order of keys too, so the entries must appear in the order of the
    // HW_STATE lines.
    EXPECT_EQ(dump, (nlohmann::ordered_json{{"count", 3},
                                            {"label", "start"},
                                            {"table", {0.0, 0.0, 0.0}},
                                            {"fixed", {7, 8}},
                                            {"rate", 0.5},
                                            {"Hidden", true}}));
    Tally::count = 40;
    Tally::label = "changed";
    Tally::table[1] = 2;
    TallyPeek::hidden() = false;
    EXPECT_EQ(hw::ClassState::Dump("Tally")["count"], 40);
    hw::ClassState::ResetAll();
    EXPECT_EQ(hw::ClassState::Dump("Tally"), dump);
    EXPECT_TRUE(hw::ClassState::Dump("NoSuchClass").is_null());
}

class ClassStateOfAPlayedRun : public hwtest::SectionTest {};

// Whatever a run changes, a reset brings every class-wide value back to a fresh start's.
TEST_F(ClassStateOfAPlayedRun, AResetUndoesEverythingARunChanged) {
    auto fresh = hw::ClassState::DumpAll();
    LoadSection(2, 1, 1, kEverything);
    car().GasDown();
    Seconds(3);
    run().GameLost();
    CoinManager::AddCoins(120);
    Frames(3);
    // Without a real change here, the last check would pass even with a reset that did nothing.
    ASSERT_NE(hw::ClassState::DumpAll(), fresh);
    // Scenes are unloaded first, so that whatever their objects change on the way out is reset as
    // well.
    engine().scenes().UnloadAll();
    hw::ClassState::ResetAll();
    EXPECT_EQ(hw::ClassState::DumpAll(), fresh);
}

}  // namespace
