#include "platform/prefs/PrefsStore.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <system_error>

#include <sqlite3.h>

#include "platform/util/FreshFile.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"

namespace hw {
namespace {

// Bumped whenever the table layout changes; a file with another number is not ours to read.
constexpr int kSchemaVersion = 1;

sqlite3* g_db = nullptr;
std::filesystem::path g_file;
bool g_readOnly = false;

// The type column holds the store type by name, so the file reads plainly in the sqlite3 shell.
const char* TypeName(PrefsStore::Type type) {
    switch (type) {
        case PrefsStore::Type::Int: return "int";
        case PrefsStore::Type::Float: return "float";
        case PrefsStore::Type::String: return "string";
    }
    return "string";
}

std::optional<PrefsStore::Type> TypeFromName(std::string_view name) {
    if (name == "int") return PrefsStore::Type::Int;
    if (name == "float") return PrefsStore::Type::Float;
    if (name == "string") return PrefsStore::Type::String;
    return std::nullopt;
}

// One prepared statement, finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return rc_ == SQLITE_OK && stmt_; }
    int PrepareCode() const { return rc_; }
    sqlite3_stmt* Get() const { return stmt_; }
    bool BindText(int index, std::string_view text) {
        return sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    }
    int Step() { return sqlite3_step(stmt_); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

bool IsDamageCode(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Outcome of checking an opened file: usable, damaged (set it aside), or unusable for
// another reason (permissions, I/O), which is no reason to move the player's file.
enum class Check { Ok, Damaged, Failed };

struct CheckResult {
    Check check;
    std::string reason;
};

CheckResult Fail(sqlite3* db, int rc, const std::string& what) {
    std::string reason = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return {IsDamageCode(rc) ? Check::Damaged : Check::Failed, reason};
}

CheckResult Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return {Check::Ok, {}};
    std::string reason = std::string(sql) + ": " + (message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return {IsDamageCode(rc) ? Check::Damaged : Check::Failed, reason};
}

// The first reads of an opened file: how many tables it has and its layout version. Garbage
// fails here.
CheckResult Inspect(sqlite3* db, int& tableCount, int& version) {
    {
        Statement s(db, "SELECT count(*) FROM sqlite_master");
        if (!s.Ok()) return Fail(db, s.PrepareCode(), "reading the schema");
        int rc = s.Step();
        if (rc != SQLITE_ROW) return Fail(db, rc, "reading the schema");
        tableCount = sqlite3_column_int(s.Get(), 0);
    }
    {
        Statement s(db, "PRAGMA user_version");
        if (!s.Ok() || s.Step() != SQLITE_ROW) return Fail(db, sqlite3_errcode(db), "reading the schema version");
        version = sqlite3_column_int(s.Get(), 0);
    }
    return {Check::Ok, {}};
}

// A file that is not empty must hold our table, at our version, and pass SQLite's own check.
CheckResult Validate(sqlite3* db, int version) {
    if (version != kSchemaVersion)
        return {Check::Damaged, "schema version " + std::to_string(version) + ", expected " +
                                    std::to_string(kSchemaVersion)};
    {
        Statement s(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
        if (!s.Ok()) return Fail(db, s.PrepareCode(), "reading the table layout");
        std::vector<std::string> columns;
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW)
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.Get(), 0)));
        if (rc != SQLITE_DONE) return Fail(db, rc, "reading the table layout");
        if (columns != std::vector<std::string>{"key", "type", "value"})
            return {Check::Damaged, "no prefs table with the columns key, type, value"};
    }
    {
        Statement s(db, "PRAGMA quick_check");
        if (!s.Ok()) return Fail(db, s.PrepareCode(), "checking the file");
        int rc = s.Step();
        if (rc != SQLITE_ROW) return Fail(db, rc, "checking the file");
        std::string result = reinterpret_cast<const char*>(sqlite3_column_text(s.Get(), 0));
        if (result != "ok") return {Check::Damaged, "integrity check: " + result};
    }
    return {Check::Ok, {}};
}

// Sets up a freshly opened connection and makes sure the file holds our table and nothing
// we cannot read.
CheckResult Prepare(sqlite3* db, bool inMemory) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_extended_result_codes(db, 1);

    int tableCount = 0, version = 0;
    if (auto r = Inspect(db, tableCount, version); r.check != Check::Ok) return r;

    if (!inMemory) {
        // WAL with FULL sync: each committed set is on disk before the setter returns, and a
        // killed process loses nothing that was committed.
        Statement s(db, "PRAGMA journal_mode=WAL");
        if (!s.Ok() || s.Step() != SQLITE_ROW) return Fail(db, sqlite3_errcode(db), "setting the journal mode");
        // A file that cannot be written keeps its old journal mode, and says so only here.
        const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(s.Get(), 0));
        if (!mode || std::string_view(mode) != "wal") return {Check::Failed, "the file cannot be written"};
    }
    if (auto r = Exec(db, "PRAGMA synchronous=FULL"); r.check != Check::Ok) return r;

    if (tableCount == 0 && version == 0) {
        if (auto r = Exec(db,
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                          "PRAGMA user_version=1;");
            r.check != Check::Ok)
            return r;
        return {Check::Ok, {}};
    }
    return Validate(db, version);
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found && !ec;
}

// Moves the damaged file (and its journal files, which belong to it) to a name no file has yet.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file) {
    std::filesystem::path base = file;
    base += ".damaged-" + LocalTimestamp();
    std::filesystem::path aside = base;
    for (int n = 1; Exists(aside) || Exists(std::filesystem::path(aside) += "-wal") ||
                    Exists(std::filesystem::path(aside) += "-shm") ||
                    Exists(std::filesystem::path(aside) += "-journal");
         ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%d", n);
        aside = base;
        aside += suffix;
    }
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        Log::Error("cannot move the damaged preference file " + file.string() + " aside: " + ec.message());
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path from = file;
        from += suffix;
        if (!Exists(from)) continue;
        std::filesystem::path to = aside;
        to += suffix;
        std::filesystem::rename(from, to, ec);
        if (ec) Log::Error("cannot move " + from.string() + " aside: " + ec.message());
    }
    return aside;
}

enum class OpenOutcome { Ok, Damaged, Failed };

OpenOutcome TryOpen(const std::filesystem::path& file, sqlite3** out, std::string& reason) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return IsDamageCode(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    }
    CheckResult check = Prepare(db, false);
    if (check.check != Check::Ok) {
        reason = check.reason;
        sqlite3_close(db);
        return check.check == Check::Damaged ? OpenOutcome::Damaged : OpenOutcome::Failed;
    }
    *out = db;
    return OpenOutcome::Ok;
}

bool OpenInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        Prepare(db, true).check != Check::Ok) {
        sqlite3_close(db);
        return false;
    }
    g_db = db;
    return true;
}

sqlite3* Db() {
    PrefsStore::EnsureOpen();
    return g_db;
}

void LogWriteError(std::string_view what, std::string_view key, sqlite3* db) {
    Log::Error(std::string("preference store ") + g_file.string() + ": cannot " + std::string(what) + " \"" +
               std::string(key) + "\": " + sqlite3_errmsg(db));
}

// Runs the lookup of one key; fills type and keeps the statement positioned on its row.
struct Lookup {
    explicit Lookup(std::string_view key) : stmt(Db(), "SELECT type, value FROM prefs WHERE key = ?1") {
        if (!stmt.Ok() || !stmt.BindText(1, key)) return;
        int rc = stmt.Step();
        if (rc == SQLITE_ROW) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 0));
            type = TypeFromName(text ? text : "");
            found = true;
        } else if (rc != SQLITE_DONE) {
            Log::Error("preference store " + g_file.string() + ": cannot read \"" + std::string(key) +
                       "\": " + sqlite3_errmsg(Db()));
        }
    }
    Statement stmt;
    bool found = false;
    std::optional<PrefsStore::Type> type;
};

bool Upsert(std::string_view key, PrefsStore::Type type, const std::function<bool(Statement&)>& bindValue) {
    sqlite3* db = Db();
    if (!db) return false;
    // A single statement in autocommit mode is one committed transaction.
    Statement s(db,
                "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    if (!s.Ok() || !s.BindText(1, key) || !s.BindText(2, TypeName(type)) || !bindValue(s)) {
        LogWriteError("store", key, db);
        return false;
    }
    if (s.Step() != SQLITE_DONE) {
        LogWriteError("store", key, db);
        return false;
    }
    return true;
}

PrefsStore::Entry ReadEntry(sqlite3_stmt* stmt, int keyColumn) {
    PrefsStore::Entry e;
    auto key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, keyColumn));
    e.key.assign(key ? key : "", std::size_t(sqlite3_column_bytes(stmt, keyColumn)));
    auto typeText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, keyColumn + 1));
    e.type = TypeFromName(typeText ? typeText : "").value_or(PrefsStore::Type::String);
    const int vc = keyColumn + 2;
    switch (e.type) {
        case PrefsStore::Type::Int: e.value = int(sqlite3_column_int(stmt, vc)); break;
        case PrefsStore::Type::Float:
            // SQLite keeps NaN as NULL.
            e.value = sqlite3_column_type(stmt, vc) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                                     : float(sqlite3_column_double(stmt, vc));
            break;
        case PrefsStore::Type::String: {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, vc));
            e.value = std::string(text ? text : "", std::size_t(sqlite3_column_bytes(stmt, vc)));
            break;
        }
    }
    return e;
}

// A "file:" address for SQLite, with the characters that mean something there escaped.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += char(c);
        }
    }
    return uri + "?" + query;
}

// Copies every entry into the open (in-memory) store.
void Seed(const std::vector<PrefsStore::Entry>& entries) {
    for (auto& e : entries) {
        switch (e.type) {
            case PrefsStore::Type::Int: PrefsStore::SetInt(e.key, std::get<int>(e.value)); break;
            case PrefsStore::Type::Float: PrefsStore::SetFloat(e.key, std::get<float>(e.value)); break;
            case PrefsStore::Type::String: PrefsStore::SetString(e.key, std::get<std::string>(e.value)); break;
        }
    }
}

}  // namespace

PrefsStore::ReadResult PrefsStore::ReadFile(const std::filesystem::path& file) {
    ReadResult r;
    if (!Exists(file)) {
        r.status = ReadResult::Status::Missing;
        return r;
    }
    // Immutable when no journal is pending, so reading creates no -shm or -wal file beside it;
    // with a pending journal the read must see it.
    std::filesystem::path wal = file;
    wal += "-wal";
    std::string uri = FileUri(file, Exists(wal) ? "mode=ro" : "immutable=1");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    auto finish = [&](ReadResult::Status status, std::string reason) {
        sqlite3_close(db);
        r.status = status;
        r.reason = std::move(reason);
        if (status != ReadResult::Status::Ok) r.entries.clear();
        return r;
    };
    if (rc != SQLITE_OK)
        return finish(IsDamageCode(rc) ? ReadResult::Status::Damaged : ReadResult::Status::Failed,
                      db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
    int tableCount = 0, version = 0;
    CheckResult check = Inspect(db, tableCount, version);
    if (check.check == Check::Ok && (tableCount != 0 || version != 0)) check = Validate(db, version);
    if (check.check != Check::Ok)
        return finish(check.check == Check::Damaged ? ReadResult::Status::Damaged : ReadResult::Status::Failed,
                      check.reason);
    if (tableCount == 0) return finish(ReadResult::Status::Ok, {});
    std::string failure;
    {
        Statement s(db, "SELECT key, type, value FROM prefs ORDER BY key");
        if (!s.Ok()) return finish(ReadResult::Status::Failed, sqlite3_errmsg(db));
        while ((rc = s.Step()) == SQLITE_ROW) r.entries.push_back(ReadEntry(s.Get(), 0));
        if (rc != SQLITE_DONE) failure = sqlite3_errmsg(db);
    }
    if (!failure.empty())
        return finish(IsDamageCode(rc) ? ReadResult::Status::Damaged : ReadResult::Status::Failed, failure);
    return finish(ReadResult::Status::Ok, {});
}

bool PrefsStore::Open(const std::filesystem::path& file) {
    Close();
    g_file = file;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    std::string reason;
    sqlite3* db = nullptr;
    OpenOutcome outcome = TryOpen(file, &db, reason);
    if (outcome == OpenOutcome::Damaged) {
        auto aside = SetAside(file);
        if (aside) {
            Log::Error("preference file " + file.string() + " is damaged (" + reason + "); moved it to " +
                       aside->string() + " and started from a fresh store");
            outcome = TryOpen(file, &db, reason);
        } else {
            outcome = OpenOutcome::Failed;
            reason = "damaged and could not be moved aside";
        }
    }
    if (outcome == OpenOutcome::Ok) {
        g_db = db;
        return true;
    }
    // A store that can be read but not written (a read-only folder or file): the player's
    // progress is there to play with, but nothing of this run can be kept.
    if (outcome == OpenOutcome::Failed) {
        ReadResult read = ReadFile(file);
        if (read.status == ReadResult::Status::Ok && OpenInMemory()) {
            Seed(read.entries);
            g_file = file;
            g_readOnly = true;
            Log::Error("cannot write the preference file " + file.string() + " (" + reason +
                       "); playing with the progress it holds, but nothing of this run will be kept");
            return false;
        }
    }
    Log::Error("cannot open the preference file " + file.string() + " (" + reason +
               "); settings are kept in memory only until the game ends");
    OpenInMemory();
    g_readOnly = true;
    return false;
}

void PrefsStore::OpenThrowaway() {
    Close();
    if (!OpenInMemory()) Log::Error("cannot open a preference store in memory");
    g_readOnly = true;
}

void PrefsStore::EnsureOpen() {
    if (!g_db) Open(Paths::DataDir() / "prefs.sqlite");
}

void PrefsStore::Close() {
    if (g_db) sqlite3_close(g_db);
    g_db = nullptr;
    g_file.clear();
    g_readOnly = false;
}

bool PrefsStore::IsOpen() { return g_db != nullptr; }

bool PrefsStore::IsKeptOnlyInMemory() { return g_db && g_readOnly; }

std::filesystem::path PrefsStore::File() { return g_file; }

bool PrefsStore::HasKey(std::string_view key) { return Lookup(key).found; }

std::optional<PrefsStore::Type> PrefsStore::GetType(std::string_view key) {
    Lookup l(key);
    if (!l.found) return std::nullopt;
    return l.type;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
    Lookup l(key);
    if (!l.found || l.type != Type::Int) return defaultValue;
    return sqlite3_column_int(l.stmt.Get(), 1);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
    Lookup l(key);
    if (!l.found || l.type != Type::Float) return defaultValue;
    if (sqlite3_column_type(l.stmt.Get(), 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return float(sqlite3_column_double(l.stmt.Get(), 1));
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    Lookup l(key);
    if (!l.found || l.type != Type::String) return std::string(defaultValue);
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(l.stmt.Get(), 1));
    return std::string(text ? text : "", std::size_t(sqlite3_column_bytes(l.stmt.Get(), 1)));
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    return Upsert(key, Type::Int, [value](Statement& s) { return sqlite3_bind_int(s.Get(), 3, value) == SQLITE_OK; });
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    return Upsert(key, Type::Float,
                  [value](Statement& s) { return sqlite3_bind_double(s.Get(), 3, double(value)) == SQLITE_OK; });
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    return Upsert(key, Type::String, [value](Statement& s) { return s.BindText(3, value); });
}

bool PrefsStore::DeleteKey(std::string_view key) {
    sqlite3* db = Db();
    if (!db) return false;
    Statement s(db, "DELETE FROM prefs WHERE key = ?1");
    if (!s.Ok() || !s.BindText(1, key) || s.Step() != SQLITE_DONE) {
        LogWriteError("delete", key, db);
        return false;
    }
    return true;
}

std::vector<PrefsStore::Entry> PrefsStore::All() {
    std::vector<Entry> entries;
    sqlite3* db = Db();
    if (!db) return entries;
    Statement s(db, "SELECT key, type, value FROM prefs ORDER BY key");
    if (!s.Ok()) return entries;
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) entries.push_back(ReadEntry(s.Get(), 0));
    if (rc != SQLITE_DONE)
        Log::Error("preference store " + g_file.string() + ": cannot list the keys: " + sqlite3_errmsg(db));
    return entries;
}

}  // namespace hw
