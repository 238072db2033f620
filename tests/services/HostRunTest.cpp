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

// The result window's video offer played by a script: a lost run of 1-1, the video button once
// the count-up is over, then the garage button. Only a video watched to the end pays the run's
// total a second time; whatever the answer, the garage button leads back to the menu.
TEST(HostOption, TheResultScreensVideoPaysAgainOnlyWhenFinishedAndTheGarageButtonWorks) {
    hwtest::TempDir dir;
    const std::string window = "LevelRig/HUD/Canvas/ResultWindow/Panel/";
    std::ofstream(dir.path() / "offer.json") << R"([[1.0, "key", "Right", "down"], [23.0, "key", "Right", "up"],
        [28.0, "press", ")" << window << R"(AdOffer/AdButton"], [30.0, "press", ")" << window << R"(GarageButton"],
        [34.0, "quit"]])";
    std::ofstream(dir.path() / "garage.json") << R"([[1.0, "key", "Right", "down"], [23.0, "key", "Right", "up"],
        [30.0, "press", ")" << window << R"(GarageButton"], [34.0, "quit"]])";
    struct Result {
        int coins = 0;
        std::string scene;
    };
    auto play = [&](const char* answer, const char* script) {
        auto r = hwtest::RunHillwreck("--headless --scene lvl_1_1 --dump-state --host " + std::string(answer) +
                                      " --script " + (dir.path() / script).string() + " --data-dir " +
                                      (dir.path() / answer).string());
        EXPECT_EQ(r.status, 0) << answer << ": " << r.err;
        auto state = nlohmann::json::parse(r.out, nullptr, false);
        if (!state.is_object()) return Result{};
        return Result{state["CoinManager"]["coins"].get<int>(), state["Run"]["scene"].get<std::string>()};
    };
    // No video ready: the offer is not there at all.
    const Result none = play("none", "garage.json");
    EXPECT_EQ(none.scene, "menu");
    const int total = none.coins - 50;
    ASSERT_GT(total, 100) << "the run paid its result";
    for (auto [answer, coins] : {std::pair{"finish", 50 + 2 * total}, {"skip", 50 + total}, {"fail", 50 + total}}) {
        SCOPED_TRACE(answer);
        const Result r = play(answer, "offer.json");
        EXPECT_EQ(r.coins, coins);
        EXPECT_EQ(r.scene, "menu") << "the garage button was usable";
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
