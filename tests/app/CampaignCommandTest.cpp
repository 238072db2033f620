/*
 * Runs the program's campaign command and checks its JSON report, its chart and its exit codes.
 * The tests work out what the report should hold from other sources: the coin balance by adding up
 * the run log, prices from GameData in the test itself, and the first run from a separate simulate
 * call. Campaign fetches the report, and NextPrices turns a car and its levels into the prices
 * that the garage would ask next.
 */
#include <gtest/gtest.h>

#include <librsvg/rsvg.h>

#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "state/CarUpgrades.h"
#include "state/GameData.h"
#include "support/BinaryRun.h"
#include "support/EngineTest.h"

namespace {

using nlohmann::json;

class CampaignCommand : public hwtest::EngineTest {
protected:
    static json Campaign(const std::string& args) {
        hwtest::BinaryRun run = hwtest::RunHillwreck("campaign --json " + args);
        EXPECT_EQ(run.status, 0) << run.err;
        // Text that is not JSON gives a discarded value instead of an exception, so an is_object
        // check can catch it.
        return json::parse(run.out, nullptr, false);
    }
    // The garage's price of the next level of each kind for a car at these levels; 0 when full.
    static std::array<int, 8> NextPrices(int car, const json& levels) {
        std::array<int, 8> at{};
        for (size_t k = 0; k < 8; ++k) at[k] = levels[k].get<int>();
        // The prices come from the game's own rules, which need the levels stored first; this
        // overwrites the car's levels in the test's game data.
        GameData::SetUpgradeLevels(car, at);
        std::array<int, 8> prices{};
        for (int k = 0; k < 8; ++k) prices[size_t(k)] = GameData::CanUpgradeCar(car, k) ? GameData::GetUpgradePrice(car, k) : 0;
        return prices;
    }
};

// The first run of a fresh install: the tutorial's fuel level, then 1-1 with the factory car. It
// pays what `simulate` pays for the same car and levels, and every run after it keeps the books:
// what the car held, less what the garage took, plus what the run paid.
TEST_F(CampaignCommand, AShortCampaignKeepsTheBooksOfEveryRunAndRepeats) {
    json c = Campaign("--max-runs 5");
    ASSERT_TRUE(c.is_object());
    EXPECT_EQ(c, Campaign("--max-runs 5")) << "the same seed plays the same campaign";
    ASSERT_EQ(c["runs"], 5);
    const json& log = c["runLog"];
    ASSERT_EQ(log.size(), 5u);

    const json& first = log[0];
    EXPECT_EQ(first["section"], "1-1");
    EXPECT_EQ(first["car"], 0);
    EXPECT_EQ(first["levels"], json::parse("[0,0,0,0,1,0,0,0]")) << "the tutorial buys the first fuel level";
    EXPECT_EQ(first["outcome"], "lost") << "the factory car does not finish 1-1";
    hwtest::BinaryRun sim = hwtest::RunHillwreck("simulate lvl_1_1 --car 0 --levels 0,0,0,0,1,0,0,0 --autopilot");
    ASSERT_EQ(sim.status, 0) << sim.err;
    json alone = json::parse(sim.out);
    // Both runs use the same car, levels and section, so coins and distance have to agree exactly.
    EXPECT_EQ(first["coinsEarned"], alone["coinsEarned"]);
    EXPECT_EQ(first["distance"], alone["distance"]);
    EXPECT_GT(first["coinsEarned"].get<int>(), 0);
    // All levels are at zero before the tutorial's purchase, so the spending equals the price of
    // the first fuel level alone.
    EXPECT_EQ(first["coinsSpent"], NextPrices(0, json::parse("[0,0,0,0,0,0,0,0]"))[size_t(CarUpgrades::Fuel)]);

    int held = c["startCoins"];
    EXPECT_EQ(held, 50);
    int earned = 0, spent = 0;
    for (const json& r : log) {
        SCOPED_TRACE(r.dump());
        // Holding 50, spending 30 and earning 120 must leave 140, which is then the balance the
        // next run starts from.
        held += r["coinsEarned"].get<int>() - r["coinsSpent"].get<int>();
        EXPECT_EQ(r["coinsHeld"], held);
        earned += r["coinsEarned"].get<int>();
        spent += r["coinsSpent"].get<int>();
    }
    EXPECT_EQ(c["coinsEarned"], earned);
    EXPECT_EQ(c["coinsSpent"], spent);
    EXPECT_EQ(c["coinsHeld"], held);
    EXPECT_GT(spent, first["coinsSpent"].get<int>()) << "the garage spent between the runs";
}

// What each policy leaves undone in the garage before a run: nothing it could pay for.
TEST_F(CampaignCommand, EachPolicyBuysWhileItCanAndAFavouriteIsSavedFor) {
    struct Case {
        const char* policy;
        int favourite;  // -1: none
    } cases[] = {{"cheapest", -1}, {"engine-first", int(CarUpgrades::Engine)}, {"fuel-first", int(CarUpgrades::Fuel)}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.policy);
        json c = Campaign(std::string("--max-runs 12 --policy ") + k.policy);
        ASSERT_TRUE(c.is_object());
        EXPECT_EQ(c["policy"], k.policy);
        int heldBefore = c["startCoins"];
        for (size_t i = 0; i < c["runLog"].size(); ++i) {
            const json& r = c["runLog"][i];
            SCOPED_TRACE(r.dump());
            // What stayed in hand after shopping and before driving: 200 held and 150 spent leave
            // 50, so an upgrade priced at 50 or less should have been bought.
            const int left = heldBefore - r["coinsSpent"].get<int>();
            // Moved on before the first run is skipped, so the second run starts from the right
            // balance.
            heldBefore = r["coinsHeld"];
            if (i == 0) continue;  // the tutorial's garage
            ASSERT_GE(left, 0);
            std::array<int, 8> next = NextPrices(r["car"], r["levels"]);
            // A favourite at its top level has price 0 and falls through to the check that covers
            // every kind.
            if (k.favourite >= 0 && next[size_t(k.favourite)] > 0) {
                EXPECT_GT(next[size_t(k.favourite)], left) << "the favourite could have been bought";
                // Everything else waits for it: only the favourite rose since the last run.
                const json& before = c["runLog"][i - 1];
                // Levels belong to a car, so they are compared only when both runs used the same
                // one.
                for (int kind = 0; kind < 8 && before["car"] == r["car"]; ++kind) {
                    if (kind != k.favourite) {
                        EXPECT_EQ(r["levels"][size_t(kind)], before["levels"][size_t(kind)]) << "kind " << kind;
                    }
                }
                continue;
            }
            for (int kind = 0; kind < 8; ++kind) {
                if (next[size_t(kind)] > 0) {
                    EXPECT_GT(next[size_t(kind)], left) << "kind " << kind << " was affordable";
                }
            }
        }
    }
}

TEST_F(CampaignCommand, TheChartIsAPictureWithOnePointPerRun) {
    const std::filesystem::path chart = hwtest::TestDir() / "campaign.svg";
    json c = Campaign("--max-runs 7 --plot " + chart.string());
    std::ifstream in(chart);
    const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    GError* error = nullptr;
    // librsvg has to accept the file as SVG, which the text searches below could not show.
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    ASSERT_NE(handle, nullptr) << (error ? error->message : "not SVG");
    gdouble w = 0, h = 0;
    // Returns false when the picture gives no size that can be turned into pixels.
    EXPECT_TRUE(rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h));
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    g_object_unref(handle);
    size_t points = 0;
    // The search goes on one character past the last match, so no circle is counted twice.
    for (size_t at = svg.find("<circle class=\"run\""); at != std::string::npos; at = svg.find("<circle class=\"run\"", at + 1))
        ++points;
    // Compared with the reported count, since 7 is only the upper limit.
    EXPECT_EQ(points, c["runs"].get<size_t>());
    EXPECT_NE(svg.find(">1-1</text>"), std::string::npos) << "the first section is marked";
}

TEST_F(CampaignCommand, BadArgumentsExitTwoNamingTheValue) {
    struct Case {
        const char* args;
        const char* named;
    } cases[] = {{"--policy cheap", "'cheap'"}, {"--max-runs 0", "--max-runs"}, {"lvl_1_1", "lvl_1_1"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args);
        hwtest::BinaryRun run = hwtest::RunHillwreck(std::string("campaign ") + k.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(k.named), std::string::npos) << run.err;
    }
}

}  // namespace
