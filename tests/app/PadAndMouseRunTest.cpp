#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/BinaryRun.h"
#include "support/TempDir.h"

namespace {

// 1-1 played from a fresh save by one device alone, to the garage: the controller's buttons
// through SDL's virtual joystick (gas on A, the tilts on the pad, B skips the count-up and then
// takes the garage button), or the mouse on the HUD's pedals and the result window. CI plays the
// pad's run in a window too (scripts/window-smoke.sh).
struct DeviceRun {
    const char* script;
    const char* device;
    friend void PrintTo(const DeviceRun& r, std::ostream* os) { *os << r.device; }
};

class PadAndMouseRun : public ::testing::TestWithParam<DeviceRun> {};

TEST_P(PadAndMouseRun, PlaysTheSectionAndReachesTheGarage) {
    hwtest::TempDir data;
    auto r = hwtest::RunHillwreck(
        std::string("--headless --scene lvl_1_1 --script " HILLWRECK_SOURCE_DIR "/tests/scripts/") + GetParam().script +
        " --dump-state --data-dir " + data.path().string());
    ASSERT_EQ(r.status, 0) << r.err;
    auto state = nlohmann::json::parse(r.out);
    EXPECT_EQ(state["Run"]["scene"], "menu") << "the result window's garage button was reached";
    EXPECT_GT(state["GameData"]["bestResults"][0].get<float>(), 150) << "the gas was held";
    EXPECT_GT(state["CoinManager"]["coins"].get<int>(), 200) << "the run was counted and paid";
    EXPECT_EQ(state["LevelController"]["zombiesHit"], 6);
}

INSTANTIATE_TEST_SUITE_P(OneDevice, PadAndMouseRun,
                         ::testing::Values(DeviceRun{"pad-1-1.json", "pad"}, DeviceRun{"mouse-1-1.json", "mouse"}),
                         [](const auto& info) { return std::string(info.param.device); });

}  // namespace
