// The encrypting store over the settings store: values round-trip, are not kept in the clear,
// and a damaged or foreign value reads as missing (logged once) without touching other values.
#include "platform/store/encrypted_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "game_test.h"
#include "platform/engine/log.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

class EncryptedStoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<SettingsStore> inner = SettingsStore::InMemory();
    EncryptedStore::Key key = EncryptedStore::RandomKey();
    EncryptedStore store{*inner, key};
};

TEST_F(EncryptedStoreTest, ValuesRoundTripAndAreNotKeptInTheClear) {
    store.SetInt("hint", 12345);
    store.SetFloat("speed", 2.5f);
    store.SetDouble("stamp", 63839251200.125);
    store.SetString("level_data_1_2", R"({"piecesPrefs":[]})");
    EXPECT_EQ(store.GetInt("hint", 5), 12345);
    EXPECT_FLOAT_EQ(store.GetFloat("speed"), 2.5f);
    EXPECT_DOUBLE_EQ(store.GetDouble("stamp"), 63839251200.125);
    EXPECT_EQ(store.GetString("level_data_1_2"), R"({"piecesPrefs":[]})");
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_TRUE(store.HasKey("hint"));
    EXPECT_FALSE(store.HasKey("missing"));
    // Read as another type, a value is missing rather than misread.
    EXPECT_EQ(store.GetString("hint", "none"), "none");

    const std::string kept = inner->GetString("hint");
    EXPECT_EQ(kept.find("12345"), std::string::npos);
    EXPECT_EQ(inner->GetString("level_data_1_2").find("piecesPrefs"), std::string::npos);
    // A fresh nonce each time: the same value twice is kept as two different texts.
    store.SetInt("hint", 12345);
    EXPECT_NE(inner->GetString("hint"), kept);
}

TEST_F(EncryptedStoreTest, ADamagedOrForeignValueReadsAsMissingAndIsLoggedOnce) {
    store.SetInt("unlocked_level_world_1", 9);
    store.SetInt("unlocked_level_world_2", 4);
    EncryptedStore other(*inner, EncryptedStore::RandomKey());

    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"one character changed",
         [&] {
             std::string text = inner->GetString("unlocked_level_world_2");
             text[10] = text[10] == 'A' ? 'B' : 'A';
             inner->SetString("unlocked_level_world_2", text);
         }},
        {"copied from another key",
         [&] {
             inner->SetString("unlocked_level_world_2", inner->GetString("unlocked_level_world_1"));
         }},
        {"sealed under another install's key", [&] { other.SetInt("unlocked_level_world_2", 60); }},
        {"cut short", [&] { inner->SetString("unlocked_level_world_2", "sb1:AAAA"); }},
        {"not base64", [&] { inner->SetString("unlocked_level_world_2", "sb1:%%%%"); }},
        {"a plain number", [&] { inner->SetInt("unlocked_level_world_2", 60); }},
    };
    for (const Case& c : cases) {
        store.SetInt("unlocked_level_world_2", 4);
        c.damage();
        EncryptedStore reader(*inner, key);  // one that has logged nothing yet
        std::vector<std::string> lines;
        const LogSink previous = SetLogSink([&](const std::string& l) { lines.push_back(l); });
        EXPECT_EQ(reader.GetInt("unlocked_level_world_2", 1), 1) << c.what;
        EXPECT_FALSE(reader.HasKey("unlocked_level_world_2")) << c.what;
        EXPECT_EQ(reader.GetInt("unlocked_level_world_2", 1), 1) << c.what;
        EXPECT_EQ(reader.GetInt("unlocked_level_world_1", 1), 9) << c.what;
        SetLogSink(previous);
        EXPECT_EQ(lines.size(), 1u) << c.what;
    }
}

TEST(EncryptedStoreKey, IsMadeOnceWithOwnerOnlyAccessAndADamagedOneIsMovedAside) {
    TempStoreFile temp;
    const fs::path file = temp.Path().parent_path() / "puzzle.key";
    const EncryptedStore::Key first = EncryptedStore::LoadOrCreateKey(file);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(fs::file_size(file), EncryptedStore::KEY_SIZE);
    EXPECT_EQ(EncryptedStore::LoadOrCreateKey(file), first);

    // A value written in one run opens in the next, from the store file and the key file.
    {
        auto inner = SettingsStore::Open(temp.Path());
        EncryptedStore(*inner, first).SetInt("hint", 3);
        inner->Save();
    }
    {
        auto inner = SettingsStore::Open(temp.Path());
        EXPECT_EQ(EncryptedStore(*inner, EncryptedStore::LoadOrCreateKey(file)).GetInt("hint"), 3);
    }

    std::ofstream(file, std::ios::trunc) << "short";
    const EncryptedStore::Key second = EncryptedStore::LoadOrCreateKey(file);
    EXPECT_NE(second, first);
    EXPECT_EQ(fs::file_size(file), EncryptedStore::KEY_SIZE);
    int movedAside = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().starts_with("puzzle.key.broken-")) ++movedAside;
    EXPECT_EQ(movedAside, 1);
}

}  // namespace
}  // namespace mb
