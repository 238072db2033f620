#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "level/LevelController.h"
#include "platform/host/Analytics.h"
#include "services/NuvoAds.h"
#include "state/CoinManager.h"
#include "support/BinaryRun.h"
#include "support/HostTest.h"
#include "support/SectionTest.h"
#include "support/TempDir.h"

namespace {

TEST(HostOption, TakesTheFourAnswersAndNothingElse) {
    for (auto [word, answer] : std::vector<std::pair<const char*, hw::HostAnswer>>{{"finish", hw::HostAnswer::Finish},
                                                                                    {"skip", hw::HostAnswer::Skip},
                                                                                    {"fail", hw::HostAnswer::Fail},
                                                                                    {"none", hw::HostAnswer::None}}) {
        auto r = hw::ParseRunOptions({"--host", word, "--headless", "--frames", "1"});
        ASSERT_EQ(r.error, "") << word;
        EXPECT_EQ(r.options.host, answer);
    }
    for (const char* bad : {"interactive", "finished", ""}) {
        auto r = hw::ParseRunOptions({std::string("--host=") + bad});
        EXPECT_NE(r.error.find("--host needs finish, skip, fail or none"), std::string::npos) << r.error;
    }
}

// A scripted run takes the host's answer from the command line and reports what it was asked.
TEST(HostOption, AScriptedRunAnswersAsTold) {
    hwtest::TempDir dir;
    std::ofstream(dir.path() / "lose.json")
        << R"([[0.5, "key", "Right", "down"], [1.0, "key", "Right", "up"], [8.0, "quit"]])";
    for (const char* answer : {"finish", "skip", "fail", "none"}) {
        auto r = hwtest::RunHillwreck("--headless --scene lvl_1_1 --dump-state --host " + std::string(answer) +
                                      " --script " + (dir.path() / "lose.json").string() + " --data-dir " +
                                      (dir.path() / answer).string());
        ASSERT_EQ(r.status, 0) << r.err;
        auto state = nlohmann::json::parse(r.out);
        EXPECT_EQ(state["Host"]["answer"], answer);
        EXPECT_TRUE(state["LevelController"]["isGameover"]);
    }
}

// One game's analytics in the data folder's analytics.jsonl, each event with its parameters in
// the order they were added.
class AnalyticsFile : public hwtest::SectionTest {};

TEST_F(AnalyticsFile, HoldsTheRunsAndTheVideosEventsWithTheirParametersInOrder) {
    hw::Analytics::SetSink(nullptr);
    hwtest::UseDesktopHost(hw::HostAnswer::Finish);
    LoadSection(1, 1);
    car().GasDown();
    Seconds(1);
    hw::Vec3 f = run().finishPosition->transform().position();
    Teleport({f.x + 1.5f, f.y + 1.0f});
    Frames(3);
    ASSERT_TRUE(LevelController::isGameover);
    ui().totalCoins = 90;
    auto* levelAds = level().CreateObject("LevelAds")->AddComponent<NuvoAds>();
    levelAds->ShowRewardedAd();
    Frames(2);
    hw::GameObject* menu = level().CreateObject("MenuAds");
    menu->SetActive(false);
    menu->AddComponent<NuvoAds>()->inMenu = true;
    menu->SetActive(true);
    menu->GetComponent<NuvoAds>()->ShowRewardedAd();
    Frames(2);

    std::ifstream in(dir / "analytics.jsonl");
    std::vector<std::pair<std::string, std::vector<std::string>>> events;
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::ordered_json::parse(line);
        std::vector<std::string> keys;
        for (auto& [k, v] : e["params"].items()) keys.push_back(k);
        events.emplace_back(e["event"], keys);
        EXPECT_TRUE(e["time"].is_number_integer());
    }
    using Keys = std::vector<std::string>;
    EXPECT_EQ(events,
              (std::vector<std::pair<std::string, Keys>>{
                  {"resultEvent",
                   {"sectionNumber", "levelNumber", "distanceDiff", "lastUpgratedUpgrade", "lastUpgratedUpgradeLevel"}},
                  {"sectionFinishedEvent_lvl1_sec1", {"totalUpgrades"}},
                  {"coinsAfterAd", {"coinsAfterAd"}},
                  {"garage_ad", {"coinsBeforeAd", "levelnumber", "sectionnumber"}}}));
}

}  // namespace
