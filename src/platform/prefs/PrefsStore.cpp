#include "platform/prefs/PrefsStore.h"

#include <cmath>
#include <cstdio>
#include <map>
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
// How long opening, reading and the last write at exit wait for another program's lock. A write
// while the game plays does not wait: it is tried again a little later.
constexpr int kWaitForLockMs = 2000;
constexpr double kRetrySeconds = 2;

// Null while no store is open, which is what EnsureOpen tests.
sqlite3* g_db = nullptr;
std::filesystem::path g_file;
// Set by Open when it falls back to memory: setters can still succeed, but their values are gone
// after Close.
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

// An unknown name gives nullopt and the callers differ in what they make of it: GetType passes the
// nullopt on, while ReadEntry reads the value as a string.
std::optional<PrefsStore::Type> TypeFromName(std::string_view name) {
    if (name == "int") return PrefsStore::Type::Int;
    if (name == "float") return PrefsStore::Type::Float;
    if (name == "string") return PrefsStore::Type::String;
    return std::nullopt;
}

// One prepared statement, finalised when it goes out of scope.
class Statement {
public:
    // A failed prepare leaves stmt_ null, which sqlite3_finalize accepts, so callers only have to
    // check Ok before using the statement.
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return rc_ == SQLITE_OK && stmt_; }
    int PrepareCode() const { return rc_; }
    sqlite3_stmt* Get() const { return stmt_; }
    bool BindText(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before the statement
        // runs. The explicit length means it needs no terminating zero.
        return sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    }
    int Step() { return sqlite3_step(stmt_); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

bool IsDamageCode(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xFF is 11, SQLITE_CORRUPT.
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

// Must run before the connection is closed or used for another call, since sqlite3_errmsg
// describes the latest failure on it.
CheckResult Fail(sqlite3* db, int rc, const std::string& what) {
    std::string reason = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return {IsDamageCode(rc) ? Check::Damaged : Check::Failed, reason};
}

CheckResult Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return {Check::Ok, {}};
    std::string reason = std::string(sql) + ": " + (message ? message : sqlite3_errstr(rc));
    // sqlite3_exec allocates the message, so it is released with sqlite3_free, after the reason
    // has copied it.
    sqlite3_free(message);
    return {IsDamageCode(rc) ? Check::Damaged : Check::Failed, reason};
}

// The first reads of an opened file: how many tables it has and its layout version. Garbage
// fails here.
CheckResult Inspect(sqlite3* db, int& tableCount, int& version) {
    {
        // Opening a connection does not read the file's content; this query is the first to need
        // its header and schema.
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
    // Another version counts as damaged, so Open moves such a file aside and starts afresh.
    // Raising kSchemaVersion without a migration does that to existing files.
    if (version != kSchemaVersion)
        return {Check::Damaged, "schema version " + std::to_string(version) + ", expected " +
                                    std::to_string(kSchemaVersion)};
    {
        // A missing table gives no rows rather than an error, so the comparison below catches it.
        // Ordering by cid keeps the columns in their declared order.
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
        // quick_check answers with the single row "ok" or with rows describing problems, so the
        // first row is enough to decide.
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
    sqlite3_busy_timeout(db, kWaitForLockMs);
    sqlite3_extended_result_codes(db, 1);

    int tableCount = 0, version = 0;
    if (auto r = Inspect(db, tableCount, version); r.check != Check::Ok) return r;
    // SQLite opens a file it may not write (write-protected, in a folder it may write) read-only
    // without a word.
    if (sqlite3_db_readonly(db, "main") == 1) return {Check::Failed, "the file is write-protected"};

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
        // One transaction: a new file cut short holds nothing, never a table of no version.
        if (auto r = Exec(db,
                          "BEGIN IMMEDIATE;"
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                          "PRAGMA user_version=1;"
                          "COMMIT;");
            r.check != Check::Ok)
            return r;
        return {Check::Ok, {}};
    }
    return Validate(db, version);
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as taken. A path that
    // cannot be examined counts as absent.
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

// Sets *out only on Ok, and the caller then owns the connection. On failure the handle is closed
// here, because SQLite usually returns one even when opening fails; closing null does nothing.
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

// Sets only g_db, and only once the table exists; Open sets g_readOnly itself. The new database
// has no tables and version 0, so Prepare creates the layout.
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

// Can still be null after EnsureOpen when even the database in memory could not be opened, so
// Upsert, DeleteKey and All check for it.
sqlite3* Db() {
    PrefsStore::EnsureOpen();
    return g_db;
}

// One stored row as the getters see it: its type is unknown when the file names another.
struct Row {
    std::optional<PrefsStore::Type> type;
    std::variant<int, float, std::string> value;
};

// The writes of the open transaction, and of any whose commit failed, by key: a value, or
// nullopt for a deleted key. Reads look here first.
std::map<std::string, std::optional<Row>, std::less<>> g_pending;
int g_depth = 0;
// A failed commit has been logged and none has succeeded since.
bool g_failing = false;
double g_lastRetry = -1e300;

bool BindValue(Statement& s, int index, const std::variant<int, float, std::string>& value) {
    sqlite3_stmt* st = s.Get();
    if (auto* i = std::get_if<int>(&value)) return sqlite3_bind_int(st, index, *i) == SQLITE_OK;
    if (auto* f = std::get_if<float>(&value)) {
        // SQLite keeps NaN as NULL.
        if (std::isnan(*f)) return sqlite3_bind_null(st, index) == SQLITE_OK;
        return sqlite3_bind_double(st, index, double(*f)) == SQLITE_OK;
    }
    return s.BindText(index, std::get<std::string>(value));
}

// Writes every pending change in one transaction. On failure the file keeps what it held and
// the changes stay pending; `failure` names the key and SQLite's reason.
bool WritePending(sqlite3* db, std::string& failure) {
    auto fail = [&](std::string_view what) {
        failure = std::string(what) + ": " + sqlite3_errmsg(db);
        // Some errors (a full disk, I/O) roll the transaction back by themselves.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
    Statement upsert(db,
                     "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    Statement remove(db, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.Ok() || !remove.Ok()) return fail("prepare");
    for (const auto& [key, row] : g_pending) {
        Statement& s = row ? upsert : remove;
        sqlite3_reset(s.Get());
        bool bound = s.BindText(1, key);
        if (row) bound = bound && s.BindText(2, TypeName(row->type.value_or(PrefsStore::Type::String))) &&
                         BindValue(s, 3, row->value);
        if (!bound || s.Step() != SQLITE_DONE) return fail(std::string(row ? "store \"" : "delete \"") + key + "\"");
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    return true;
}

// Commits what is pending unless a transaction is still open; true when nothing is left pending.
// Only the last commit, at exit, waits for another program's lock.
bool Flush(bool waitForLock = false) {
    if (g_depth > 0 || g_pending.empty()) return true;
    sqlite3* db = Db();
    if (!db) return false;
    std::string failure;
    sqlite3_busy_timeout(db, waitForLock ? kWaitForLockMs : 0);
    const bool written = WritePending(db, failure);
    sqlite3_busy_timeout(db, kWaitForLockMs);
    if (written) {
        if (g_failing) Log::Info("preference store " + g_file.string() + ": the changes that waited are written now");
        g_failing = false;
        g_pending.clear();
        return true;
    }
    // Told once, not at every try.
    if (!g_failing) {
        std::string keys;
        for (const auto& entry : g_pending) keys += (keys.empty() ? "" : ", ") + entry.first;
        Log::Error("preference store " + g_file.string() + ": cannot write " + keys + " (" + failure +
                   "); the file keeps what it held before, and the changes wait in memory to be tried again");
    }
    g_failing = true;
    return false;
}

// Sets a key, or deletes it (nullopt); committed at once outside a transaction.
bool Write(std::string_view key, std::optional<Row> row) {
    if (!Db()) return false;
    auto at = g_pending.find(key);
    if (at == g_pending.end())
        g_pending.emplace(std::string(key), std::move(row));
    else
        at->second = std::move(row);
    return Flush();
}

// Expects key, type and value in three consecutive columns starting at keyColumn, with the
// statement positioned on a row.
PrefsStore::Entry ReadEntry(sqlite3_stmt* stmt, int keyColumn) {
    PrefsStore::Entry e;
    auto key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, keyColumn));
    // The byte count is asked for after the text, so it measures the UTF-8 form just fetched; it
    // also keeps zero bytes inside a key.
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

// The row of one key: pending first, then the file.
std::optional<Row> Find(std::string_view key) {
    sqlite3* db = Db();
    if (auto at = g_pending.find(key); at != g_pending.end()) return at->second;
    if (!db) return std::nullopt;
    Statement stmt(db, "SELECT key, type, value FROM prefs WHERE key = ?1");
    if (!stmt.Ok() || !stmt.BindText(1, key)) return std::nullopt;
    int rc = stmt.Step();
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            Log::Error("preference store " + g_file.string() + ": cannot read \"" + std::string(key) +
                       "\": " + sqlite3_errmsg(db));
        return std::nullopt;
    }
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 1));
    return Row{TypeFromName(text ? text : ""), ReadEntry(stmt.Get(), 0).value};
}

// A "file:" address for SQLite, with the characters that mean something there escaped.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    // "/my saves/a#1" becomes "file:/my%20saves/a%231". The bytes are taken as unsigned so that
    // those of non-ASCII names compare above 0x7e and print as two hex digits.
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
    PrefsStore::Transaction all;
    for (auto& e : entries) {
        switch (e.type) {
            case PrefsStore::Type::Int: PrefsStore::SetInt(e.key, std::get<int>(e.value)); break;
            case PrefsStore::Type::Float: PrefsStore::SetFloat(e.key, std::get<float>(e.value)); break;
            case PrefsStore::Type::String: PrefsStore::SetString(e.key, std::get<std::string>(e.value)); break;
        }
    }
}

}  // namespace

namespace {

// Reads every entry; `query` opens the file read-only seeing its journal ("mode=ro") or as it is
// without it ("immutable=1").
PrefsStore::ReadResult ReadWith(const std::filesystem::path& file, const char* query) {
    using ReadResult = PrefsStore::ReadResult;
    ReadResult r;
    std::string uri = FileUri(file, query);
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

// The journal beside the file, when it holds anything.
bool HasJournal(const std::filesystem::path& file) {
    std::filesystem::path wal = file;
    wal += "-wal";
    std::error_code ec;
    const auto size = std::filesystem::file_size(wal, ec);
    return !ec && size > 0;
}

}  // namespace

PrefsStore::ReadResult PrefsStore::ReadFile(const std::filesystem::path& file) {
    if (!Exists(file)) return {ReadResult::Status::Missing, {}, {}};
    // Immutable when no journal is pending, so reading creates no -shm or -wal file beside it;
    // with a pending journal the read must see it.
    return ReadWith(file, HasJournal(file) ? "mode=ro" : "immutable=1");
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
        if (read.status == ReadResult::Status::Failed && HasJournal(file)) {
            // A full disk leaves no room to read the journal with: the file as of its last
            // checkpoint is what can be played; the journal stays for a later start.
            Log::Error("cannot read the journal of " + file.string() + " (" + read.reason +
                       "); playing with what the file held before it");
            read = ReadWith(file, "immutable=1");
        }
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
    // Does nothing while a store is open, so a caller wanting another file must call Open before
    // the first access.
    if (!g_db) Open(Paths::DataDir() / "prefs.sqlite");
}

bool PrefsStore::Close() {
    g_depth = 0;
    const bool written = !g_db || g_pending.empty() || Flush(true);
    if (!written)
        Log::Error("preference store " + g_file.string() + ": " + std::to_string(g_pending.size()) +
                   " changes could not be written and are lost");
    g_pending.clear();
    g_failing = false;
    g_lastRetry = -1e300;
    if (g_db) sqlite3_close(g_db);
    g_db = nullptr;
    g_file.clear();
    g_readOnly = false;
    return written;
}

bool PrefsStore::IsOpen() { return g_db != nullptr; }

// Both are needed, because Open sets g_readOnly even when the database in memory could not be
// opened.
bool PrefsStore::IsKeptOnlyInMemory() { return g_db && g_readOnly; }

std::filesystem::path PrefsStore::File() { return g_file; }

bool PrefsStore::HasKey(std::string_view key) { return Find(key).has_value(); }

std::optional<PrefsStore::Type> PrefsStore::GetType(std::string_view key) {
    auto row = Find(key);
    return row ? row->type : std::nullopt;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
    auto row = Find(key);
    return row && row->type == Type::Int ? std::get<int>(row->value) : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
    auto row = Find(key);
    return row && row->type == Type::Float ? std::get<float>(row->value) : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto row = Find(key);
    return row && row->type == Type::String ? std::get<std::string>(row->value) : std::string(defaultValue);
}

bool PrefsStore::SetInt(std::string_view key, int value) { return Write(key, Row{Type::Int, value}); }

bool PrefsStore::SetFloat(std::string_view key, float value) { return Write(key, Row{Type::Float, value}); }

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, Row{Type::String, std::string(value)});
}

bool PrefsStore::DeleteKey(std::string_view key) { return Write(key, std::nullopt); }

PrefsStore::Transaction::Transaction() { ++g_depth; }

PrefsStore::Transaction::~Transaction() {
    if (g_depth > 0 && --g_depth == 0) Flush();
}

bool PrefsStore::Commit() { return Flush(); }

void PrefsStore::RetryWaitingWrites(double now) {
    if (g_pending.empty() || g_depth > 0 || now - g_lastRetry < kRetrySeconds) return;
    g_lastRetry = now;
    Flush();
}

bool PrefsStore::HasUnsavedChanges() { return g_failing && !g_pending.empty(); }

std::vector<PrefsStore::Entry> PrefsStore::All() {
    std::vector<Entry> entries;
    sqlite3* db = Db();
    if (!db) return entries;
    {
        Statement s(db, "SELECT key, type, value FROM prefs ORDER BY key");
        if (!s.Ok()) return entries;
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) entries.push_back(ReadEntry(s.Get(), 0));
        if (rc != SQLITE_DONE)
            Log::Error("preference store " + g_file.string() + ": cannot list the keys: " + sqlite3_errmsg(db));
    }
    if (g_pending.empty()) return entries;
    // What waits in memory replaces or removes what the file holds.
    std::vector<Entry> merged;
    auto file = entries.begin();
    for (const auto& [key, row] : g_pending) {
        for (; file != entries.end() && file->key < key; ++file) merged.push_back(std::move(*file));
        if (file != entries.end() && file->key == key) ++file;
        if (row) merged.push_back({key, row->type.value_or(Type::String), row->value});
    }
    for (; file != entries.end(); ++file) merged.push_back(std::move(*file));
    return merged;
}

}  // namespace hw
