/*
 * Runs the game's binary with its simulate subcommand and checks the one JSON result it prints,
 * its errors and its exit status. Simulate starts the process and parses its output, Inputs writes
 * the timed pedal files some runs are given, and ExpectPaidByTheResultFormulas works out the
 * payout again from the run's own figures. Tests assert the status before reading the result,
 * since a refused run prints none. The last test also reads the store the child process left,
 * through PrefsStore in this process.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/prefs/PackedArray.h"
#include "platform/prefs/PrefsStore.h"
#include "state/GameData.h"
#include "state/PrefKeys.h"
#include "support/BinaryRun.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace {

struct Simulated {
    int status = -1;
    std::string out, err;
    nlohmann::json result;  // the printed line, when it is JSON
};

class SimulateCommand : public hwtest::EngineTest {
protected:
    Simulated Simulate(const std::string& args) {
        hwtest::BinaryRun run = hwtest::RunHillwreck("simulate " + args);
        // With exceptions turned off, output that is not JSON gives a discarded value instead of a
        // throw. It is not an object, so a test's is_object check fails and prints the raw text.
        Simulated r{run.status, run.out, run.err, nlohmann::json::parse(run.out, nullptr, false)};
        return r;
    }
    std::string Inputs(const std::string& name, const std::string& text) {
        std::filesystem::path f = hwtest::TestDir() / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the binary is started on it.
        std::ofstream(f) << text;
        return f.string();
    }
};

// The result screen's payout, worked from the run's own figures: 32-bit float products left to
// right, truncated; the speed in km/h is 2.2 times world units per second.
void ExpectPaidByTheResultFormulas(const nlohmann::json& r, int car, int balanceBefore) {
    // One coefficient for each car, 0 to 3. The index is not checked, so callers must stay in that
    // range.
    const float coef = std::array<float, 4>{1.0f, 1.75f, 2.5f, 3.25f}[size_t(car)];
    // For example, 448 units with car 0 give 448 * 0.3 * 2 = 268.8, paid as 268 coins.
    const int distanceCoins = int(r["distance"].get<float>() * 0.3f * 2.0f * coef);
    // The run's zombieCoins is the amount before doubling and the car's coefficient; the row of
    // the same name is the payout. With car 1, 5 becomes 10 * 1.75 = 17.5, paid as 17.
    const int zombieCoins = int(coef * float(r["zombieCoins"].get<int>() * 2));
    const float kmh = r["averageSpeed"].get<float>() * 2.2f;
    const int speedCoins = int(kmh * 1.0f * 2.0f * coef);
    const nlohmann::json& rows = r["resultRows"];
    EXPECT_EQ(rows["distanceCoins"], distanceCoins);
    EXPECT_EQ(rows["zombieCoins"], zombieCoins);
    EXPECT_FLOAT_EQ(rows["averageSpeedKmh"].get<float>(), kmh);
    EXPECT_EQ(rows["averageSpeedCoins"], speedCoins);
    // Each row is cut to whole coins before the sum, so fractions from different rows never add up
    // to a coin.
    EXPECT_EQ(r["coinsEarned"], distanceCoins + zombieCoins + speedCoins);
    EXPECT_EQ(r["balance"], balanceBefore + distanceCoins + zombieCoins + speedCoins) << "paid and kept";
}

TEST_F(SimulateCommand, TheFactoryCarOnTheAutopilotIsLostPartWayThroughTheFirstSection) {
    Simulated r = Simulate("lvl_1_1 --autopilot");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(r.result.is_object()) << r.out;
    EXPECT_EQ(r.result["outcome"], "lost");
    EXPECT_GE(r.result["distance"].get<double>(), 150);
    // The bounds are wide, but the upper one stays short of the section's 448, so the car cannot
    // have finished.
    EXPECT_LE(r.result["distance"].get<double>(), 440);
    EXPECT_EQ(r.result["sectionLength"].get<double>(), 448);
    EXPECT_LT(r.result["fuelLeft"].get<double>(), 0.5) << "it ran dry";
    // A run without a data directory is expected to start with 50 coins.
    ExpectPaidByTheResultFormulas(r.result, 0, 50);
}

// Stage s is meant for car s - 1; fully upgraded it gets through every section of its stage.
// Through zombies, crates and barrels: the content is a fair test, and across the twelve sections
// every kind of zombie is hit somewhere, crates break and barrels go off.
TEST_F(SimulateCommand, EveryUpgradeOfEachStagesCarFinishesEverySectionOfItsStage) {
    std::map<std::string, int> zombiesByKind;
    int cratesBroken = 0, barrelsExploded = 0;
    for (int stage = 1; stage <= 4; ++stage)
        for (int section = 1; section <= 3; ++section) {
            std::string scene = "lvl_" + std::to_string(stage) + "_" + std::to_string(section);
            SCOPED_TRACE(scene);
            // Cars count from 0 and stages from 1, so lvl_3_2 is driven with car 2.
            Simulated r = Simulate(scene + " --car " + std::to_string(stage - 1) + " --levels 8,3,3,10,8,3,6,6 --autopilot");
            ASSERT_EQ(r.status, 0) << r.err;
            ASSERT_TRUE(r.result.is_object()) << r.out;
            EXPECT_EQ(r.result["outcome"], "finished");
            float length = GameData::sectionDistances[size_t(stage - 1)][size_t(section - 1)];
            // Compared exactly: a finished run reports the section's length itself, not a point a
            // little past the line.
            EXPECT_EQ(r.result["distance"].get<float>(), length);
            EXPECT_EQ(r.result["sectionLength"].get<float>(), length);
            EXPECT_NEAR(r.result["averageSpeed"].get<double>(), length / r.result["time"].get<double>(), 1e-3);
            ExpectPaidByTheResultFormulas(r.result, stage - 1, 50);
            for (auto& [kind, hits] : r.result["zombiesByKind"].items()) zombiesByKind[kind] += hits.get<int>();
            cratesBroken += r.result["cratesBroken"].get<int>();
            barrelsExploded += r.result["barrelsExploded"].get<int>();
        }
    // Totals over the twelve runs, since a single section need not have each kind. A kind that was
    // never reported reads as 0 from the map and fails here by name.
    for (const char* kind : {"SmallZombie", "ZombieWithSkins", "RunningZombie", "BigZombie", "BigZombieWithSkins",
                             "BossZombie", "HangingZombie"})
        EXPECT_GT(zombiesByKind[kind], 0) << kind;
    EXPECT_GT(cratesBroken, 100);
    EXPECT_GT(barrelsExploded, 10);
}

TEST_F(SimulateCommand, TheSameArgumentsGiveTheSameRun) {
    std::string args = "lvl_2_2 --car 1 --levels 3,1,0,2,4,1,3,2 --autopilot --seed 7";
    Simulated a = Simulate(args), b = Simulate(args);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    ASSERT_TRUE(a.result.is_object());
    // Checked first because erase does nothing when the key is absent. This is real elapsed time
    // and differs between runs; the other fields must match exactly.
    EXPECT_TRUE(a.result.contains("wallSeconds"));
    a.result.erase("wallSeconds");
    b.result.erase("wallSeconds");
    EXPECT_EQ(a.result, b.result);
}

TEST_F(SimulateCommand, AShortPressOfTheGasOnFlatGroundIsLostAboutTwoSecondsAfterTheRelease) {
    // Each input is a time in seconds and an event name, in that order; the gas is held for half a
    // second.
    Simulated r = Simulate("lvl_1_1 --inputs " + Inputs("short.json", R"([[0,"GasDown"],[0.5,"GasUp"]])"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(r.result.is_object()) << r.out;
    EXPECT_EQ(r.result["outcome"], "lost");
    // With the release at 0.5, these bounds put the loss 1.7 to 2.4 seconds after it.
    EXPECT_GT(r.result["time"].get<double>(), 2.2);
    EXPECT_LT(r.result["time"].get<double>(), 2.9);
    EXPECT_LT(r.result["distance"].get<double>(), 2);
}

TEST_F(SimulateCommand, BadArgumentsExitTwoNamingTheValue) {
    // The named text must appear in the error: the offending value in quotes, or the name of the
    // file that could not be used. In the last row the input file is valid, so the complaint is
    // about combining it with the autopilot.
    struct Case {
        std::string args, named;
    } cases[] = {
        {"lvl_1_1 --inputs " + Inputs("brake.json", R"([[0,"GasDown"],[1,"Brake"]])"), "'Brake'"},
        {"lvl_1_1 --inputs " + Inputs("object.json", R"({"GasDown": 0})"), "object.json"},
        {"lvl_1_1 --inputs " + Inputs("negative.json", R"([[-1,"GasDown"]])"), "negative.json"},
        {"lvl_1_1 --inputs " + Inputs("pair.json", R"([["GasDown", 0]])"), "pair.json"},
        {"lvl_1_1 --inputs " + (hwtest::TestDir() / "missing.json").string(), "missing.json"},
        {"lvl_1_1 --levels 1,2,3", "'1,2,3'"},
        {"lvl_1_1 --levels 9,0,0,0,0,0,0,0", "'9'"},
        {"lvl_1_1 --levels 0,0,0,0,0,0,0,x", "'x'"},
        {"lvl_1_1 --car 4", "'4'"},
        {"lvl_1_1 --bogus", "'--bogus'"},
        {"menu", "'menu'"},
        {"lvl_5_1", "'lvl_5_1'"},
        {"lvl_1_1 --autopilot --inputs " + Inputs("fine.json", "[]"), "--autopilot"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args);
        Simulated r = Simulate(k.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(k.named), std::string::npos) << r.err;
        // A refused run leaves standard output empty, so a reader never takes an error for a
        // result.
        EXPECT_EQ(r.out, "");
    }
}

// A run with a data directory leaves the store as the game's own run would.
TEST_F(SimulateCommand, TheDataDirectoryKeepsTheRunsResults) {
    Simulated lost = Simulate("lvl_1_1 --autopilot --data-dir " + dir.string());
    ASSERT_EQ(lost.status, 0) << lost.err;
    ASSERT_EQ(lost.result["outcome"], "lost");
    // The child process wrote the file, so a store open in this process is closed and the reads
    // below open it afresh.
    hw::PrefsStore::Close();
    // The default of -1 is no real id, so a key that was not saved fails the check. Losing leaves
    // the progress at stage 1, section 1.
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::actualStageId, -1), 1);
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::actualSectionId, -1), 1);
    auto best = hw::ReadFloatArray(PrefKeys::bestResults);
    ASSERT_TRUE(best.has_value());
    ASSERT_EQ(best->size(), 36u);
    // The first two entries belong to lvl_1_1: its best distance, then its average speed. This is
    // the directory's first run, so its figures are the best so far.
    EXPECT_FLOAT_EQ((*best)[0], lost.result["distance"].get<float>());
    EXPECT_FLOAT_EQ((*best)[1], lost.result["averageSpeed"].get<float>());
    EXPECT_TRUE(std::filesystem::exists(dir / "log.txt"));

    // Finishing the section moves the progress on to the next one.
    hw::PrefsStore::Close();
    Simulated finished = Simulate("lvl_1_1 --levels 8,3,3,10,8,3,6,6 --autopilot --data-dir " + dir.string());
    ASSERT_EQ(finished.status, 0) << finished.err;
    ASSERT_EQ(finished.result["outcome"], "finished");
    hw::PrefsStore::Close();
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::actualStageId, -1), 1);
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::actualSectionId, -1), 2);
    best = hw::ReadFloatArray(PrefKeys::bestResults);
    ASSERT_TRUE(best.has_value());
    // The finished run went further than the lost one, so its distance replaces the earlier best.
    EXPECT_FLOAT_EQ((*best)[0], 448);
    auto levels = hw::ReadIntArray(PrefKeys::car0);
    ASSERT_TRUE(levels.has_value());
    // No car was named, so the levels given on the command line were saved for car 0.
    EXPECT_EQ(*levels, (std::vector<std::int32_t>{8, 3, 3, 10, 8, 3, 6, 6}));
}

}  // namespace
