// The store on a full disk: a save that finds no room fails and says so, the game keeps every
// value in memory, the file stays sound, and the first save after room is made writes it all.
// Needs a small file system of its own (a tmpfs, mounted as root); skipped where that cannot be.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/settings_store.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// Fills the file system until a write fails; returns the filler's path.
fs::path FillUp(const fs::path& dir) {
    const fs::path filler = dir / "filler";
    std::ofstream out(filler, std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), block.size()) && out.flush()) {
    }
    return filler;
}

TEST(Torture, AFullDiskFailsSavesWithoutLosingOrDamagingAnything) {
    const fs::path dir = fs::temp_directory_path() / ("meadowby-full-" + std::to_string(getpid()));
    fs::create_directories(dir);
    if (geteuid() != 0 || mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k") != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    {
        auto store = SettingsStore::Open(dir / "settings.db");
        store->SetInt("Coins", 90);
        ASSERT_TRUE(store->Save());

        const fs::path filler = FillUp(dir);
        for (int i = 0; i < 2000; ++i)
            store->SetString("note" + std::to_string(i), "a longer value");
        store->SetInt("Coins", 500);
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(store->Problem().has_value());
        EXPECT_EQ(store->GetInt("Coins"), 500) << "kept in memory";

        fs::remove(filler);
        EXPECT_TRUE(store->Save());
        EXPECT_FALSE(store->Problem().has_value());
    }
    auto again = SettingsStore::Open(dir / "settings.db");
    EXPECT_FALSE(again->MovedAsidePath().has_value());
    EXPECT_EQ(again->GetInt("Coins"), 500);
    EXPECT_EQ(again->GetString("note1999"), "a longer value");
    again.reset();
    umount2(dir.c_str(), MNT_DETACH);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace mb
