/*
 * Runs the preference store against a real SQLite file in the fixture's directory and checks what
 * survives closing, damage, failed writes and a killed process. The store is reached through
 * static calls, so its open connection and pending writes carry over from one call to the next.
 * After Close() the next get or set opens the file again by itself, which is how many tests force
 * a value to come from disk. Results are checked from three sides: the store's own getters, the
 * file as a separate read sees it, and the captured log. Failure tests write a baseline first,
 * then break the disk or take the lock, and lift that before the last checks.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cmath>
#include <functional>
#include <limits>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "support/FillingDisk.h"
#include "support/GameTest.h"

namespace {

using hw::PrefsStore;

class PrefsStoreTest : public hwtest::GameTest {
protected:
    // Must name the same file the store picks for itself, which the first test checks. Tests that
    // call Open(StoreFile()) and tests that let a getter open the store then work on one file.
    std::filesystem::path StoreFile() const { return dir / "prefs.sqlite"; }

    // What the file holds, read by a connection of its own, as "key=value" lines.
    std::string OnDisk() const {
        // The getters would also show writes that are still waiting for a commit, so they can't
        // tell whether the file has them. Comparing the two views is what the transaction and
        // failure tests rest on.
        auto read = PrefsStore::ReadFile(StoreFile());
        std::string out;
        // Only integers are spelled out; a float or a string comes out as "key=?". Tests that
        // compare this text therefore store integers.
        for (const auto& e : read.entries)
            out += e.key + "=" + (e.type == PrefsStore::Type::Int ? std::to_string(std::get<int>(e.value)) : "?") + "\n";
        return out;
    }

    // Finds the damaged stores that were moved away. SQLite's -wal and -shm companions are left
    // out so that one store set aside counts once, even if its companions moved with it.
    std::vector<std::filesystem::path> AsideFiles() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            auto name = e.path().filename().string();
            if (name.rfind("prefs.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                out.push_back(e.path());
        }
        // directory_iterator gives no fixed order, so sorting makes the result repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(PrefsStoreTest, OpensPrefsSqliteInTheDataDirectory) {
    PrefsStore::EnsureOpen();
    EXPECT_TRUE(PrefsStore::IsOpen());
    EXPECT_EQ(PrefsStore::File(), StoreFile());
    EXPECT_TRUE(std::filesystem::exists(StoreFile()));
}

TEST_F(PrefsStoreTest, ValuesKeepTheirTypeAndSurviveReopening) {
    ASSERT_TRUE(PrefsStore::SetInt("i", -42));
    ASSERT_TRUE(PrefsStore::SetFloat("f", 0.3f));
    ASSERT_TRUE(PrefsStore::SetString("s", "MM/dd/yy H:mm:ss \xE4\xB8\xAD"));
    // Without this the reads below could be answered from the open store; now the first getter has
    // to reopen the file.
    PrefsStore::Close();

    EXPECT_EQ(PrefsStore::GetInt("i"), -42);
    // 0.3 has no exact binary form, so this exact comparison holds only if the very same float
    // comes back, with no digits lost on the way.
    EXPECT_EQ(PrefsStore::GetFloat("f"), 0.3f);
    EXPECT_EQ(PrefsStore::GetString("s"), "MM/dd/yy H:mm:ss \xE4\xB8\xAD");
    EXPECT_EQ(PrefsStore::GetType("i"), PrefsStore::Type::Int);
    EXPECT_EQ(PrefsStore::GetType("f"), PrefsStore::Type::Float);
    EXPECT_EQ(PrefsStore::GetType("s"), PrefsStore::Type::String);
    EXPECT_FALSE(PrefsStore::GetType("none"));
}

TEST_F(PrefsStoreTest, GettersOfAnotherTypeReturnTheDefault) {
    PrefsStore::SetString("k", "12");
    EXPECT_TRUE(PrefsStore::HasKey("k"));
    // "12" would parse as a number, but the getter must not convert it: the answer is the default
    // 7, not 12.
    EXPECT_EQ(PrefsStore::GetInt("k", 7), 7);
    EXPECT_EQ(PrefsStore::GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(PrefsStore::GetInt("missing", 9), 9);
    EXPECT_EQ(PrefsStore::GetString("missing", "d"), "d");

    // Setting another type replaces the value.
    PrefsStore::SetInt("k", 3);
    EXPECT_EQ(PrefsStore::GetInt("k"), 3);
    // A key holds one value of one type, so once the int is set the old string "12" is gone and
    // the default comes back.
    EXPECT_EQ(PrefsStore::GetString("k", "gone"), "gone");
}

TEST_F(PrefsStoreTest, ExtremeValues) {
    PrefsStore::SetInt("min", std::numeric_limits<int>::min());
    PrefsStore::SetInt("max", std::numeric_limits<int>::max());
    // SQLite turns a NaN bound as a real into NULL, so NaN needs a check of its own. It is read
    // back with isnan because NaN never equals itself.
    PrefsStore::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PrefsStore::SetFloat("inf", -std::numeric_limits<float>::infinity());
    PrefsStore::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    PrefsStore::SetString("empty", "");
    PrefsStore::Close();
    EXPECT_EQ(PrefsStore::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PrefsStore::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_TRUE(std::isnan(PrefsStore::GetFloat("nan")));
    EXPECT_EQ(PrefsStore::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(PrefsStore::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    // An empty string is a value, not a missing key: HasKey finds it, and the getter returns ""
    // instead of the default "x".
    EXPECT_TRUE(PrefsStore::HasKey("empty"));
    EXPECT_EQ(PrefsStore::GetString("empty", "x"), "");
}

TEST_F(PrefsStoreTest, KeysAreDataNotSql) {
    // Pasted into a statement as text, the quote in this key would end the literal and the rest
    // would drop the table. "b" is there to show that the other rows outlive both the set and the
    // delete.
    const std::string key = "a'); DROP TABLE prefs; --";
    ASSERT_TRUE(PrefsStore::SetInt(key, 1));
    ASSERT_TRUE(PrefsStore::SetInt("b", 2));
    EXPECT_EQ(PrefsStore::GetInt(key), 1);
    EXPECT_TRUE(PrefsStore::DeleteKey(key));
    EXPECT_FALSE(PrefsStore::HasKey(key));
    EXPECT_EQ(PrefsStore::GetInt("b"), 2);
}

TEST_F(PrefsStoreTest, AllListsEveryKeyInKeyOrder) {
    PrefsStore::SetString("car0", "AQ==");
    PrefsStore::SetInt("coins", 50);
    PrefsStore::SetFloat("b", 1.5f);
    auto all = PrefsStore::All();
    // Stops the test before the indexing below could run past the end. The keys went in as car0,
    // coins, b and come out as b, car0, coins.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "b");
    EXPECT_EQ(all[0].type, PrefsStore::Type::Float);
    EXPECT_EQ(std::get<float>(all[0].value), 1.5f);
    EXPECT_EQ(all[1].key, "car0");
    EXPECT_EQ(std::get<std::string>(all[1].value), "AQ==");
    EXPECT_EQ(all[2].key, "coins");
    EXPECT_EQ(std::get<int>(all[2].value), 50);
}

TEST_F(PrefsStoreTest, DamagedFilesAreSetAsideNeverOverwritten) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> garbage(4096);
    // A fixed pattern rather than random bytes, so a failure can be repeated: the file starts 11,
    // 48, 85 and so on, which is not how an SQLite file begins.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = std::uint8_t(i * 37 + 11);
    std::string header = "SQLite format 3";
    std::vector<std::uint8_t> truncatedHeader(header.begin(), header.end());
    // The text has 15 characters and this zero completes SQLite's 16-byte signature. The remaining
    // 184 bytes are 0xAB, so the file passes for a database at first sight and fails only on what
    // follows.
    truncatedHeader.push_back(0);
    truncatedHeader.resize(200, 0xAB);
    const Case cases[] = {{"garbage", garbage}, {"text", {'h', 'e', 'l', 'l', 'o', '\n'}}, {"bad header", truncatedHeader}};

    std::vector<std::vector<std::uint8_t>> setAside;
    for (const auto& c : cases) {
        // The last getter of the previous round left the store open; it must let go of the file
        // before the bytes are replaced.
        PrefsStore::Close();
        hwtest::WriteBytes(StoreFile(), c.bytes);
        // Otherwise the message from the previous round would satisfy the Logged check of this
        // one.
        hw::Log::ClearCaptured();

        EXPECT_TRUE(PrefsStore::Open(StoreFile())) << c.name;
        EXPECT_TRUE(Logged("preference file " + StoreFile().string() + " is damaged")) << c.name;
        EXPECT_FALSE(PrefsStore::HasKey("coins")) << c.name;
        EXPECT_TRUE(PrefsStore::SetInt("coins", 70)) << c.name;
        PrefsStore::Close();
        EXPECT_EQ(PrefsStore::GetInt("coins"), 70) << c.name;
        setAside.push_back(c.bytes);
    }
    // Three damaged files within a second or so: each keeps its own name and its bytes.
    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::vector<std::uint8_t>> contents;
    for (const auto& f : aside) contents.push_back(hwtest::ReadBytes(f));
    // Looks for the bytes in whichever file has them, since the sorted names need not follow the
    // order of the cases.
    for (const auto& bytes : setAside)
        EXPECT_NE(std::find(contents.begin(), contents.end(), bytes), contents.end());
}

TEST_F(PrefsStoreTest, ForeignSchemaIsSetAside) {
    // This is a sound SQLite database, so opening it raises no error; only its tables show that it
    // isn't the store's own.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE other (x); INSERT INTO other VALUES (1);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    EXPECT_TRUE(PrefsStore::Open(StoreFile()));
    EXPECT_TRUE(Logged("is damaged"));
    EXPECT_EQ(AsideFiles().size(), 1u);
    EXPECT_TRUE(PrefsStore::SetInt("a", 1));
}

TEST_F(PrefsStoreTest, UnopenableLocationFallsBackToMemoryAndMovesNothing) {
    // A regular file stands where the path needs a directory, so nothing can be opened or created
    // below it.
    hwtest::WriteBytes(dir / "plain-file", {'x'});
    const auto file = dir / "plain-file" / "prefs.sqlite";
    // False means that no file backs the store, not that the store is unusable: the set and get
    // below still work.
    EXPECT_FALSE(PrefsStore::Open(file));
    EXPECT_TRUE(Logged("cannot open the preference file " + file.string()));
    EXPECT_TRUE(PrefsStore::IsOpen());
    EXPECT_TRUE(PrefsStore::SetInt("a", 5));
    EXPECT_EQ(PrefsStore::GetInt("a"), 5);
    EXPECT_EQ(hwtest::ReadBytes(dir / "plain-file"), std::vector<std::uint8_t>{'x'});
}

// A throwaway store holds what is set like any other, writes nothing to the data directory, and
// starts empty whatever the file there holds.
TEST_F(PrefsStoreTest, AThrowawayStoreKeepsValuesInMemoryOnly) {
    PrefsStore::SetInt("onDisk", 1);
    PrefsStore::Close();
    const auto before = hwtest::ReadBytes(StoreFile());
    PrefsStore::OpenThrowaway();
    EXPECT_TRUE(PrefsStore::IsKeptOnlyInMemory());
    EXPECT_FALSE(PrefsStore::HasKey("onDisk"));
    EXPECT_TRUE(PrefsStore::SetInt("a", 5));
    EXPECT_TRUE(PrefsStore::SetString("s", "x"));
    EXPECT_EQ(PrefsStore::GetInt("a"), 5);
    EXPECT_EQ(PrefsStore::GetString("s"), "x");
    PrefsStore::Close();
    EXPECT_EQ(hwtest::ReadBytes(StoreFile()), before);
    PrefsStore::EnsureOpen();
    EXPECT_EQ(PrefsStore::GetInt("onDisk"), 1);
    EXPECT_FALSE(PrefsStore::HasKey("a"));
}

// A process killed right after a set keeps that value; what it never got to set is absent.
TEST_F(PrefsStoreTest, KilledProcessKeepsEveryCommittedValue) {
    PrefsStore::SetInt("before", 1);
    // An SQLite connection must not be carried across a fork, so the parent closes its own first
    // and the child opens a new one.
    PrefsStore::Close();

    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        PrefsStore::Open(StoreFile());
        bool ok = PrefsStore::SetInt("A", 1234) && PrefsStore::SetString("A2", "kept");
        // _exit skips the exit handlers and stream flushing that the child inherited from the test
        // program. Code 3 shows up in the message of the WIFSIGNALED check.
        if (!ok) _exit(3);
        // SIGKILL can't be caught, so no destructor and no Close() runs. Whatever the parent finds
        // was already committed when each set returned.
        std::raise(SIGKILL);
        PrefsStore::SetInt("B", 1);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_TRUE(PrefsStore::Open(StoreFile()));
    EXPECT_EQ(PrefsStore::GetInt("A"), 1234);
    EXPECT_EQ(PrefsStore::GetString("A2"), "kept");
    EXPECT_EQ(PrefsStore::GetInt("before"), 1);
    EXPECT_FALSE(PrefsStore::HasKey("B"));
    EXPECT_TRUE(hw::Log::Captured().empty());
}

// The writes of a transaction reach the file together when the outermost one ends; until then
// the store's own reads see them and the file does not.
TEST_F(PrefsStoreTest, ATransactionsWritesReachTheFileTogetherAtItsEnd) {
    PrefsStore::SetInt("coins", 100);
    PrefsStore::SetInt("gone", 1);
    {
        // The commit happens when this object leaves its scope, so the braces decide when the file
        // changes.
        PrefsStore::Transaction purchase;
        PrefsStore::SetInt("coins", 88);
        {
            PrefsStore::Transaction inner;
            PrefsStore::SetInt("level", 1);
            PrefsStore::DeleteKey("gone");
        }
        EXPECT_EQ(PrefsStore::GetInt("coins"), 88);
        EXPECT_EQ(PrefsStore::GetInt("level"), 1);
        EXPECT_FALSE(PrefsStore::HasKey("gone"));
        EXPECT_EQ(PrefsStore::All().size(), 2u);
        // The store already sees two keys, coins and level, while the file still has the old coins
        // and the deleted key. The end of the inner scope has written nothing.
        EXPECT_EQ(OnDisk(), "coins=100\ngone=1\n") << "an inner one joins the outermost";
    }
    EXPECT_EQ(OnDisk(), "coins=88\nlevel=1\n");
    EXPECT_FALSE(PrefsStore::HasUnsavedChanges());
}

// A commit that fails leaves the file as it was before the whole transaction, says so, and keeps
// the writes for the next commit, which writes them with its own, still together.
TEST_F(PrefsStoreTest, AFailedCommitLeavesTheFileAsItWasAndTheNextOneTakesItsWrites) {
    // fail starts the trouble once the baseline is in the file, and mend ends it. The lock case
    // shares the connection `other` between its two functions.
    struct Case {
        const char* name;
        std::function<void()> fail, mend;
    };
    hwtest::FillingDisk disk;
    sqlite3* other = nullptr;
    const Case cases[] = {
        {"a full disk", [&] { disk.FillAfter(0); }, [&] { disk.Empty(); }},
        {"a disk that fills during the commit", [&] { disk.FillAfter(1); }, [&] { disk.Empty(); }},
        {"another program holding the write lock",
         [&] {
             // An ASSERT inside a lambda returns from the lambda only; the test itself would go
             // on.
             ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &other), SQLITE_OK);
             // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its
             // first statement. Reading stays possible, which OnDisk() needs.
             ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         [&] {
             sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         }},
        {"a file system turned read-only (writes fail with an I/O error)",
         [&] { disk.FillAfter(0, SQLITE_IOERR_WRITE); }, [&] { disk.Empty(); }},
        {"a file that refuses writes (SQLITE_READONLY)", [&] { disk.FillAfter(0, SQLITE_READONLY); },
         [&] { disk.Empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsStore::Close();
        std::filesystem::remove(StoreFile());
        hw::Log::ClearCaptured();
        PrefsStore::SetInt("coins", 100);
        const std::string before = OnDisk();
        c.fail();
        {
            PrefsStore::Transaction purchase;
            PrefsStore::SetInt("coins", 88);
            PrefsStore::SetInt("level", 1);
        }
        EXPECT_EQ(OnDisk(), before);
        EXPECT_TRUE(Logged("cannot write coins, level")) << "the failure is told";
        EXPECT_TRUE(PrefsStore::HasUnsavedChanges());
        EXPECT_EQ(PrefsStore::GetInt("coins"), 88) << "the game goes on with what the player did";
        c.mend();
        // This one set has to carry the two waiting writes with it, which is why the file gains
        // all three lines.
        EXPECT_TRUE(PrefsStore::SetInt("turboTutorial", 1));
        EXPECT_EQ(OnDisk(), "coins=88\nlevel=1\nturboTutorial=1\n");
        EXPECT_FALSE(PrefsStore::HasUnsavedChanges());
    }
}

// A disk that is full when the game starts: the progress is read and played, and the game says
// that nothing of the run will be kept; the file stays as it was.
TEST_F(PrefsStoreTest, AStoreOnAFullDiskIsPlayedFromAndNothingIsWritten) {
    hwtest::FillingDisk disk;
    PrefsStore::SetInt("coins", 400);
    PrefsStore::Close();
    const auto bytes = hwtest::ReadBytes(StoreFile());
    disk.FillAfter(0);
    EXPECT_FALSE(PrefsStore::Open(StoreFile()));
    EXPECT_EQ(PrefsStore::GetInt("coins"), 400);
    EXPECT_TRUE(PrefsStore::IsKeptOnlyInMemory());
    EXPECT_TRUE(Logged("nothing of this run will be kept"));
    PrefsStore::SetInt("coins", 500);
    PrefsStore::Close();
    disk.Empty();
    EXPECT_EQ(hwtest::ReadBytes(StoreFile()), bytes);
    // Read from the file again after the reopening: 400, not the 500 that was set while the store
    // lived in memory.
    EXPECT_EQ(PrefsStore::GetInt("coins"), 400);
    EXPECT_TRUE(AsideFiles().empty());
}

// A first start cut short while it makes the new store (here: the disk full at any of its
// writes) leaves a file that the next start opens as its own, not one it calls damaged.
TEST_F(PrefsStoreTest, ANewStoreCutShortIsNeverCalledDamaged) {
    hwtest::FillingDisk disk;
    PrefsStore::Open(StoreFile());
    PrefsStore::Close();
    const int writes = disk.writes();
    // With no writes counted the loop below would not run, and the test would pass without
    // checking anything.
    ASSERT_GT(writes, 0);
    // Each round cuts the creation at a different write: if making a store took 5 writes, room
    // runs from 0 to 4.
    for (int room = 0; room < writes; ++room) {
        SCOPED_TRACE(room);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        disk.FillAfter(room);
        // The result is left unchecked, as this start may fail; what counts is how the next one
        // finds the file.
        PrefsStore::Open(StoreFile());
        PrefsStore::Close();
        disk.Empty();
        EXPECT_TRUE(PrefsStore::Open(StoreFile()));
        EXPECT_TRUE(PrefsStore::SetInt("coins", 1));
        EXPECT_TRUE(AsideFiles().empty());
        PrefsStore::Close();
    }
}

// What a locked store could not take is written a little later by the frames themselves.
TEST_F(PrefsStoreTest, WritesALockKeptOutAreWrittenByALaterFrame) {
    PrefsStore::SetInt("coins", 100);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(PrefsStore::SetInt("coins", 88));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(OnDisk(), "coins=100\n");
    hw::Engine engine;
    // Nothing in the test touches the store during these seconds, so only the frames can have
    // written the 88.
    ASSERT_TRUE(engine.RunSeconds(3));
    EXPECT_EQ(OnDisk(), "coins=88\n");
    EXPECT_FALSE(PrefsStore::HasUnsavedChanges());
    EXPECT_TRUE(Logged("the changes that waited are written now"));
}

}  // namespace
