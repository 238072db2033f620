#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "menu/ShopController.h"
#include "platform/util/DateTime.h"
#include "support/BinaryRun.h"
#include "support/TempDir.h"

namespace {

const std::string kShop = "Canvas/ShopWindow/";
const std::string kClaim = kShop + "DailyBonus/ClaimButton";

// A returning player's save in a fresh folder, written by the game's own save command.
std::string ReturningPlayer(const hwtest::TempDir& dir, const std::string& name) {
    const std::string data = (dir.path() / name).string();
    for (const char* set : {"isFirstStart int 0", "showTutorial int 0", "showIntro int 0", "coins int 1000",
                            "menuAdReward int 300"}) {
        auto r = hwtest::RunHillwreck(std::string("save set ") + set + " --data-dir " + data);
        EXPECT_EQ(r.status, 0) << r.err;
    }
    return data;
}

nlohmann::json Save(const std::string& data) {
    auto r = hwtest::RunHillwreck("save show --data-dir " + data);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out, nullptr, false);
}

// A scripted menu session over two days of the clock: the first claim, a day on, the second
// claim (250), another day, the third (500); then the garage's advert button pays the last
// run's 300 (tests/scripts/shop-days.json, which CI also plays in a window). The claim button
// cannot be pressed while the day is counting down.
TEST(ShopSession, AScriptedSessionClaimsEveryDayTheClockMovesAndTheAdvertButtonPays) {
    hwtest::TempDir dir;
    const std::string data = ReturningPlayer(dir, "days");
    const auto started = std::chrono::system_clock::now();
    auto r = hwtest::RunHillwreck("--headless --scene menu --host finish --dump-state --script " HILLWRECK_SOURCE_DIR
                                  "/tests/scripts/shop-days.json --data-dir " + data);
    ASSERT_EQ(r.status, 0) << r.err;
    auto state = nlohmann::json::parse(r.out);
    EXPECT_EQ(state["CoinManager"]["coins"], 1000 + 200 + 250 + 500 + 300);
    EXPECT_EQ(state["WallClock"]["offsetSeconds"], 2 * 86400);
    nlohmann::json save = Save(data);
    EXPECT_EQ(save["bonusDays"]["value"], 3);
    EXPECT_EQ(save["firstDailyBonusClaimed"]["value"], 1);
    // The last claim's moment, two days on from the real clock.
    auto date = hw::ParseDateExact(save["playDate"]["value"].get<std::string>(), ShopController::kDateFormat);
    ASSERT_TRUE(date);
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(started.time_since_epoch()).count();
    const std::int64_t claimed = date->CalendarSeconds();
    const std::int64_t expected = hw::LocalDateTime::FromEpochSeconds(now + 2 * 86400).CalendarSeconds();
    EXPECT_LT(std::abs(claimed - expected), 120);

    // A second claim within the day: the countdown holds the button.
    std::ofstream(dir.path() / "twice.json") << R"([[2.0, "press", "Canvas/Garage/ShopButton"],
        [3.0, "press", ")" << kClaim << R"("], [5.0, "clock", "+23h"], [8.0, "press", ")" << kClaim << R"("],
        [10.0, "quit"]])";
    const std::string twice = ReturningPlayer(dir, "twice");
    r = hwtest::RunHillwreck("--headless --scene menu --host finish --script " + (dir.path() / "twice.json").string() +
                             " --data-dir " + twice);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("script step 4 (press \"" + kClaim + "\" at 8.000000 s): the button cannot be pressed now"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Save(twice)["coins"]["value"], 1000 + 200);
}

TEST(ShopSession, AClockStepNeedsASignedAmountOfHoursOrSeconds) {
    hwtest::TempDir dir;
    std::ofstream(dir.path() / "bad.json") << R"([[1.0, "clock", "24h"]])";
    auto r = hwtest::RunHillwreck("--headless --scene menu --script " + (dir.path() / "bad.json").string() +
                                  " --data-dir " + (dir.path() / "data").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("step 1 [1.0,\"clock\",\"24h\"]: a clock step is [seconds, \"clock\", \"+Nh\""),
              std::string::npos)
        << r.err;
}

}  // namespace
