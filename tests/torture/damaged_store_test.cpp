// The game's store found in every state a disk, a crash or a person can leave it in: the game
// always starts; a damaged file is moved aside (never deleted) and a fresh store works; a sound
// one is read as it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/store/settings_store.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

[[maybe_unused]] std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A store holding 300 coins, closed cleanly.
void MakeStore(const fs::path& file) {
    auto store = SettingsStore::Open(file);
    store->SetInt("Coins", 300);
    for (int i = 0; i < 200; ++i) store->SetString("filler" + std::to_string(i), "some text");
    store->Save();
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
    bool movedAside;  // else read as it is
    int coins;        // what the game then finds (90: the default of a fresh store)
};

TEST(Torture, EveryDamagedOrOddStoreStartsTheGame) {
    const fs::path root =
        fs::temp_directory_path() / ("meadowby-damage-" + std::to_string(getpid()));
    const DamageCase cases[] = {
        {"zeroed", [](const fs::path& f) { WriteFile(f, std::string(8192, '\0')); }, true, 90},
        {"truncated",
         [](const fs::path& f) {
             MakeStore(f);
             fs::resize_file(f, fs::file_size(f) / 2);
         },
         true, 90},
        {"garbage", [](const fs::path& f) { WriteFile(f, std::string(5000, '\x5a')); }, true, 90},
        {"empty", [](const fs::path& f) { WriteFile(f, ""); }, false, 90},
        {"junk write-ahead log",
         [](const fs::path& f) {
             MakeStore(f);
             WriteFile(f.string() + "-wal", std::string(4096, '\x33'));
         },
         false, 300},
        {"a folder in its place", [](const fs::path& f) { fs::create_directories(f / "inside"); },
         true, 90},
        {"a link to a sound store",
         [](const fs::path& f) {
             MakeStore(f.parent_path() / "elsewhere.db");
             fs::create_symlink(f.parent_path() / "elsewhere.db", f);
         },
         false, 300},
        {"a dangling link",
         [](const fs::path& f) { fs::create_symlink(f.parent_path() / "nowhere.db", f); }, false,
         90},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root);
        const fs::path file = root / "settings.db";
        c.make(file);
        {
            auto store = SettingsStore::Open(file);
            EXPECT_EQ(store->MovedAsidePath().has_value(), c.movedAside);
            if (store->MovedAsidePath()) {
                EXPECT_TRUE(fs::exists(*store->MovedAsidePath())) << "kept, not deleted";
            }
            EXPECT_EQ(store->GetInt("Coins", 90), c.coins);
            store->SetInt("Coins", 123);
            EXPECT_TRUE(store->Save()) << store->Problem().value_or("");
        }
        EXPECT_EQ(SettingsStore::Open(file)->GetInt("Coins"), 123) << "the store works afterwards";
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace mb
