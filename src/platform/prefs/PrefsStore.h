#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hw {

// The persistent key-value preference store, on SQLite. Process-wide, like the game's own
// class-wide state. Every setter outside a Transaction is one committed transaction of its own
// (write-through); inside one, the writes wait for the outermost Transaction to end.
//
// A key holds one value of one type; setting it with another type replaces it. Getters of
// another type than the stored one return the default, as a missing key does.
class PrefsStore {
public:
    enum class Type { Int, Float, String };
    struct Entry {
        std::string key;
        Type type;
        std::variant<int, float, std::string> value;
    };

    // Opens (creating if needed) the store file. A file that cannot be opened or read as
    // a store is renamed aside (never deleted), logged, and a fresh store takes its place.
    // A file that can be read but not written is copied into memory. Returns false when the
    // file cannot be written; the store then lives in memory.
    static bool Open(const std::filesystem::path& file);
    // Opens a fresh, empty store that lives in memory and is gone when closed: for a run whose
    // data directory is thrown away afterwards, which need not wait for the disk.
    static void OpenThrowaway();
    // Opens prefs.sqlite in the data directory unless a store is open already.
    static void EnsureOpen();
    // Writes what waits (waiting for another program's lock) and closes; false when some change
    // could not be written and is lost.
    static bool Close();
    static bool IsOpen();
    // True when what is set now lives only in memory (the file could not be written or opened).
    static bool IsKeptOnlyInMemory();

    // Reads every entry of a store file without changing anything on disk (no journal files,
    // no repair, no setting aside): for inspecting a save.
    struct ReadResult {
        enum class Status { Ok, Missing, Damaged, Failed };
        Status status = Status::Ok;
        std::string reason;
        std::vector<Entry> entries;
    };
    static ReadResult ReadFile(const std::filesystem::path& file);
    static std::filesystem::path File();

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static std::optional<Type> GetType(std::string_view key);

    // Outside a Transaction each returns false when the file could not take the value; the value
    // is then kept in memory (reads see it) and written with the next commit that succeeds.
    // Inside one they return true: the outcome is the Transaction's.
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool DeleteKey(std::string_view key);

    // The writes of one player action (a purchase, a finished section, a payout, the first
    // start): they reach the file together, in one SQLite transaction, when the outermost
    // Transaction ends, or none of them does. Reads meanwhile see them. Nested ones join the
    // outermost. A commit that fails (a full disk, a lock, a file turned read-only) leaves the
    // file as it was before the action, is logged, and its writes wait in memory for the next
    // commit, which takes them with its own, still all together.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };
    // Writes what waits in memory now; true when nothing is left waiting.
    static bool Commit();
    // Called once a frame with a clock in seconds: every few seconds, tries again to write what
    // a failed commit left waiting. Costs nothing while nothing waits.
    static void RetryWaitingWrites(double now);
    // True while some write waits in memory because its commit failed.
    static bool HasUnsavedChanges();

    // Every key in key order (for the save command and tests).
    static std::vector<Entry> All();
};

}  // namespace hw
