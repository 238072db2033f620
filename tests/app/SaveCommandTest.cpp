/*
 * Calls RunSaveCommand in-process with argument lists and string streams, then checks its exit
 * status, its two outputs and the store it leaves on disk. The fixture points the command at the
 * test's own directory, where some tests also go through PrefsStore or raw SQLite. Command and
 * test share one process, so PrefsStore is closed where the next step must start from the file
 * rather than from a store still open. The status is 0 when the work was done, 1 when the store or
 * a missing key stopped it, and 2 when the command line was wrong.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include <sqlite3.h>

#include "app/SaveCommand.h"
#include "platform/prefs/PackedArray.h"
#include "platform/prefs/PrefsStore.h"
#include "support/GameTest.h"

namespace {

using hw::PrefsStore;

class SaveCommandTest : public hwtest::GameTest {
protected:
    // Clears both streams first, so that after a call they hold that command's text alone. The
    // data directory goes last, after the test's own arguments.
    int Run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        args.push_back("--data-dir");
        args.push_back(dir.string());
        return RunSaveCommand(args, out, err);
    }
    std::ostringstream out, err;
};

TEST_F(SaveCommandTest, ShowOfAnEmptyDataDirectoryCreatesNothing) {
    EXPECT_EQ(Run({"show"}), 0);
    EXPECT_EQ(out.str(), "{}\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite"));
}

TEST_F(SaveCommandTest, SetThenShowEveryType) {
    EXPECT_EQ(Run({"set", "coins", "int", "-20"}), 0) << err.str();
    EXPECT_EQ(Run({"set", "speed", "float", "0.3"}), 0) << err.str();
    EXPECT_EQ(Run({"set", "playDate", "string", "01/02/24 9:05:00"}), 0) << err.str();
    EXPECT_EQ(Run({"set", "car0", "string", "AQEAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}), 0) << err.str();
    EXPECT_EQ(Run({"set", "best", "string", "AAAAgD8="}), 0) << err.str();
    EXPECT_EQ(Run({"show"}), 0) << err.str();
    // Keys come out in alphabetical order, not in the order they were set. The float prints as
    // 0.3, without the extra digits that widening it to a double would show. The two packed arrays
    // carry a decoded field beside the raw text; the date, a plain string, has none.
    EXPECT_EQ(out.str(),
              "{\"best\":{\"type\":\"string\",\"value\":\"AAAAgD8=\",\"decoded\":[1.0]},"
              "\"car0\":{\"type\":\"string\",\"value\":\"AQEAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\","
              "\"decoded\":[1,0,0,0,0,0,0,0]},"
              "\"coins\":{\"type\":\"int\",\"value\":-20},"
              "\"playDate\":{\"type\":\"string\",\"value\":\"01/02/24 9:05:00\"},"
              "\"speed\":{\"type\":\"float\",\"value\":0.3}}\n");

    // The game reads what the command wrote.
    PrefsStore::Close();
    // No open call follows the Close: the first read opens the store again, so these values come
    // from the file.
    EXPECT_EQ(PrefsStore::GetInt("coins"), -20);
    EXPECT_EQ(PrefsStore::GetFloat("speed"), 0.3f);
    EXPECT_EQ(*hw::ReadIntArray("car0"), (std::vector<std::int32_t>{1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SaveCommandTest, StringsThatAreNotPackedArraysHaveNoDecodedField) {
    // Each pass overwrites the same key, so the listing holds one value, and a "decoded" found in
    // it can only belong to the text being tried.
    for (const char* text : {"", "AQAAAAAA", "BwAAAAA=", "hello"}) {
        ASSERT_EQ(Run({"set", "k", "string", text}), 0);
        ASSERT_EQ(Run({"show"}), 0);
        EXPECT_EQ(out.str().find("decoded"), std::string::npos) << text << ": " << out.str();
    }
}

TEST_F(SaveCommandTest, ShowSurvivesBytesThatAreNotUtf8) {
    // The bytes FF and FE never occur in UTF-8, which JSON text has to be. The test asks that the
    // key is still listed, not how its value is written.
    PrefsStore::SetString("odd", std::string("\xFF\xFE", 2));
    PrefsStore::Close();
    EXPECT_EQ(Run({"show"}), 0);
    EXPECT_NE(out.str().find("\"odd\""), std::string::npos);
}

// Showing is inspecting: a damaged file is reported and left exactly as it is, and a sound one
// gets no journal files beside it.
TEST_F(SaveCommandTest, ShowChangesNothingOnDisk) {
    auto listing = [&] {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // A directory iterator gives entries in no set order, and the listings are compared as
        // whole lists.
        std::sort(names.begin(), names.end());
        return names;
    };
    PrefsStore::SetInt("coins", 7);
    PrefsStore::Close();
    // Taken after the Close, so the test's own connection is gone and a name that appears later
    // comes from show.
    const auto sound = listing();
    EXPECT_EQ(Run({"show"}), 0) << err.str();
    EXPECT_EQ(listing(), sound);

    // Replaces the sound store with 4096 equal bytes, which lack the header an SQLite file starts
    // with.
    const std::vector<std::uint8_t> garbage(4096, 0x5a);
    hwtest::WriteBytes(dir / "prefs.sqlite", garbage);
    const auto damaged = listing();
    EXPECT_EQ(Run({"show"}), 1);
    EXPECT_NE(err.str().find("is damaged"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("left as it is"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(listing(), damaged) << "nothing renamed, nothing created";
    // The names alone would not reveal a file rewritten in place, so the bytes are compared too.
    EXPECT_EQ(hwtest::ReadBytes(dir / "prefs.sqlite"), garbage);
}

TEST_F(SaveCommandTest, DeleteRemovesTheKey) {
    ASSERT_EQ(Run({"set", "coins", "int", "5"}), 0);
    EXPECT_EQ(Run({"delete", "coins"}), 0) << err.str();
    EXPECT_EQ(Run({"show"}), 0);
    EXPECT_EQ(out.str(), "{}\n");
    // The store is still there but the key is gone, so this is a failure of the work (1), not of
    // the command line (2).
    EXPECT_EQ(Run({"delete", "coins"}), 1);
    EXPECT_NE(err.str().find("no key \"coins\""), std::string::npos);
}

// The game's list of keys tells the command what the game makes of a key. A save may hold keys
// of a later version, so nothing is refused: the value is stored as given, and the note says why
// the game would not read it.
TEST_F(SaveCommandTest, SetAndDeleteSayWhatTheGameMakesOfTheKeyAndDoItAllTheSame) {
    struct Case {
        std::vector<std::string> args;
        std::string note;  // empty: nothing to say
    };
    // The rows run in order against one store: deleting ghostCar and showIntro succeeds because
    // earlier rows set them. A delete gives no type, so showIntro draws no note here, though
    // setting it as a float did.
    const Case cases[] = {
        {{"set", "coins", "int", "5"}, ""},
        {{"set", "playDate", "string", "01/02/24 9:05:00"}, ""},
        {{"set", "showIntro", "float", "1"},
         "save: note: \"showIntro\" is a bool preference, stored as an int; the game cannot read a float there\n"},
        {{"set", "car0", "int", "1"},
         "save: note: \"car0\" is a packed int array, stored as a string; the game cannot read an int there\n"},
        {{"set", "languageIdx", "string", "4"},
         "save: note: \"languageIdx\" is an integer, stored as an int; the game cannot read a string there\n"},
        {{"set", "ghostCar", "int", "1"}, "save: note: \"ghostCar\" is not a key of this version of the game\n"},
        {{"set", "actualLevel", "int", "3"},
         "save: note: \"actualLevel\" is a key of the earlier version, read only by the first start\n"},
        {{"set", "tutorialStep3", "string", "x"},
         "save: note: \"tutorialStep3\" is a key of the earlier version, read only by the first start\n"},
        {{"delete", "ghostCar"}, "save: note: \"ghostCar\" is not a key of this version of the game\n"},
        {{"delete", "showIntro"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), 0) << c.args[1] << ": " << err.str();
        // Compared whole rather than searched, so an empty note demands a silent error stream.
        EXPECT_EQ(err.str(), c.note) << c.args[1];
    }
    EXPECT_EQ(Run({"show"}), 0);
    // The values keep the type they were given, such as car0 as the int 1, and the two deleted
    // keys are absent.
    EXPECT_EQ(out.str(),
              "{\"actualLevel\":{\"type\":\"int\",\"value\":3},"
              "\"car0\":{\"type\":\"int\",\"value\":1},"
              "\"coins\":{\"type\":\"int\",\"value\":5},"
              "\"languageIdx\":{\"type\":\"string\",\"value\":\"4\"},"
              "\"playDate\":{\"type\":\"string\",\"value\":\"01/02/24 9:05:00\"},"
              "\"tutorialStep3\":{\"type\":\"string\",\"value\":\"x\"}}\n");
}

TEST_F(SaveCommandTest, BadCommandLines) {
    struct Case {
        std::vector<std::string> args;
        const char* words;
    };
    // An int value must use up its whole word and fit 32 bits: 12abc has letters left over, and
    // 99999999999 is beyond 2147483647.
    const Case cases[] = {
        {{"set", "coins", "int", "abc"}, "\"abc\" is not an int value"},
        {{"set", "coins", "int", "12abc"}, "\"12abc\" is not an int value"},
        {{"set", "coins", "int", "99999999999"}, "\"99999999999\" is not an int value"},
        {{"set", "coins", "int", ""}, "\"\" is not an int value"},
        {{"set", "speed", "float", "fast"}, "\"fast\" is not a float value"},
        {{"set", "coins", "double", "1"}, "unknown type \"double\""},
        {{"set", "coins", "int"}, "set needs KEY"},
        {{"set", "coins", "int", "1", "2"}, "unexpected argument \"2\""},
        {{"delete"}, "delete needs KEY"},
        {{"show", "extra"}, "unexpected argument \"extra\""},
        {{"wipe"}, "unknown subcommand \"wipe\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), 2) << c.words;
        EXPECT_NE(err.str().find(c.words), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("usage: hillwreck save"), std::string::npos) << err.str();
        EXPECT_TRUE(out.str().empty());
    }
    // None of the rows created a store, though several begin as a valid set: a bad command line is
    // refused before anything is written.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite"));

    // Called directly because Run would add the data directory. The first call has no subcommand
    // at all; the second ends on an option that lacks its value.
    std::ostringstream o, e;
    EXPECT_EQ(RunSaveCommand({}, o, e), 2);
    EXPECT_EQ(RunSaveCommand({"show", "--data-dir"}, o, e), 2);
    EXPECT_NE(e.str().find("--data-dir needs a directory"), std::string::npos);
}

// Another program holding the store's write lock: a set waits for it as the store closes, and
// tells whether the value went in.
TEST_F(SaveCommandTest, ASetWaitsForAnotherProgramsLockAndSaysWhetherItWentIn) {
    ASSERT_EQ(Run({"set", "coins", "int", "1"}), 0) << err.str();
    PrefsStore::Close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would take it only at the
    // first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Gives the lock back after 300 ms, while the main thread is in the set below. The main thread
    // does not touch this connection again until the join.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    EXPECT_EQ(Run({"set", "coins", "int", "2"}), 0) << err.str();
    release.join();
    EXPECT_EQ(Run({"show"}), 0);
    EXPECT_NE(out.str().find("\"coins\":{\"type\":\"int\",\"value\":2}"), std::string::npos) << out.str();

    // Held for longer than the store waits: the set fails, and says so.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // No thread releases the lock this time, so the store's wait has to run out before this
    // returns.
    EXPECT_EQ(Run({"set", "coins", "int", "3"}), 1);
    EXPECT_NE(err.str().find("cannot store \"coins\""), std::string::npos) << err.str();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is free again and the value is still 2: the refused 3 was not held back and written
    // later.
    EXPECT_EQ(Run({"show"}), 0);
    EXPECT_NE(out.str().find("\"value\":2}"), std::string::npos) << out.str();
}

}  // namespace
