#include "platform/store/settings_store.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/engine/log.h"

namespace mb {
namespace fs = std::filesystem;

namespace {

// --- File format ---

// Marks the file as ours in the SQLite header ("MBST"); a file without it is not a settings store.
constexpr int APPLICATION_ID = 0x4D425354;
constexpr int SCHEMA_VERSION = 1;
// Long enough to ride out another connection's commit or checkpoint, short enough not to freeze
// the game when the file is held by someone else.
constexpr int BUSY_TIMEOUT_MS = 1000;

constexpr int KIND_INT = 1;
constexpr int KIND_FLOAT = 2;  // a NaN float is stored as NULL: SQLite cannot hold NaN
constexpr int KIND_STRING = 3;

// Compared verbatim with the stored schema: change it only together with SCHEMA_VERSION.
// `value` has no declared type so SQLite keeps every value exactly as bound.
constexpr const char* TABLE_SQL =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, "
    "CHECK ((kind = 1 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    " OR (kind = 2 AND typeof(value) IN ('real', 'null'))"
    " OR (kind = 3 AND typeof(value) = 'text'))) WITHOUT ROWID";

const char* const SIDE_FILES[] = {"-wal", "-shm", "-journal"};

// --- SQLite helpers ---

// A prepared statement that finalizes itself; used for the one-off statements of Open.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int PrepareCode() const { return rc_; }
    sqlite3_stmt* Get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Steps a persistent statement once and makes it ready for the next use.
int StepOnce(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))};
}

// Runs constant SQL (no outside input) that returns at most one row we may want a value from.
int RunConstant(sqlite3* db, const char* sql, std::string* firstColumn = nullptr) {
    Statement stmt(db, sql);
    if (stmt.PrepareCode() != SQLITE_OK) return stmt.PrepareCode();
    int rc;
    while ((rc = sqlite3_step(stmt.Get())) == SQLITE_ROW) {
        if (firstColumn != nullptr) *firstColumn = std::string(ColumnText(stmt.Get(), 0));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// --- Opening ---

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Neither the file nor any of its side files: a store that was never saved.
bool IsFresh(const fs::path& file) {
    bool fresh = !Exists(file);
    for (const char* side : SIDE_FILES) fresh = fresh && !Exists(file.string() + side);
    return fresh;
}

enum class Verdict { OK, BROKEN, UNAVAILABLE };

// Errors that say the file itself is bad; anything else (busy, I/O, read-only, out of memory)
// may pass, so the file is left where it is.
bool MeansBrokenFile(int rc) {
    switch (rc & 0xff) {
        case SQLITE_ERROR:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_CANTOPEN:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

struct Attempt {
    Verdict verdict = Verdict::OK;
    std::string reason;
    sqlite3* db = nullptr;
    int skippedRows = 0;
    bool valuesRead = false;  // the file's values are in the map
};

Attempt Fail(Attempt attempt, int rc, std::string what) {
    attempt.verdict = MeansBrokenFile(rc) ? Verdict::BROKEN : Verdict::UNAVAILABLE;
    const char* detail = attempt.db != nullptr ? sqlite3_errmsg(attempt.db) : sqlite3_errstr(rc);
    attempt.reason = std::move(what) + ": " + detail;
    return attempt;
}

Attempt Reject(Attempt attempt, std::string reason) {
    attempt.verdict = Verdict::BROKEN;
    // Integrity reports span lines; the log gets one.
    for (char& c : reason) {
        if (c == '\n') c = ' ';
    }
    attempt.reason = std::move(reason);
    return attempt;
}

int ReadIntPragma(sqlite3* db, const char* sql, int& out) {
    std::string text;
    int rc = RunConstant(db, sql, &text);
    if (rc == SQLITE_OK) out = std::atoi(text.c_str());
    return rc;
}

int CreateSchema(sqlite3* db) {
    int rc = RunConstant(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    // PRAGMA takes no bound parameters; these two are built from our own constants only.
    const std::string idPragma = "PRAGMA application_id = " + std::to_string(APPLICATION_ID);
    const std::string versionPragma = "PRAGMA user_version = " + std::to_string(SCHEMA_VERSION);
    for (const char* sql : {TABLE_SQL, idPragma.c_str(), versionPragma.c_str(), "COMMIT"}) {
        rc = RunConstant(db, sql);
        if (rc != SQLITE_OK) {
            if (!sqlite3_get_autocommit(db)) RunConstant(db, "ROLLBACK");
            return rc;
        }
    }
    return SQLITE_OK;
}

// Reads every row into `values`; rows that break the format are skipped and counted.
template <class Map>
int LoadRows(sqlite3* db, Map& values, int& skipped) {
    Statement stmt(db, "SELECT key, kind, value FROM settings");
    if (stmt.PrepareCode() != SQLITE_OK) return stmt.PrepareCode();
    sqlite3_stmt* s = stmt.Get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const int kind = sqlite3_column_int(s, 1);
        const int type = sqlite3_column_type(s, 2);
        std::string key(ColumnText(s, 0));
        if (kind == KIND_INT && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                values.insert_or_assign(std::move(key), static_cast<int>(v));
                continue;
            }
        } else if (kind == KIND_FLOAT && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
            const float v = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                : static_cast<float>(sqlite3_column_double(s, 2));
            values.insert_or_assign(std::move(key), v);
            continue;
        } else if (kind == KIND_STRING && type == SQLITE_TEXT) {
            values.insert_or_assign(std::move(key), std::string(ColumnText(s, 2)));
            continue;
        }
        ++skipped;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Opens `file`, checks it is a settings store (or creates one in a new/empty file), loads it,
// and switches it to WAL with full sync. Reads only until the file is known to be ours, so a
// foreign file is left byte for byte as it was.
template <class Map>
Attempt TryOpen(const fs::path& file, Map& values) {
    Attempt a;
    bool fresh = IsFresh(file);
    // A file we may not read or write (another user's, no permissions, a read-only file system)
    // is someone's store all the same: it is left where it is.
    std::error_code ec;
    if (Exists(file) && !fs::is_directory(file, ec) && access(file.c_str(), R_OK) != 0 &&
        (errno == EACCES || errno == EPERM)) {
        a.verdict = Verdict::UNAVAILABLE;
        a.reason = "no permission to read it";
        return a;
    }
    int rc =
        sqlite3_open_v2(file.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(std::move(a), rc, "cannot open");
    sqlite3_busy_timeout(a.db, BUSY_TIMEOUT_MS);
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Closing a connection on a file we reject must not checkpoint its WAL into it.
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    int appId = 0, version = 0;
    int objects = 0;
    std::string tableSql;
    // A file that was not there has no header or schema to read: each statement costs the page's
    // first frame (its code is compiled when first run).
    if (!fresh) {
        if ((rc = ReadIntPragma(a.db, "PRAGMA application_id", appId)) != SQLITE_OK ||
            (rc = ReadIntPragma(a.db, "PRAGMA user_version", version)) != SQLITE_OK) {
            return Fail(std::move(a), rc, "cannot read header");
        }
        Statement schema(a.db, "SELECT type, name, sql FROM sqlite_schema");
        if ((rc = schema.PrepareCode()) != SQLITE_OK)
            return Fail(std::move(a), rc, "cannot read schema");
        while ((rc = sqlite3_step(schema.Get())) == SQLITE_ROW) {
            ++objects;
            if (ColumnText(schema.Get(), 0) == "table" &&
                ColumnText(schema.Get(), 1) == "settings") {
                tableSql = std::string(ColumnText(schema.Get(), 2));
            }
        }
        if (rc != SQLITE_DONE) return Fail(std::move(a), rc, "cannot read schema");
        fresh = objects == 0 && appId == 0 && version == 0;
    }

    if (!fresh) {
        if (appId != APPLICATION_ID) return Reject(std::move(a), "not a settings store");
        if (version > SCHEMA_VERSION) {
            // A newer game wrote it: going back to an older one must not look like a reset.
            a.verdict = Verdict::UNAVAILABLE;
            a.reason = "written by a newer version of the game (store version " +
                       std::to_string(version) + ")";
            return a;
        }
        if (version != SCHEMA_VERSION) {
            return Reject(std::move(a), "unknown store version " + std::to_string(version));
        }
        if (objects != 1 || tableSql != TABLE_SQL) return Reject(std::move(a), "unexpected schema");
        // Rows breaking the CHECK are bad values, skipped on load; the check is about structure.
        std::string check;
        rc = RunConstant(a.db, "PRAGMA ignore_check_constraints = ON");
        if (rc == SQLITE_OK) rc = RunConstant(a.db, "PRAGMA quick_check(1)", &check);
        if (rc == SQLITE_OK) rc = RunConstant(a.db, "PRAGMA ignore_check_constraints = OFF");
        if (rc != SQLITE_OK) {
            return Fail(std::move(a), rc, "integrity check failed");
        }
        if (check != "ok") return Reject(std::move(a), "damaged: " + check);
        if ((rc = LoadRows(a.db, values, a.skippedRows)) != SQLITE_OK) {
            values.clear();  // a partial view would mix old and missing values
            return Fail(std::move(a), rc, "cannot read values");
        }
    }
    a.valuesRead = true;

    // The file is ours from here on; failures now are about using it, not about its content.
    if (sqlite3_db_readonly(a.db, "main") == 1) {
        a.verdict = Verdict::UNAVAILABLE;
        a.reason = "file is read-only";
        return a;
    }
    std::string mode;
#ifdef __EMSCRIPTEN__
    // The browser's file system has no shared memory for the WAL index; in exclusive mode SQLite
    // keeps it in the heap instead. One page is the only user of the file anyway.
    RunConstant(a.db, "PRAGMA locking_mode = EXCLUSIVE");
#endif
    rc = RunConstant(a.db, "PRAGMA journal_mode = WAL", &mode);
    if (rc == SQLITE_OK && mode != "wal")
        rc = SQLITE_IOERR;  // e.g. a file system without shared memory
    if (rc == SQLITE_OK) rc = RunConstant(a.db, "PRAGMA synchronous = FULL");
    if (rc == SQLITE_OK && fresh) rc = CreateSchema(a.db);
    if (rc != SQLITE_OK) {
        Attempt failed = Fail(std::move(a), rc, "cannot prepare for writing");
        failed.verdict = Verdict::UNAVAILABLE;
        return failed;
    }
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return a;
}

// --- Moving a broken file aside ---

// Makes a rename or file creation in `dir` durable.
void SyncDirectory(const fs::path& dir) {
    const fs::path d = dir.empty() ? fs::path(".") : dir;
    int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames `file` (and its SQLite side files, first, so a stale WAL never meets a fresh store)
// to a free "<file>.broken-<stamp>[-N]" name. Returns the new name, or nullopt with `error`.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const std::string base = file.string() + ".broken-" + LocalStamp();
    fs::path target;
    for (int n = 1; n <= 1000 && target.empty(); ++n) {
        const fs::path candidate = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = Exists(candidate);
        for (const char* side : SIDE_FILES) taken = taken || Exists(candidate.string() + side);
        if (!taken) target = candidate;
    }
    if (target.empty()) {
        error = "no free name next to it";
        return std::nullopt;
    }
    std::error_code ec;
    for (const char* side : SIDE_FILES) {
        const fs::path from = file.string() + side;
        if (Exists(from)) fs::rename(from, target.string() + side, ec);
        if (ec) break;
    }
    if (!ec) fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    SyncDirectory(file.parent_path());
    return target;
}

}  // namespace

// --- One game per store ---

// A store is used by one running game at a time: the game holds an advisory lock on a file next
// to it for as long as the store is open. Within one process the lock is shared (a store may be
// reopened before the old object goes), so it is counted here.
class StoreLocks {
  public:
    // False when another process holds the store.
    bool Acquire(const std::string& path) {
        std::lock_guard lock(mutex_);
        auto it = held_.find(path);
        if (it != held_.end()) {
            ++it->second.users;
            return true;
        }
        const int fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // Without a lock file (a read-only folder) nothing can be saved anyway; let it pass.
        if (fd < 0) return true;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return errno != EWOULDBLOCK;
        }
        held_.emplace(path, Held{fd, 1});
        return true;
    }
    void Release(const std::string& path) {
        std::lock_guard lock(mutex_);
        auto it = held_.find(path);
        if (it == held_.end() || --it->second.users > 0) return;
        ::close(it->second.fd);  // closing drops the lock
        held_.erase(it);
    }

  private:
    struct Held {
        int fd;
        int users;
    };
    std::mutex mutex_;
    std::map<std::string, Held> held_;
};

StoreLocks& Locks() {
    static StoreLocks locks;
    return locks;
}

// --- Open and close ---

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore());
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file) {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->path_ = file;
    store->backing_ = Backing::UNAVAILABLE;

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        store->unavailableReason_ = "cannot create its directory: " + ec.message();
        Log("settings store {} cannot be used ({}); starting with defaults, saves will fail",
            file.string(), store->unavailableReason_);
        return store;
    }

    if (!Locks().Acquire(file.string())) {
        // Read what is there, touch nothing: the other game owns the file.
        Attempt look = TryOpen(file, store->values_);
        if (look.verdict != Verdict::OK) store->values_.clear();
        sqlite3_close_v2(look.db);
        store->unavailableReason_ = "another game is using this save";
        Log("settings store {} cannot be used ({}); starting with what could be read, saves will "
            "fail",
            file.string(), store->unavailableReason_);
        return store;
    }
    store->locked_ = true;

    // Nothing to read yet: the file is made by the first save. Until then the game does not run
    // (nor, in a page, compile) any of SQLite.
    if (IsFresh(file)) {
        store->backing_ = Backing::FILE;
        return store;
    }
    Attempt attempt = TryOpen(file, store->values_);
    if (attempt.verdict == Verdict::BROKEN) {
        sqlite3_close_v2(attempt.db);
        store->values_.clear();
        std::string moveError;
        std::optional<fs::path> aside = MoveAside(file, moveError);
        if (!aside) {
            store->unavailableReason_ = attempt.reason + "; could not move it aside: " + moveError;
            Log("settings store {} cannot be used ({}); starting with defaults, saves will fail",
                file.string(), store->unavailableReason_);
            return store;
        }
        store->movedAside_ = aside->string();
        const std::string why = attempt.reason;
        attempt = TryOpen(file, store->values_);
        if (attempt.verdict == Verdict::OK) {
            Log("settings store {} could not be read ({}); moved it to {} and started with "
                "defaults",
                file.string(), why, *store->movedAside_);
        } else {
            attempt.verdict = Verdict::UNAVAILABLE;
            Log("settings store {} could not be read ({}); moved it to {}; a new store cannot be "
                "created ({}), saves will fail",
                file.string(), why, *store->movedAside_, attempt.reason);
        }
    } else if (attempt.verdict == Verdict::UNAVAILABLE) {
        Log("settings store {} cannot be used ({}); starting with what could be read, saves will "
            "fail",
            file.string(), attempt.reason);
    }
    if (attempt.skippedRows > 0) {
        Log("settings store {}: ignored {} stored value(s) of unknown type", file.string(),
            attempt.skippedRows);
    }

    if (attempt.verdict != Verdict::OK) {
        sqlite3_close_v2(attempt.db);
        store->unavailableReason_ = attempt.reason;
        return store;
    }
    store->db_ = attempt.db;
    if (store->movedAside_) SyncDirectory(file.parent_path());

    store->backing_ = Backing::FILE;
    return store;
}

// Made at the first save, not at open: a game that starts and saves nothing later never compiles
// them, and the first frame does not wait for them.
bool SettingsStore::PrepareWrites() {
    if (deleteAll_) return true;
    const auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        return *stmt || sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt,
                                           nullptr) == SQLITE_OK;
    };
    return prepare("BEGIN IMMEDIATE", &begin_) && prepare("COMMIT", &commit_) &&
           prepare("ROLLBACK", &rollback_) &&
           prepare("INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)",
                   &upsert_) &&
           prepare("DELETE FROM settings WHERE key = ?1", &deleteOne_) &&
           prepare("DELETE FROM settings", &deleteAll_);
}

SettingsStore::~SettingsStore() {
    StopWriter();
    Close();
    if (locked_) Locks().Release(path_.string());
}

void SettingsStore::Close() {
    for (sqlite3_stmt** stmt :
         {&begin_, &commit_, &rollback_, &upsert_, &deleteOne_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// --- Reads and writes (memory only) ---

const SettingsStore::Value* SettingsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key);
    const int* i = v != nullptr ? std::get_if<int>(v) : nullptr;
    return i != nullptr ? *i : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    const float* f = v != nullptr ? std::get_if<float>(v) : nullptr;
    return f != nullptr ? *f : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    const std::string* s = v != nullptr ? std::get_if<std::string>(v) : nullptr;
    return s != nullptr ? *s : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void SettingsStore::MarkDirty(std::string_view key) {
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SettingsStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    MarkDirty(key);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    // Marked even when absent from memory: the file may hold a row we skipped as unreadable.
    MarkDirty(key);
}

void SettingsStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

// --- Save ---

bool SettingsStore::Save() {
    if (backing_ == Backing::MEMORY) {
        dirty_.clear();
        clearAll_ = false;
        return true;
    }
    if (backing_ == Backing::UNAVAILABLE) {
        Log("settings store {}: not saved ({})", path_.string(), unavailableReason_);
        return false;
    }
    WaitForWriter();
    // A first save makes the file even with nothing to write, so a saved store always has one.
    if (dirty_.empty() && !clearAll_ && db_) return true;
    const Batch batch = TakeBatch();
    std::string error;
    if (Commit(batch, error)) {
        lastFailure_.clear();
        return true;
    }
    lastFailure_ = error;
    LogKept("save", error, batch.changes.size() + (batch.clearAll ? 1 : 0));
    // Kept for the next save, unless written again since.
    clearAll_ = clearAll_ || batch.clearAll;
    for (const auto& change : batch.changes) MarkDirty(change.first);
    return false;
}

void SettingsStore::SaveInBackground() {
#ifdef MEADOWBY_NO_THREADS
    Save();
    return;
#endif
    if (backing_ != Backing::FILE) {
        Save();
        return;
    }
    if (dirty_.empty() && !clearAll_) return;
    Batch batch = TakeBatch();
    std::lock_guard lock(writerMutex_);
    if (!writer_.joinable()) writer_ = std::thread(&SettingsStore::WriterLoop, this);
    handed_.push_back(std::move(batch));
    writerWake_.notify_one();
}

SettingsStore::Batch SettingsStore::TakeBatch() {
    Batch batch;
    batch.clearAll = clearAll_;
    batch.changes.reserve(dirty_.size());
    for (const std::string& key : dirty_) {
        const Value* v = Find(key);
        batch.changes.emplace_back(key, v ? std::optional<Value>(*v) : std::nullopt);
    }
    dirty_.clear();
    clearAll_ = false;
    return batch;
}

void SettingsStore::SetWrittenHook(std::function<void()> hook) {
    WrittenHook() = std::move(hook);
}

std::function<void()>& SettingsStore::WrittenHook() {
    static std::function<void()> hook;
    return hook;
}

bool SettingsStore::CreateFile(std::string& error) {
    std::unordered_map<std::string, Value, StringHash, std::equal_to<>> none;
    Attempt made = TryOpen(path_, none);
    if (made.verdict != Verdict::OK) {
        sqlite3_close_v2(made.db);
        error = made.reason;
        return false;
    }
    db_ = made.db;
    SyncDirectory(path_.parent_path());
    return true;
}

bool SettingsStore::Commit(const Batch& batch, std::string& error) {
    if (!db_ && !CreateFile(error)) return false;
    if (WriteBatch(batch)) {
        if (const auto& hook = WrittenHook()) hook();
        return true;
    }
    error = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_) && rollback_) StepOnce(rollback_);
    return false;
}

void SettingsStore::LogKept(std::string_view how, const std::string& error, size_t changes) const {
    Log("settings store {}: {} failed ({}); {} change(s) kept for the next save", path_.string(),
        how, error, changes);
}

void SettingsStore::WriterLoop() {
    std::unique_lock lock(writerMutex_);
    for (;;) {
        writerWake_.wait(lock, [this] { return stopWriter_ || !handed_.empty(); });
        // Everything handed over is written before the writer stops.
        if (handed_.empty()) return;
        // Whatever waits is written in one transaction: later changes of a key come later.
        Batch batch = std::move(handed_.front());
        handed_.pop_front();
        for (; !handed_.empty(); handed_.pop_front()) {
            Batch& next = handed_.front();
            if (next.clearAll) batch = Batch{.clearAll = true, .changes = {}};
            for (auto& change : next.changes) batch.changes.push_back(std::move(change));
        }
        writing_ = true;
        lock.unlock();
        std::string error;
        const bool written = Commit(batch, error);
        lock.lock();
        if (!written) failed_.emplace_back(std::move(batch), std::move(error));
        writing_ = false;
        if (handed_.empty()) writerIdle_.notify_all();
    }
}

void SettingsStore::WaitForWriter() {
    std::unique_lock lock(writerMutex_);
    writerIdle_.wait(lock, [this] { return handed_.empty() && !writing_; });
    // What the writer could not write is pending again; a newer write of the same key is the one
    // memory holds, so marking the key is enough.
    for (const auto& [batch, error] : failed_) {
        lastFailure_ = error;
        LogKept("background save", error, batch.changes.size() + (batch.clearAll ? 1 : 0));
        if (batch.clearAll) {
            clearAll_ = true;
            for (const auto& entry : values_) MarkDirty(entry.first);
        }
        for (const auto& change : batch.changes) MarkDirty(change.first);
    }
    failed_.clear();
}

void SettingsStore::StopWriter() {
    {
        std::lock_guard lock(writerMutex_);
        stopWriter_ = true;
        writerWake_.notify_one();
    }
    if (writer_.joinable()) writer_.join();
}

// One transaction: with WAL and synchronous=FULL the COMMIT is the single durable step.
bool SettingsStore::WriteBatch(const Batch& batch) {
    if (!PrepareWrites() || StepOnce(begin_) != SQLITE_DONE) return false;
    if (batch.clearAll && StepOnce(deleteAll_) != SQLITE_DONE) return false;
    for (const auto& [key, value] : batch.changes) {
        sqlite3_stmt* stmt = value ? upsert_ : deleteOne_;
        BindText(stmt, 1, key);
        if (value) {
            const Value& v = *value;
            if (const int* i = std::get_if<int>(&v)) {
                sqlite3_bind_int(stmt, 2, KIND_INT);
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(stmt, 2, KIND_FLOAT);
                sqlite3_bind_double(stmt, 3, *f);  // SQLite itself turns NaN into NULL
            } else {
                sqlite3_bind_int(stmt, 2, KIND_STRING);
                BindText(stmt, 3, std::get<std::string>(v));
            }
        }
        if (StepOnce(stmt) != SQLITE_DONE) return false;
    }
    return StepOnce(commit_) == SQLITE_DONE;
}

std::optional<std::string> SettingsStore::Problem() const {
    if (backing_ == Backing::UNAVAILABLE) return unavailableReason_;
    if (!lastFailure_.empty()) return lastFailure_;
    return std::nullopt;
}

std::optional<std::string> SettingsStore::ValueText(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) return std::nullopt;
    if (auto* i = std::get_if<int>(v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(v)) return fmt::format("{}", *f);
    return std::get<std::string>(*v);
}

}  // namespace mb
