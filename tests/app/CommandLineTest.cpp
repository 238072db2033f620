/*
 * Checks the command line at two levels: the parsers called in this process, whose result carries
 * options and an error text, and the built program, whose exit status and output are read back.
 * The parser tests walk tables of refused words and search the error for a part of the message.
 * Program tests that name a scene get a temporary data folder, so that one test's files can't
 * colour another's. Within the fresh-menu test the folder is shared on purpose, since a second
 * command reads what the first run left.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "support/BinaryRun.h"
#include "support/EngineTest.h"
#include "app/CommandLine.h"

#include <nlohmann/json.hpp>

namespace {

hwtest::BinaryRun RunBinary(const std::string& args) { return hwtest::RunHillwreck(args); }

// Words that a parser refuses, and a part of what it says.
struct Bad {
    // One element for each word, so an empty word can be told from a missing one.
    std::vector<std::string> args;
    const char* message;
};

TEST(CommandLine, ParsesTheRunOptions) {
    auto r = hw::ParseRunOptions({"--headless", "--scene", "lvl_1_1", "--frames", "30", "--dump-state", "--data-dir", "/x"});
    // Stops here on a refusal, because the values below are dereferenced without a check.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(*r.options.scene, "lvl_1_1");
    EXPECT_EQ(*r.options.frames, 30);
    EXPECT_TRUE(r.options.dumpState);
    EXPECT_EQ(*r.options.dataDir, "/x");
    // The last --screenshot row has a valid frame count, so it gets past that rule and meets the
    // one about the window.
    const Bad bad[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames", "ten"}, "not 'ten'"},
        {{"--frames", "-3"}, "not '-3'"},
        {{"--seconds", "nan"}, "not 'nan'"},
        {{"--frames", "3", "--seconds", "1"}, "not both"},
        {{"--scene"}, "--scene needs a scene name"},
        {{"--headless"}, "--headless needs --frames, --seconds or --script"},
        {{"--screenshot", "a.png", "--frames", "0"}, "--screenshot needs --frames of 1 or more"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames of 1 or more"},
        {{"--headless", "--frames", "3", "--screenshot", "a.png"}, "--screenshot needs a window"},
        {{"--data-dir", ""}, "--data-dir needs a directory, not an empty word"},
        {{"--data-dir="}, "--data-dir needs a directory, not an empty word"},
        {{"--dump-state=yes"}, "--dump-state takes no value"},
    };
    for (auto& b : bad) {
        auto e = hw::ParseRunOptions(b.args);
        // A line that was wrongly accepted fails here too: its error is empty, and no message can
        // be found in an empty text.
        EXPECT_NE(e.error.find(b.message), std::string::npos) << e.error;
    }
}

// `hillwreck replay FILE`: one file, the run's options but those that choose what is played,
// and headless without a limit, since a replay ends by itself.
TEST(CommandLine, ParsesTheReplayOptions) {
    auto r = hw::ParseReplayOptions({"runs/a.hwr", "--headless", "--dump-state"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(*r.options.replay, "runs/a.hwr");
    EXPECT_TRUE(r.options.headless);
    const Bad bad[] = {
        {{"--headless"}, "which replay file?"},
        {{"a.hwr", "b.hwr"}, "one replay file only, not also 'b.hwr'"},
        {{"a.hwr", "--scene", "lvl_1_1"}, "unknown option '--scene'"},
        {{"a.hwr", "--script", "s.json"}, "unknown option '--script'"},
        {{"a.hwr", "--headless", "--screenshot", "a.png"}, "--screenshot needs a window"},
    };
    for (auto& b : bad) EXPECT_NE(hw::ParseReplayOptions(b.args).error.find(b.message), std::string::npos) << b.message;
    EXPECT_NE(hw::ParseRunOptions({"a.hwr"}).error, "") << "a replay file is not a run's option";
}

TEST(CommandLine, HeadlessRunOfASceneExitsZero) {
    hwtest::TempDir dir;
    auto r = RunBinary("--headless --scene menu --frames 30 --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 0);
    // The log's place shows that --data-dir was followed.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "log.txt"));
}

TEST(CommandLine, AFreshMenuRunShowsTheStartingStateAndStoresOnlyTheFirstStartMark) {
    hwtest::TempDir dir;
    auto r = RunBinary("--headless --scene menu --frames 2 --dump-state --data-dir " + dir.path().string());
    // Without a good exit there may be no dump to parse, and the parser throws on bad text.
    ASSERT_EQ(r.status, 0);
    auto state = nlohmann::json::parse(r.out);
    EXPECT_EQ(state["GameData"]["actualLevelId"], 1);
    EXPECT_EQ(state["GameData"]["actualSectionId"], 1);
    EXPECT_EQ(state["GameData"]["actualCarIndex"], 0);
    for (auto& car : state["GameData"]["updateLevels"])
        for (auto& level : car) EXPECT_EQ(level, 0);
    EXPECT_EQ(state["CoinManager"]["coins"], 50);
    // A separate process reads the store after the run has ended. The dump shows 50 coins while
    // the store has no such key, so that amount is a default and not a saved value.
    auto saved = nlohmann::json::parse(RunBinary("save show --data-dir " + dir.path().string()).out);
    EXPECT_TRUE(saved.contains("isFirstStart"));
    EXPECT_FALSE(saved.contains("coins"));
}

TEST(CommandLine, UnknownOptionsAndScenesFail) {
    hwtest::TempDir dir;
    // Status 2 stands for words the parser refuses, 1 for a well-formed line whose scene can't be
    // run.
    EXPECT_EQ(RunBinary("--frobnicate").status, 2);
    EXPECT_EQ(RunBinary("--headless --frames 1 --scene no_such_scene --data-dir " + dir.path().string()).status, 1);
    // Every command answers --help on stdout and exits 0.
    for (const char* command : {"", "save ", "texts ", "simulate ", "save show "}) {
        auto help = RunBinary(std::string(command) + "--help");
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_NE(help.out.find("usage: hillwreck"), std::string::npos) << command;
        EXPECT_EQ(help.err, "") << command;
    }
    auto version = RunBinary("--version");
    EXPECT_NE(version.out.find("hillwreck " HILLWRECK_VERSION), std::string::npos);
}

}  // namespace
