#include <gtest/gtest.h>

#include <algorithm>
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

// One scripted game from the splash to the garage sends every event of the catalogue, each with
// its parameters in order: a purchase (the car's last missing transmission level), a finished 1-1
// with its result, the result window's video watched to the end, the map's garage button after
// the level-up animation, and the garage's advert video.
TEST(AnalyticsGame, OneScriptedGameSendsEveryEventWithItsParametersInOrder) {
    hwtest::TempDir dir;
    const std::string data = " --data-dir " + dir.path().string();
    // Car 0 one transmission level short of the top, 5000 coins, intro and tutorial seen.
    for (const char* set : {"isFirstStart int 0", "showIntro int 0", "showTutorial int 0", "coins int 5000",
                            "car0 string AQgAAAADAAAAAwAAAAoAAAAIAAAAAwAAAAYAAAAFAAAA"})
        ASSERT_EQ(hwtest::RunHillwreck(std::string("save set ") + set + data).status, 0) << set;
    auto r = hwtest::RunHillwreck("--headless --host finish --dump-state --script " HILLWRECK_SOURCE_DIR
                                  "/tests/scripts/every-event.json" + data);
    ASSERT_EQ(r.status, 0) << r.err;
    auto state = nlohmann::json::parse(r.out);
    EXPECT_EQ(state["Run"]["scene"], "menu");

    std::ifstream in(dir.path() / "analytics.jsonl");
    std::vector<std::string> names;
    std::vector<nlohmann::ordered_json> params;
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::ordered_json::parse(line);
        names.push_back(e["event"]);
        params.push_back(e["params"]);
    }
    ASSERT_EQ(names, (std::vector<std::string>{"buy_event", "resultEvent", "sectionFinishedEvent_lvl1_sec1",
                                               "coinsAfterAd", "garage_ad"}));
    auto keys = [](const nlohmann::ordered_json& p) {
        std::vector<std::string> k;
        for (auto& [key, value] : p.items()) {
            EXPECT_TRUE(value.is_number_integer()) << key;
            k.push_back(key);
        }
        return k;
    };
    using Keys = std::vector<std::string>;
    EXPECT_EQ(keys(params[0]), (Keys{"buy_event_coins", "buy_event_upgradenumber", "buy_event_upgradelevel",
                                     "buy_event_levelnumber", "buy_event_sectionnumber"}));
    EXPECT_EQ(keys(params[1]),
              (Keys{"sectionNumber", "levelNumber", "distanceDiff", "lastUpgratedUpgrade", "lastUpgratedUpgradeLevel"}));
    EXPECT_EQ(keys(params[2]), (Keys{"totalUpgrades"}));
    EXPECT_EQ(keys(params[3]), (Keys{"coinsAfterAd"}));
    EXPECT_EQ(keys(params[4]), (Keys{"coinsBeforeAd", "levelnumber", "sectionnumber"}));
    // The values: the transmission's sixth level bought on 1-1; every level of the car then;
    // the video doubles the run's total; the garage's video comes after 1-1 made 1-2 current.
    EXPECT_EQ(params[0]["buy_event_upgradenumber"], 8);
    EXPECT_EQ(params[0]["buy_event_upgradelevel"], 6);
    EXPECT_EQ(params[0]["buy_event_levelnumber"], 1);
    EXPECT_EQ(params[0]["buy_event_sectionnumber"], 1);
    EXPECT_LT(params[0]["buy_event_coins"].get<int>(), 5000);
    EXPECT_EQ(params[2]["totalUpgrades"], 8 + 3 + 3 + 10 + 8 + 3 + 6 + 6);
    const int total = params[3]["coinsAfterAd"].get<int>() / 2;
    EXPECT_GT(total, 150) << "a finished 1-1 with the full car pays more than the garage video's least";
    EXPECT_EQ(params[4]["coinsBeforeAd"].get<int>(), params[0]["buy_event_coins"].get<int>() + 2 * total);
    EXPECT_EQ(params[4]["levelnumber"], 1);
    EXPECT_EQ(params[4]["sectionnumber"], 2);
    // The garage's video paid the larger of 150 and the run's total.
    EXPECT_EQ(state["CoinManager"]["coins"].get<int>(), params[4]["coinsBeforeAd"].get<int>() + std::max(150, total));
}

}  // namespace
