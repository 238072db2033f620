#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Script.h"
#include "platform/prefs/PackedArray.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/FolderLock.h"
#include "state/PrefKeys.h"
#include "support/BinaryRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class GameRun : public ::testing::Test {
protected:
    void TearDown() override { hw::PrefsStore::Close(); }
    std::string Dir() const { return data_.path().string(); }
    fs::path Write(const std::string& name, const std::string& text) {
        fs::path file = files_.path() / name;
        std::ofstream(file) << text;
        return file;
    }
    hwtest::BinaryRun Run(const std::string& args) { return hwtest::RunHillwreck(args + " --data-dir " + Dir()); }
    // The game and its resources copied into `folder`, which everyone may read; the copy finds
    // the resources beside it. Returns the copy's program.
    static fs::path InstallInto(const fs::path& folder) {
        chmod(folder.c_str(), 0755);
        fs::copy_file(HILLWRECK_BINARY, folder / "hillwreck");
        fs::copy(HILLWRECK_SOURCE_DIR "/resources", folder / "resources", fs::copy_options::recursive);
        return folder / "hillwreck";
    }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    hwtest::TempDir data_, files_;
};

TEST_F(GameRun, ARunStartedInASectionDrivesTheStoredCarAndKeepsTheStoredResults) {
    hw::PrefsStore::Open(data_.path() / "prefs.sqlite");
    std::array<float, 36> best{};
    for (size_t i = 0; i < best.size(); ++i) best[i] = float(i + 1) * 1000;  // no run beats these
    hw::SetFloatArray(PrefKeys::bestResults, best);
    hw::SetIntArray(PrefKeys::car1, std::array<int, 8>{0, 1, 0, 0, 2, 1, 0, 0});
    hw::PrefsStore::SetInt(PrefKeys::actualCarIndex, 1);
    hw::PrefsStore::SetInt(PrefKeys::actualStageId, 2);
    hw::PrefsStore::SetInt(PrefKeys::isFirstStart, 0);
    hw::PrefsStore::Close();

    auto script = Write("drive.json", R"([[0.5, "key", "Right", "down"], [40, "quit"]])");
    auto r = Run("--headless --scene lvl_2_1 --script " + script.string() + " --dump-state");
    ASSERT_EQ(r.status, 0) << r.err;
    auto state = nlohmann::json::parse(r.out);
    EXPECT_EQ(state["Run"]["scene"], "lvl_2_1");
    EXPECT_TRUE(state["LevelController"]["isGameover"]);
    EXPECT_EQ(state["GameData"]["actualCarIndex"], 1);
    EXPECT_EQ(state["GameData"]["updateLevels"][1], (nlohmann::json{0, 1, 0, 0, 2, 1, 0, 0}));
    // Car 1's weight at level 1 (2.86) is what the run played with; the factory car would give 6.
    EXPECT_EQ(state["LevelController"]["obstacleWeightsCoef"], 2);

    hw::PrefsStore::Open(data_.path() / "prefs.sqlite");
    auto stored = hw::ReadFloatArray(PrefKeys::bestResults);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, std::vector<float>(best.begin(), best.end()));
}

TEST_F(GameRun, ASecondGameOnTheSameDataFolderIsTurnedAway) {
    hw::FolderLock::Outcome outcome;
    std::string detail;
    // This process holds the folder for as long as lock lives, so both the game and the save
    // command started below find it taken.
    auto lock = hw::FolderLock::Acquire(data_.path(), outcome, detail);
    ASSERT_EQ(outcome, hw::FolderLock::Outcome::Held) << detail;
    auto r = Run("--headless --scene menu --frames 2");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is in use by another running Hillwreck"), std::string::npos) << r.err;
    auto set = Run("save set coins int 5");
    EXPECT_EQ(set.status, 1);
    EXPECT_NE(set.err.find("in use"), std::string::npos) << set.err;
    // Releasing the lock is enough to let the next run in, so the refused attempts must leave
    // nothing behind that blocks the folder.
    lock.reset();
    EXPECT_EQ(Run("--headless --scene menu --frames 2").status, 0);
}

// A data folder the game can read but not write, or a store file in it that is write-protected
// while the folder is not (as another user when the tests run as root, to whom both are so): the
// stored progress is played, the game says that nothing of the run will be kept, and the file
// stays as it was.
TEST_F(GameRun, AFolderThatCannotBeWrittenIsPlayedFromAndSaysNothingWillBeKept) {
    const fs::path file = data_.path() / "prefs.sqlite";
    std::string game = HILLWRECK_BINARY;
    hwtest::TempDir install;
    const bool root = geteuid() == 0;
    // Nobody may not reach the checkout (a clone in a private folder), so the game plays from a
    // copy that everyone can read.
    if (root) game = "setpriv --reuid=65534 --regid=65534 --clear-groups " + InstallInto(install.path()).string();
    struct Case {
        const char* name;
        mode_t folder, store;
    };
    const Case cases[] = {
        {"the folder", mode_t(root ? 0755 : 0555), 0644},
        {"the store file", mode_t(root ? 0777 : 0755), 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chmod(data_.path().c_str(), 0700);
        fs::remove_all(data_.path());
        fs::create_directories(data_.path());
        hw::PrefsStore::Open(file);
        hw::PrefsStore::SetInt(PrefKeys::coins, 400);
        hw::PrefsStore::SetInt(PrefKeys::isFirstStart, 0);
        hw::PrefsStore::Close();
        chmod(file.c_str(), c.store);
        chmod(data_.path().c_str(), c.folder);
        auto before = fs::last_write_time(file);
        auto r = hwtest::RunCommand(game + " --headless --scene menu --frames 3 --dump-state --data-dir " + Dir());
        chmod(data_.path().c_str(), 0700);
        chmod(file.c_str(), 0644);
        ASSERT_EQ(r.status, 0) << r.err;
        auto state = nlohmann::json::parse(r.out);
        EXPECT_EQ(state["CoinManager"]["coins"], 400) << "the stored coins, not a fresh player's";
        EXPECT_NE(r.err.find("nothing of this run will be kept"), std::string::npos) << r.err;
        EXPECT_EQ(fs::last_write_time(file), before);
    }
}

// The splash goes on to the menu; a menu that cannot be loaded ends the game with an error that
// names it, not a black window.
TEST_F(GameRun, AMenuThatCannotBeLoadedEndsTheGameWithAnError) {
    hwtest::TempDir install;
    const fs::path game = InstallInto(install.path());
    std::ofstream(install.path() / "resources/scenes/menu.json") << "{\"objects\": [";
    auto r = hwtest::RunCommand(game.string() + " --headless --seconds 20 --data-dir " + Dir());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("hillwreck: cannot go on: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("menu.json"), std::string::npos) << r.err;
}

TEST_F(GameRun, BadScenesAndScriptsAreClearErrors) {
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    // Each script is built to break one rule: step times that run back from 2 to 1, a key name
    // misspelt on purpose, an unknown step kind, brackets left open, no step that ends the run, a
    // button that is not there.
    auto tooEarly = Write("order.json", R"([[2, "key", "Return", "tap"], [1, "quit"]])");
    auto badKey = Write("key.json", R"([[0, "key", "Retrun", "tap"], [1, "quit"]])");
    auto badKind = Write("kind.json", R"([[0, "jump"]])");
    auto notJson = Write("broken.json", R"([[0, "quit")");
    auto noEnd = Write("noend.json", R"([[0, "key", "Return", "tap"]])");
    auto noButton = Write("press.json", R"([[0.1, "press", "Nowhere/Button"], [1, "quit"]])");
    // A scene that cannot be loaded gives status 1 and a faulty script 2, even when the fault
    // shows only during play, as with the button pressed at 0.1 seconds.
    const Case cases[] = {
        {"--headless --frames 1 --scene ../scenes/menu", 1, "'../scenes/menu' is not a scene name"},
        {"--headless --frames 1 --scene no_such_scene", 1, "unknown scene 'no_such_scene'"},
        {"--headless --script " + tooEarly.string(), 2, "step 2 [1,\"quit\"]: it comes before the step ahead of it"},
        {"--headless --script " + badKey.string(), 2,
         "step 1 [0,\"key\",\"Retrun\",\"tap\"]: unknown key name 'Retrun'"},
        {"--headless --script " + badKind.string(), 2, "step 1 [0,\"jump\"]: unknown step kind 'jump'"},
        {"--headless --script " + notJson.string(), 2, "broken.json: not valid JSON"},
        {"--headless --script " + noEnd.string(), 2, "a headless script must end the run"},
        {"--headless --scene menu --script " + noButton.string(), 2,
         "script step 1 (press \"Nowhere/Button\" at 0.100000 s): no active object has that path"},
        {"--headless --script /no/such/file.json", 2, "/no/such/file.json: the script cannot be read"},
    };
    for (const Case& c : cases) {
        auto r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        // Counting to exactly one also fails a case where two layers both report the same error.
        EXPECT_EQ(Count(r.err, c.message), 1) << c.args << ": said once\n" << r.err;
    }
}

TEST_F(GameRun, TheMainPathScriptPlaysThreeRunsAndEndsOnTheMenu) {
    auto r = Run("--headless --script " HILLWRECK_SOURCE_DIR "/tests/scripts/main-path.json --dump-state");
    ASSERT_EQ(r.status, 0) << r.err;
    auto state = nlohmann::json::parse(r.out);
    EXPECT_EQ(state["Run"]["scene"], "menu");
    EXPECT_FALSE(state["GameData"]["showIntro"]) << "the intro was skipped, and is seen";
    // The tutorial's purchase on the first visit.
    EXPECT_EQ(state["GameData"]["updateLevels"][0][4], 1);
    EXPECT_FALSE(state["GameData"]["showTutorial"]);
    // The play button goes through the menu-to-game loading scene.
    if (!fs::exists(HILLWRECK_SOURCE_DIR "/resources/scenes/menuToGameLoadingScene.json"))
        GTEST_SKIP() << "the play button's loading scene is not in this build";
    EXPECT_EQ(Count(r.err, "scene 'lvl_1_1' loaded"), 3) << r.err;
    EXPECT_GT(state["GameData"]["bestResults"][0].get<float>(), 100) << "the runs were driven and stored";
    EXPECT_GT(state["CoinManager"]["coins"].get<int>(), 50 + 3 * 150) << "each run paid its result";
    EXPECT_FALSE(fs::exists(data_.path() / "prefs.sqlite-wal")) << "the store was closed";
    const auto saved = hw::PrefsStore::ReadFile(data_.path() / "prefs.sqlite");
    ASSERT_GT(saved.entries.size(), 5u);
    for (const auto& e : saved.entries) EXPECT_NE(PrefKeys::Find(e.key), nullptr) << e.key << " is not in HW_PREF_KEYS";
}

// A fresh install as a player meets it: the intro types its whole story and fades; until then
// its page covers the garage, so taps on the cards do nothing. Then the tutorial: only the fuel
// card reacts, the map stays shut, the purchase frees the play button.
TEST_F(GameRun, AFreshInstallShowsTheWholeIntroAndThenTheTutorial) {
    // Canvas points: the fuel card, the turbo card, the map button, the buy button.
    auto script = Write("fresh.json", R"([
        [10.5, "pointer", 1076, 920, "tap"],
        [27.5, "pointer", 142, 920, "tap"],
        [28.0, "pointer", 260, 578, "tap"],
        [29.0, "pointer", 1076, 920, "tap"],
        [30.5, "pointer", 960, 595, "tap"],
        [32.0, "quit"]])");
    auto r = Run("--headless --script " + script.string() + " --dump-state");
    ASSERT_EQ(r.status, 0) << r.err;
    auto state = nlohmann::json::parse(r.out);
    EXPECT_EQ(state["Run"]["scene"], "menu");
    EXPECT_FALSE(state["GameData"]["showIntro"]);
    EXPECT_TRUE(state["GameData"]["showTutorial"]) << "play was not pressed";
    EXPECT_EQ(state["GameData"]["updateLevels"][0][4], 1) << "one fuel level, bought once the intro had gone";
    EXPECT_EQ(state["GameData"]["updateLevels"][0][0], 0) << "the turbo card did not react";
    EXPECT_EQ(state["CoinManager"]["coins"], 0);

    // The same taps on the fuel card and the buy button while the story types reach nothing, and
    // a game closed during the intro shows it again.
    auto early = Write("early.json", R"([
        [10.5, "pointer", 1076, 920, "tap"],
        [12.0, "pointer", 960, 595, "tap"],
        [13.0, "quit"]])");
    hwtest::TempDir other;
    auto closed = hwtest::RunHillwreck("--headless --script " + early.string() + " --dump-state --data-dir " +
                                       other.path().string());
    ASSERT_EQ(closed.status, 0) << closed.err;
    state = nlohmann::json::parse(closed.out);
    EXPECT_TRUE(state["GameData"]["showIntro"]);
    EXPECT_EQ(state["GameData"]["updateLevels"][0][4], 0);
    EXPECT_EQ(state["CoinManager"]["coins"], 50);
}

// The canvas is 1080 units high whatever the window. At 720 pixels the scale is 720 / 1080 = 2/3,
// which takes (960, 540) to (640, 360).
TEST(ScriptCanvas, CanvasCoordinatesScaleWithTheWindowHeight) {
    EXPECT_EQ(hw::ScriptPlayer::CanvasToScreen({960, 540}, 1080), (hw::Vec2{960, 540}));
    EXPECT_EQ(hw::ScriptPlayer::CanvasToScreen({960, 540}, 720), (hw::Vec2{640, 360}));
}

}  // namespace
