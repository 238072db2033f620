#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hw {

// The persistent key-value preference store, on SQLite. Process-wide, like the game's own
// class-wide state. Every setter is one committed transaction (write-through).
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
    static void Close();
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

    // Each returns false when the store could not write the value (the value is then not stored).
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool DeleteKey(std::string_view key);

    // Every key in key order (for the save command and tests).
    static std::vector<Entry> All();
};

}  // namespace hw
