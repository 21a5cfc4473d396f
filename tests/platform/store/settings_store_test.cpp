#include "platform/store/settings_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <regex>
#include <thread>
#include <vector>

#include "platform/engine/log.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// --- Helpers ---

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Runs constant SQL on `file` through a separate connection, as another program would.
// With `keepWal` the connection closes without checkpointing, as if the program had been killed.
void RawExec(const fs::path& file, const char* sql, bool keepWal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Runs `child` in a forked process, which must end itself (_exit or a signal); returns the
// wait status. Nothing is open in the parent at the time, so no connection crosses the fork.
int RunChild(const std::function<void()>& child) {
    pid_t pid = fork();
    if (pid == 0) {
        child();
        _exit(99);  // the child forgot to end itself
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;  // tells -0.0 from 0.0
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mb-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        previousSink_ = mb::SetLogSink([this](const std::string& line) { logs_.push_back(line); });
    }
    void TearDown() override {
        mb::SetLogSink(previousSink_);
        fs::remove_all(dir_);
    }
    fs::path File() const { return dir_ / "settings.db"; }
    std::unique_ptr<mb::SettingsStore> Reopen() { return mb::SettingsStore::Open(File()); }

    fs::path dir_;
    std::vector<std::string> logs_;
    mb::LogSink previousSink_;
};

// --- Values and types ---

struct Sample {
    std::string key;
    std::variant<int, float, std::string> value;
};

std::vector<Sample> Samples() {
    using namespace std::string_literals;
    return {
        {"zero", 0},
        {"int.min", INT_MIN},
        {"int.max", INT_MAX},
        {"half", 0.5f},
        {"negative zero", -0.0f},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"-inf", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"empty", ""s},
        {"text", "Grüße, 🐄"s},
        {"numeric text", "123"s},
        {"embedded nul", "a\0b"s},
        {"long", std::string(100000, 'x')},
        {"", "empty key"s},
        {"'; DROP TABLE settings; --", "quoted key"s},
        {"key\0nul"s, 7},
    };
}

void ExpectSamples(const mb::SettingsStore& store) {
    for (const Sample& s : Samples()) {
        SCOPED_TRACE("key " + s.key);
        EXPECT_TRUE(store.HasKey(s.key));
        if (const int* i = std::get_if<int>(&s.value)) {
            EXPECT_EQ(store.GetInt(s.key, -5), *i);
        } else if (const float* f = std::get_if<float>(&s.value)) {
            const float got = store.GetFloat(s.key, -5.0f);
            EXPECT_TRUE(SameFloat(got, *f)) << got << " vs " << *f;
        } else {
            EXPECT_EQ(store.GetString(s.key, "default"), std::get<std::string>(s.value));
        }
    }
}

TEST_F(SettingsStoreTest, ValuesSurviveSaveAndReopen) {
    auto store = Reopen();
    for (const Sample& s : Samples()) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) store->SetInt(s.key, v);
                if constexpr (std::is_same_v<T, float>) store->SetFloat(s.key, v);
                if constexpr (std::is_same_v<T, std::string>) store->SetString(s.key, v);
            },
            s.value);
    }
    ExpectSamples(*store);
    ASSERT_TRUE(store->Save());
    store.reset();

    store = Reopen();
    EXPECT_EQ(store->Path(), File());
    EXPECT_EQ(store->MovedAsidePath(), std::nullopt);
    ExpectSamples(*store);
    EXPECT_THAT(logs_, ::testing::IsEmpty());
}

TEST_F(SettingsStoreTest, CreatesMissingDirectory) {
    const fs::path nested = dir_ / "a" / "b" / "settings.db";
    auto store = mb::SettingsStore::Open(nested);
    store->SetInt("coins", 12);
    ASSERT_TRUE(store->Save());
    store.reset();
    EXPECT_TRUE(fs::is_regular_file(nested));
    EXPECT_EQ(mb::SettingsStore::Open(nested)->GetInt("coins"), 12);
}

// A store that was never saved has no file; its first save makes one, even with nothing to write.
TEST_F(SettingsStoreTest, TheFileIsMadeByTheFirstSave) {
    Reopen()->SetInt("coins", 3);
    EXPECT_FALSE(fs::exists(File())) << "a store closed without a save leaves nothing";

    auto store = Reopen();
    EXPECT_FALSE(fs::exists(File()));
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(fs::is_regular_file(File()));
    store->SetInt("coins", 4);
    store->SaveInBackground();
    store.reset();
    EXPECT_EQ(Reopen()->GetInt("coins"), 4);
    EXPECT_THAT(logs_, ::testing::IsEmpty());
}

// A file that cannot be made at the first save fails that save, keeps its changes and says why;
// a later save that can make it writes them all.
TEST_F(SettingsStoreTest, AFirstSaveThatCannotMakeTheFileKeepsItsChanges) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "in the background" : "at once");
        auto store = Reopen();
        fs::create_directory(File());  // something else took the file's place meanwhile
        store->SetInt("coins", 7);
        if (background) {
            store->SaveInBackground();
            EXPECT_FALSE(store->Save()) << "its changes are pending again and fail the same way";
        } else {
            EXPECT_FALSE(store->Save());
        }
        ASSERT_TRUE(store->Problem().has_value());
        EXPECT_THAT(*store->Problem(), HasSubstr("cannot open"));
        EXPECT_EQ(store->GetInt("coins"), 7);

        fs::remove(File());
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(store->Problem(), std::nullopt);
        store.reset();
        EXPECT_EQ(Reopen()->GetInt("coins"), 7);
        fs::remove(File());
        logs_.clear();
    }
}

TEST_F(SettingsStoreTest, TypedReadsReturnDefaultOnMissingOrOtherType) {
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // -1 / -1.5 / "dflt" are the defaults passed below.
    const Case cases[] = {
        {"int", 7, -1.5f, "dflt"},
        {"float", -1, 2.5f, "dflt"},
        {"string", -1, -1.5f, "42"},
        {"missing", -1, -1.5f, "dflt"},
        {"int then string", -1, -1.5f, "later"},
    };
    auto store = Reopen();
    store->SetInt("int", 7);
    store->SetFloat("float", 2.5f);
    store->SetString("string", "42");
    store->SetInt("int then string", 3);
    store->SetString("int then string", "later");

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopen");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
            EXPECT_EQ(store->GetFloat(c.key, -1.5f), c.asFloat);
            EXPECT_EQ(store->GetString(c.key, "dflt"), c.asString);
        }
        EXPECT_EQ(store->GetInt("missing"), 0);
        EXPECT_EQ(store->GetFloat("missing"), 0.0f);
        EXPECT_EQ(store->GetString("missing"), "");
        ASSERT_TRUE(store->Save());
        store = Reopen();
    }
}

// --- Save, discard, delete ---

TEST_F(SettingsStoreTest, UnsavedWritesAreLostOnClose) {
    const std::pair<const char*, std::function<void(mb::SettingsStore&)>> edits[] = {
        {"set, add, delete, retype",
         [](mb::SettingsStore& s) {
             s.SetInt("coins", 999);
             s.SetInt("new", 1);
             s.DeleteKey("name");
             s.SetString("level", "ten");
         }},
        {"delete all", [](mb::SettingsStore& s) { s.DeleteAll(); }},
    };
    for (const auto& [label, edit] : edits) {
        SCOPED_TRACE(label);
        fs::remove_all(dir_);
        auto store = Reopen();
        store->SetInt("coins", 10);
        store->SetString("name", "Daisy");
        store->SetFloat("level", 3.5f);
        ASSERT_TRUE(store->Save());
        edit(*store);
        store.reset();

        store = Reopen();
        EXPECT_EQ(store->GetInt("coins"), 10);
        EXPECT_EQ(store->GetString("name"), "Daisy");
        EXPECT_EQ(store->GetFloat("level"), 3.5f);
        EXPECT_FALSE(store->HasKey("new"));
    }
}

TEST_F(SettingsStoreTest, HasKeyDeleteKeyAndDeleteAllSurviveSave) {
    auto store = Reopen();
    for (const char* key : {"a", "b", "c"}) store->SetInt(key, 1);
    ASSERT_TRUE(store->Save());

    store->DeleteKey("b");
    store->SetInt("c", 2);
    store->DeleteKey("c");  // written then deleted before a save: gone from the file too
    store->DeleteKey("a");
    store->SetString("a", "back");  // deleted then written: the write wins
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("b"));
    ASSERT_TRUE(store->Save());
    store = Reopen();
    EXPECT_EQ(store->GetString("a"), "back");
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    store->SetInt("after", 5);  // a write after DeleteAll is kept
    ASSERT_TRUE(store->Save());
    store = Reopen();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("after"), 5);
}

TEST_F(SettingsStoreTest, InMemoryStoreSavesNothingToDisk) {
    auto store = mb::SettingsStore::InMemory();
    store->SetInt("coins", 3);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->GetInt("coins"), 3);
    EXPECT_TRUE(store->Path().empty());
    EXPECT_TRUE(fs::is_empty(dir_));
}

// --- Kills ---

struct KillCase {
    const char* label;
    bool save;
    bool bySignal;  // SIGKILL, else _exit without closing
};

TEST_F(SettingsStoreTest, KillKeepsExactlyWhatWasSaved) {
    const KillCase cases[] = {
        {"saved, SIGKILL", true, true},
        {"saved, _exit", true, false},
        {"not saved, SIGKILL", false, true},
        {"not saved, _exit", false, false},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(dir_);
        {
            auto store = Reopen();
            store->SetInt("coins", 1);
            store->SetString("name", "Daisy");
            ASSERT_TRUE(store->Save());
        }
        const int status = RunChild([&] {
            auto store = Reopen();
            store->SetInt("coins", 2);
            store->SetFloat("hunger", 0.25f);
            store->DeleteKey("name");
            if (c.save && !store->Save()) _exit(3);
            store->SetInt("coins", 1000);  // never saved, whatever the case
            store->SetInt("unsaved", 1);
            if (c.bySignal) raise(SIGKILL);
            _exit(0);
        });
        if (c.bySignal) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }

        auto store = Reopen();
        EXPECT_EQ(store->MovedAsidePath(), std::nullopt);
        EXPECT_FALSE(store->HasKey("unsaved"));
        if (c.save) {
            EXPECT_EQ(store->GetInt("coins"), 2);
            EXPECT_EQ(store->GetFloat("hunger"), 0.25f);
            EXPECT_FALSE(store->HasKey("name"));
        } else {
            EXPECT_EQ(store->GetInt("coins"), 1);
            EXPECT_FALSE(store->HasKey("hunger"));
            EXPECT_EQ(store->GetString("name"), "Daisy");
        }
    }
}

// A kill at an arbitrary point, usually inside Save(), leaves one whole generation: never a mix,
// and never older than the last Save() that returned.
TEST_F(SettingsStoreTest, KillDuringSavesLeavesOneWholeGeneration) {
    constexpr int KEYS = 300;
    std::mt19937 rng(7);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(dir_);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            auto store = Reopen();
            for (int gen = 1;; ++gen) {
                for (int k = 0; k < KEYS; ++k) store->SetInt("k" + std::to_string(k), gen);
                if (!store->Save()) _exit(3);
                if (write(pipeFds[1], &gen, sizeof gen) != sizeof gen) _exit(4);
            }
        }
        close(pipeFds[1]);
        int reported = 0;
        for (int i = 0; i < 3; ++i) ASSERT_EQ(read(pipeFds[0], &reported, sizeof reported), 4);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 5000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        for (int gen; read(pipeFds[0], &gen, sizeof gen) == sizeof gen;) reported = gen;
        close(pipeFds[0]);

        auto store = Reopen();
        const int gen = store->GetInt("k0", -1);
        EXPECT_GE(gen, reported);
        EXPECT_LE(gen, reported + 1);
        int mixed = 0;
        for (int k = 0; k < KEYS; ++k) mixed += store->GetInt("k" + std::to_string(k), -1) != gen;
        EXPECT_EQ(mixed, 0);
    }
}

// --- Saves in the background ---

TEST_F(SettingsStoreTest, BackgroundSavesKeepTheirOrderAndFinishBeforeClose) {
    {
        auto store = Reopen();
        for (int i = 1; i <= 50; ++i) {
            store->SetInt("coins", i);
            store->SetString("note", "n" + std::to_string(i));
            if (i == 20) store->DeleteKey("note");
            store->SaveInBackground();
        }
        store->SetInt("unsaved", 1);  // never handed over: gone with the close
    }
    auto store = Reopen();
    EXPECT_EQ(store->GetInt("coins"), 50);
    EXPECT_EQ(store->GetString("note"), "n50");
    EXPECT_FALSE(store->HasKey("unsaved"));

    // A plain Save after background ones waits for them: the later value wins on disk.
    store->SetInt("coins", 60);
    store->SaveInBackground();
    store->SetInt("coins", 61);
    EXPECT_TRUE(store->Save());
    store = Reopen();
    EXPECT_EQ(store->GetInt("coins"), 61);
}

TEST_F(SettingsStoreTest, ABackgroundSaveThatFailsIsKeptForTheNextSave) {
    auto store = Reopen();
    store->SetInt("coins", 1);
    ASSERT_TRUE(store->Save());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("coins", 2);
    store->SetInt("eggs", 7);
    store->SaveInBackground();  // the writer waits out the lock, then gives up
    EXPECT_FALSE(store->Save()) << "still locked";
    ASSERT_FALSE(logs_.empty());
    EXPECT_THAT(logs_[0], HasSubstr("background save failed"));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->Save());
    store = Reopen();
    EXPECT_EQ(store->GetInt("coins"), 2);
    EXPECT_EQ(store->GetInt("eggs"), 7);
}

// The statements a save runs are made at the first save: one that cannot be made then fails
// that save like any other, and its changes wait for the next.
TEST_F(SettingsStoreTest, AFirstSaveThatCannotPrepareKeepsItsChanges) {
    Reopen()->Save();
    std::string tableSql;
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &raw), SQLITE_OK);
        sqlite3_exec(
            raw, "SELECT sql FROM sqlite_schema WHERE name = 'settings'",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0];
                return 0;
            },
            &tableSql, nullptr);
        sqlite3_close(raw);
    }
    ASSERT_FALSE(tableSql.empty());

    auto store = Reopen();
    RawExec(File(), "DROP TABLE settings");
    store->SetInt("coins", 5);
    EXPECT_FALSE(store->Save());
    EXPECT_THAT(store->Problem().value_or(""), HasSubstr("no such table"));
    EXPECT_EQ(store->GetInt("coins"), 5);

    RawExec(File(), tableSql.c_str());
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->Problem(), std::nullopt);
    store = Reopen();
    EXPECT_EQ(store->GetInt("coins"), 5);
    EXPECT_EQ(store->MovedAsidePath(), std::nullopt);
}

// --- Locks and unusable places ---

TEST_F(SettingsStoreTest, SaveWaitsOutABriefLockAndKeepsChangesWhenLockedLonger) {
    auto store = Reopen();
    store->SetInt("coins", 1);
    ASSERT_TRUE(store->Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);

    // Brief: released while Save() is waiting.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    store->SetInt("coins", 2);
    EXPECT_TRUE(store->Save());
    release.join();

    // Longer than the busy timeout: Save() fails once, loudly, and the next one writes it all.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("coins", 3);
    store->DeleteKey("gone");
    EXPECT_FALSE(store->Save());
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_THAT(logs_[0], HasSubstr(File().string()));
    EXPECT_EQ(store->GetInt("coins"), 3);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->Save());

    store = Reopen();
    EXPECT_EQ(store->GetInt("coins"), 3);
}

TEST_F(SettingsStoreTest, UnusablePlaceRunsInMemoryAndSavesFail) {
    const fs::path blocker = dir_ / "not-a-dir";
    WriteBytes(blocker, "keep me");
    auto store = mb::SettingsStore::Open(blocker / "settings.db");
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_THAT(logs_[0], HasSubstr((blocker / "settings.db").string()));

    store->SetInt("coins", 4);
    EXPECT_EQ(store->GetInt("coins"), 4);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(logs_.size(), 2u);
    EXPECT_EQ(ReadBytes(blocker), "keep me");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// --- Broken files ---

void MakeForeignDatabase(const fs::path& file) {
    RawExec(file,
            "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
}

void MakeForeignWalDatabase(const fs::path& file) {
    RawExec(file, "PRAGMA journal_mode = WAL; CREATE TABLE scores (name TEXT);");
    RawExec(file, "INSERT INTO scores VALUES ('only in the wal');", /*keepWal=*/true);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

void MakeFutureVersion(const fs::path& file) {
    { mb::SettingsStore::Open(file)->Save(); }
    RawExec(file, "PRAGMA user_version = 2");
}

// Our own table layout in a file that is not marked as a settings store.
void MakeUnmarkedCopyOfOurLayout(const fs::path& file) {
    { mb::SettingsStore::Open(file)->Save(); }
    RawExec(file, "PRAGMA application_id = 0");
}

void MakeOtherTableUnderOurMark(const fs::path& file) {
    { mb::SettingsStore::Open(file)->Save(); }
    RawExec(file, "DROP TABLE settings; CREATE TABLE settings (key TEXT, value TEXT)");
}

// Would silently undo every save if the store took the file as its own.
void MakeExtraTriggerUnderOurMark(const fs::path& file) {
    { mb::SettingsStore::Open(file)->Save(); }
    RawExec(file, "CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings; END");
}

// A store file of several pages, closed cleanly so everything is in the main file.
void MakeLargeStore(const fs::path& file) {
    auto store = mb::SettingsStore::Open(file);
    for (int i = 0; i < 200; ++i)
        store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(store->Save());
}

// Overwrites page `page` (1-based) of a closed SQLite file with random bytes.
void DamagePage(const fs::path& file, uint32_t page) {
    std::string bytes = ReadBytes(file);
    const size_t pageSize =
        (static_cast<uint8_t>(bytes[16]) << 8) | static_cast<uint8_t>(bytes[17]);
    ASSERT_GE(bytes.size(), page * pageSize);
    bytes.replace((page - 1) * pageSize, pageSize, RandomBytes(pageSize, page));
    WriteBytes(file, bytes);
}

void MakeDamagedTable(const fs::path& file) {
    MakeLargeStore(file);
    DamagePage(file, 2);
    DamagePage(file, 3);
}

// Damage a read of every value would not notice, but the next save would build on.
void MakeDamagedFreeList(const fs::path& file) {
    MakeLargeStore(file);
    {
        auto store = mb::SettingsStore::Open(file);
        store->DeleteAll();
        ASSERT_TRUE(store->Save());
    }
    const std::string header = ReadBytes(file).substr(32, 4);  // first free-list trunk page
    uint32_t trunk = 0;
    for (char c : header) trunk = (trunk << 8) | static_cast<uint8_t>(c);
    ASSERT_GT(trunk, 0u);
    DamagePage(file, trunk);
}

TEST_F(SettingsStoreTest, BrokenFileIsMovedAsideAndAFreshStoreWorks) {
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192, 1)); }},
        {"short text", [](const fs::path& f) { WriteBytes(f, "not a store\n"); }},
        {"foreign schema", MakeForeignDatabase},
        {"foreign schema, data in its WAL", MakeForeignWalDatabase},
        {"our layout, not marked as ours", MakeUnmarkedCopyOfOurLayout},
        {"our mark, other table", MakeOtherTableUnderOurMark},
        {"our mark, extra trigger", MakeExtraTriggerUnderOurMark},
        {"damaged table pages", MakeDamagedTable},
        {"damaged free list", MakeDamagedFreeList},
    };
    const std::regex asideName(R"(settings\.db\.broken-\d{8}-\d{6})");
    for (const auto& [label, make] : cases) {
        SCOPED_TRACE(label);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        make(File());
        const std::string before = ReadBytes(File());
        const fs::path wal = File().string() + "-wal";
        const std::optional<std::string> walBefore =
            fs::exists(wal) ? std::optional(ReadBytes(wal)) : std::nullopt;
        logs_.clear();

        auto store = Reopen();
        ASSERT_TRUE(store->MovedAsidePath().has_value());
        const fs::path aside = *store->MovedAsidePath();
        EXPECT_EQ(aside.parent_path(), dir_);
        EXPECT_TRUE(std::regex_match(aside.filename().string(), asideName)) << aside;
        EXPECT_EQ(ReadBytes(aside), before);
        if (walBefore) {
            EXPECT_EQ(ReadBytes(aside.string() + "-wal"), *walBefore);
        }
        ASSERT_EQ(logs_.size(), 1u);
        EXPECT_THAT(logs_[0], HasSubstr(aside.string()));
        EXPECT_THAT(logs_[0], Not(HasSubstr("\n")));

        EXPECT_FALSE(store->HasKey("key0"));
        store->SetInt("coins", 5);
        ASSERT_TRUE(store->Save());
        store = Reopen();
        EXPECT_EQ(store->MovedAsidePath(), std::nullopt);
        EXPECT_EQ(store->GetInt("coins"), 5);
        EXPECT_EQ(ReadBytes(aside), before);
    }
}

// A WAL left by a killed process belongs to the old file: if it stayed, SQLite would replay the
// old pages into the fresh store.
TEST_F(SettingsStoreTest, BrokenFileTakesItsWalAlong) {
    {
        auto store = Reopen();
        for (int i = 0; i < 200; ++i)
            store->SetString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(store->Save());
    }
    const int status = RunChild([&] {
        auto store = Reopen();
        store->SetString("key150", "changed");
        if (!store->Save()) _exit(3);
        raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    const fs::path wal = File().string() + "-wal";
    ASSERT_GT(fs::file_size(wal), 0u);
    const std::string walBytes = ReadBytes(wal);
    WriteBytes(File(), RandomBytes(fs::file_size(File()), 2));

    auto store = Reopen();
    ASSERT_TRUE(store->MovedAsidePath().has_value());
    EXPECT_EQ(ReadBytes(*store->MovedAsidePath() + "-wal"), walBytes);
    EXPECT_FALSE(store->HasKey("key150"));
    store->SetInt("new", 2);
    ASSERT_TRUE(store->Save());
    store = Reopen();
    EXPECT_EQ(store->MovedAsidePath(), std::nullopt);
    EXPECT_EQ(store->GetInt("new"), 2);
    EXPECT_FALSE(store->HasKey("key150"));
}

TEST_F(SettingsStoreTest, MoveAsideNeverOverwritesAnEarlierBrokenFile) {
    // Take the plain name for every second this test could run in.
    std::vector<fs::path> taken;
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 1; t <= now + 3; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        taken.push_back(File().string() + ".broken-" + stamp);
        WriteBytes(taken.back(), "earlier");
    }
    WriteBytes(File(), "garbage garbage garbage");

    auto store = Reopen();
    ASSERT_TRUE(store->MovedAsidePath().has_value());
    EXPECT_TRUE(std::regex_match(fs::path(*store->MovedAsidePath()).filename().string(),
                                 std::regex(R"(settings\.db\.broken-\d{8}-\d{6}-\d+)")))
        << *store->MovedAsidePath();
    EXPECT_EQ(ReadBytes(*store->MovedAsidePath()), "garbage garbage garbage");
    for (const fs::path& p : taken) EXPECT_EQ(ReadBytes(p), "earlier") << p;
}

TEST_F(SettingsStoreTest, DirectoryInThePlaceOfTheFileIsMovedAside) {
    fs::create_directories(File());
    WriteBytes(File() / "inside", "kept");

    auto store = Reopen();
    ASSERT_TRUE(store->MovedAsidePath().has_value());
    EXPECT_EQ(ReadBytes(fs::path(*store->MovedAsidePath()) / "inside"), "kept");
    store->SetInt("coins", 1);
    EXPECT_TRUE(store->Save());
    EXPECT_TRUE(fs::is_regular_file(File()));
}

// A row another program wrote with an unknown type is skipped and logged; the rest still loads.
TEST_F(SettingsStoreTest, StoredValueOfUnknownTypeIsIgnored) {
    {
        auto store = Reopen();
        store->SetInt("good", 1);
        ASSERT_TRUE(store->Save());
    }
    RawExec(File(),
            "PRAGMA ignore_check_constraints = 1;"
            "INSERT INTO settings VALUES ('bad kind', 9, 1), ('int as text', 1, 'x'),"
            " ('too big', 1, 4294967296);");

    auto store = Reopen();
    EXPECT_EQ(store->MovedAsidePath(), std::nullopt);
    EXPECT_EQ(store->GetInt("good"), 1);
    for (const char* key : {"bad kind", "int as text", "too big"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetInt(key, -1), -1) << key;
    }
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_THAT(logs_[0], HasSubstr("ignored 3 "));

    // Deleting such a key removes the row too.
    store->DeleteKey("bad kind");
    ASSERT_TRUE(store->Save());
    logs_.clear();
    store = Reopen();
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_THAT(logs_[0], HasSubstr("ignored 2 "));
}

// A store that is sound but cannot be used now is someone's progress: it stays where it is, the
// saves fail and say why, and it is there again once the cause is gone.
TEST_F(SettingsStoreTest, AStoreOfANewerVersionIsLeftAloneAndSavesSayWhy) {
    MakeFutureVersion(File());
    const std::string before = ReadBytes(File());
    auto store = Reopen();
    EXPECT_FALSE(store->MovedAsidePath().has_value());
    ASSERT_TRUE(store->Problem().has_value());
    EXPECT_THAT(*store->Problem(), HasSubstr("newer version"));
    store->SetInt("coins", 5);
    EXPECT_FALSE(store->Save());
    store.reset();
    EXPECT_EQ(ReadBytes(File()), before);
}

TEST_F(SettingsStoreTest, AStoreWithoutPermissionIsLeftAlone) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    {
        auto store = Reopen();
        store->SetInt("coins", 321);
        ASSERT_TRUE(store->Save());
    }
    fs::permissions(File(), fs::perms::none);
    {
        auto store = Reopen();
        EXPECT_FALSE(store->MovedAsidePath().has_value());
        ASSERT_TRUE(store->Problem().has_value());
        EXPECT_FALSE(store->Save());
    }
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Reopen()->GetInt("coins"), 321);
}

}  // namespace

namespace {

// Two games on one data folder: the second reads what is there, says why it cannot save and
// leaves the first one's store as it is.
TEST_F(SettingsStoreTest, ASecondGameOnTheSameStoreOnlyReadsIt) {
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t first = fork();
    if (first == 0) {
        auto store = Reopen();
        store->SetInt("coins", 7);
        if (!store->Save()) _exit(3);
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(4);
        if (read(done[0], &c, 1) != 1) _exit(5);
        store->SetInt("coins", 8);
        _exit(store->Save() ? 0 : 6);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    {
        auto second = Reopen();
        ASSERT_TRUE(second->Problem().has_value());
        EXPECT_THAT(*second->Problem(), HasSubstr("another game"));
        EXPECT_FALSE(second->MovedAsidePath().has_value());
        EXPECT_EQ(second->GetInt("coins"), 7);
        second->SetInt("coins", 99);
        EXPECT_FALSE(second->Save());
        second->SaveInBackground();
    }
    ASSERT_EQ(write(done[1], &c, 1), 1);
    int status = 0;
    waitpid(first, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    auto store = Reopen();
    EXPECT_FALSE(store->Problem().has_value()) << "free again once the first game is gone";
    EXPECT_EQ(store->GetInt("coins"), 8);
}

}  // namespace
