// The settings store: typed int / float / string values under string keys, read from memory and
// made durable on disk (SQLite, WAL, full sync) only by an explicit Save(), which is atomic.
// KeyValueStore is the interface other stores (e.g. an encrypting wrapper) implement or wrap.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mb {

// A read of a missing key, or of a key stored with another type, returns the caller's default.
// Writes are visible to the next read at once and reach the backing storage only on Save().
// Not thread-safe: one store is used from one thread.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    // Defaults are repeated unchanged by implementations, so a call through either type agrees.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = "") const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every write since the last successful Save durable, all or nothing. On failure returns
    // false, logs one line and keeps the writes pending for the next Save.
    virtual bool Save() = 0;
    // The same without waiting: the writes so far are handed to a writer that makes them durable
    // soon, all or nothing, while the caller goes on. A later Save() waits for it first.
    virtual void SaveInBackground() { Save(); }
};

// SQLite-backed store. The file holds one table (key, type, value) and is opened in WAL mode with
// synchronous=FULL, so a Save() that returned survives a kill or power cut, and a kill before or
// during Save() leaves the previous saved state intact.
//
// The destructor closes the file WITHOUT saving: writes made since the last Save() or
// SaveInBackground() are discarded (what was handed to the writer is finished first). The game's
// "kill" relies on this; call Save() first to keep them.
//
// SaveInBackground() copies the changed values and hands them to one writer thread, so a frame
// never waits for the disk; the file is touched only by that thread while it writes and by the
// calling thread after it has waited for the writer to be idle.
class SettingsStore final : public KeyValueStore {
  public:
    // Opens the store file, creating its directory if needed; a missing file is made by the first
    // Save() (so a start that saves nothing runs no SQLite at all). Never fails:
    // - a file that cannot be opened or is not a valid store (not SQLite, another schema, damaged)
    //   is moved aside to "<name>.broken-YYYYMMDD-HHMMSS" (with "-N" added if that exists) together
    //   with its -wal/-shm/-journal files, never deleted; a fresh store is created and one log line
    //   says where the old file went;
    // - if the file is valid but cannot be used now (locked by another process, read-only, I/O
    //   error, directory cannot be created) it is left alone: the store starts with what could be
    //   read (or empty), works in memory, and Save() fails with a log line.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);
    // A store without a file, for tests: Save() succeeds and keeps nothing.
    static std::unique_ptr<SettingsStore> InMemory();

    ~SettingsStore() override;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;
    void SaveInBackground() override;

    // Runs after every write that reached a store file (on the thread that wrote it): the browser
    // copies the files to its own storage then. One hook for the process; empty for none.
    static void SetWrittenHook(std::function<void()> hook);

    // The stored value as text whatever its type (floats as the shortest exact decimal), or
    // nullopt when the key is missing; for the play-script driver and the log.
    std::optional<std::string> ValueText(std::string_view key) const;
    // The store file; empty for InMemory().
    const std::filesystem::path& Path() const { return path_; }
    // Where a broken store file was moved on Open, if it was.
    std::optional<std::string> MovedAsidePath() const { return movedAside_; }
    // Why progress cannot be kept now (the file cannot be used, or the last save failed), or
    // nothing while saves work.
    std::optional<std::string> Problem() const;

  private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Value = std::variant<int, float, std::string>;
    using KeySet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

    enum class Backing { MEMORY, FILE, UNAVAILABLE };

    // The changes one save makes: a key with no value is deleted.
    struct Batch {
        bool clearAll = false;
        std::vector<std::pair<std::string, std::optional<Value>>> changes;
    };

    SettingsStore() = default;
    const Value* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);
    void MarkDirty(std::string_view key);
    // The pending changes as a batch; nothing is pending afterwards.
    Batch TakeBatch();
    // Makes the store file at the first save of a store that had none; false with the reason.
    bool CreateFile(std::string& error);
    // The statements a save runs, prepared once; false when one cannot be.
    bool PrepareWrites();
    bool WriteBatch(const Batch& batch);
    // Writes the batch or, when that fails, rolls back; false with the reason on failure.
    bool Commit(const Batch& batch, std::string& error);
    void LogKept(std::string_view how, const std::string& error, size_t changes) const;
    // Waits until the writer has written everything handed to it; what it could not write is
    // pending again.
    void WaitForWriter();
    void WriterLoop();
    static std::function<void()>& WrittenHook();
    void StopWriter();
    void Close();

    std::filesystem::path path_;
    std::optional<std::string> movedAside_;
    Backing backing_ = Backing::MEMORY;
    std::string unavailableReason_;
    std::string lastFailure_;  // of the last save, "" after a successful one
    bool locked_ = false;      // holds the one-game lock of path_

    std::unordered_map<std::string, Value, StringHash, std::equal_to<>> values_;
    KeySet dirty_;           // keys written or deleted since the last Save
    bool clearAll_ = false;  // DeleteAll since the last Save: wipe the table before writing dirty_

    std::mutex writerMutex_;
    std::condition_variable writerWake_;
    std::condition_variable writerIdle_;
    std::deque<Batch> handed_;  // waiting for the writer
    // What the writer could not write, with the reason; logged by the thread that waits for it.
    std::vector<std::pair<Batch, std::string>> failed_;
    bool writing_ = false;
    bool stopWriter_ = false;
    std::thread writer_;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace mb
