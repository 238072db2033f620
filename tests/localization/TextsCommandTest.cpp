/*
 * Runs the texts command in-process and checks its exit code, its JSON on standard output and its
 * messages on standard error. The fixture gives each test a fresh directory and preference store,
 * and the command is pointed at a data directory below it. One test passes the language, one lets
 * the stored choice decide, and one feeds it bad arguments.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/TextsCommand.h"
#include "localization/TextManager.h"
#include "platform/util/Paths.h"
#include "state/PrefKeys.h"
#include "support/LocalizationTest.h"

using loctest::LocalizationTest;

namespace {
struct Run {
    int code;
    std::string out;
    std::string err;
};
// Both captures must be ended before the next run starts them again, as a stream can be captured
// only once at a time.
Run RunTexts(const std::vector<std::string>& args) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = RunTextsCommand(args);
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    return {code, out, err};
}
}  // namespace

TEST_F(LocalizationTest, TextsCommandPrintsTheGivenLanguageWithoutStoringIt) {
    const auto run = RunTexts({"--lang", "1", "--data-dir", (tempDir_ / "cmd").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    // The ordered kind of JSON keeps the printed order, so the first key can be checked; the plain
    // kind would sort the keys.
    const auto json = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(json.begin().key(), "playText");
    EXPECT_EQ(json["playText"], "SPIELEN");
    EXPECT_EQ(json["maxText"], "最高级");
    EXPECT_EQ(json["upgradeNameTexts"][7], "GETRIEBE");
    EXPECT_EQ(json["upgradeInfoTexts"].size(), 8u);
    EXPECT_EQ(json["tooSlowText"], "ZU LANGSAM!");
    EXPECT_EQ(json["coinSpriteSuffix"], " <sprite=0>");
    EXPECT_EQ(json["languageIdx"], 1);
    EXPECT_EQ(json.size(), 10u + 2u + 30u + 14u + 2u);
    // Passes when the store is closed or when it is open without the key.
    EXPECT_FALSE(hw::PrefsStore::IsOpen() && hw::PrefsStore::HasKey(PrefKeys::languageIdx));
}

TEST_F(LocalizationTest, TextsCommandFollowsTheStoredChoice) {
    // The environment asks for German while the store holds 6, so a Chinese text proves that the
    // stored choice wins.
    env_.Set(nullptr, nullptr, "de_DE.UTF-8");
    const auto dataDir = tempDir_ / "cmd";
    hw::Paths::SetDataDir(dataDir);
    StoreLanguageIdx(6);
    // Closed so that the command has to open the store itself from the directory it is given.
    hw::PrefsStore::Close();
    const auto run = RunTexts({"--data-dir", dataDir.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto json = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(json["languageIdx"], 6);
    EXPECT_EQ(json["playText"], "开始游戏");
}

TEST_F(LocalizationTest, TextsCommandRejectsABadCommandLine) {
    // 7 and -1 lie just outside the range 0 to 6, and "2x" begins with a valid index, so reading
    // only the leading digits would let it through.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--lang", "7"}, "'7'"},     {{"--lang", "-1"}, "'-1'"},   {{"--lang", "2x"}, "'2x'"},
        {{"--lang", ""}, "''"},       {{"--lang"}, "--lang needs a language index"},
        {{"--data-dir"}, "--data-dir needs a directory"}, {{"--verbose"}, "unknown option '--verbose'"}};
    for (const auto& [args, message] : cases) {
        const auto run = RunTexts(args);
        EXPECT_EQ(run.code, 2) << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}
