// Reduce motion changes how things move, never what happens: one play of the core loop run
// twice through the driver on the real game, once with it, leaves the same store (its own key
// aside) and answers every query along the way the same.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "app/game_scenes.h"
#include "platform/runner/driver.h"
#include "ui/display_choices.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// Buys, gives water, milks a full bucket, sells it, opens a form, puts the cow to bed and wakes
// it; asks along the way what a rule decides (states, counts, texts), then quits, which saves.
std::string CoreLoop() {
    std::string s = R"(
set Pref_Rating int 2
set MilkProgressBar int 100
set Pref_Water_Percent int 3
kill
frames 2
wait 1
state Button_Water
press Button_Shop
wait 0.6
press Button_Buy_Water
wait 1
text Text_Coins
press Button_X
wait 0.6
press Button_Water
wait 0.5
cow
state Cow
wait 12
text Text_Water_Percent
press Button_Milk_Bucket
wait 0.6
state "Main Camera"
wait 1
cow
)";
    for (int i = 0; i < 52; ++i) s += "tap Collider_Udder\n";
    s += R"(
milk_squeezes
state Milk_Bucket
wait 3
cow
state "Main Camera"
press Button_Shop
wait 0.6
text Text_Milk_Count
press Button_Sell_Milk
wait 1
text Text_Coins
press Button_X
wait 0.6
press Button_Games
wait 0.6
count Form_Games(Clone)
press Button_X
wait 0.6
press Button_Sleep
wait 3
cow
press Button_Sleep
wait 3
cow
text Text_Sleep_Percent
text Text_XP
restart
frames 2
)";
    return s;
}

class ReduceMotionTest : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() /
                   ("meadowby-calm-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void TearDown() override { fs::remove_all(dir); }

    struct Run {
        int code;
        std::string out, err;
        std::map<std::string, std::string> stored;
    };
    Run Play(bool calm) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        SessionOptions options;
        options.dataDir = dir;
        options.wallClock = *DateTime::FromParts(2026, 5, 4, 10, 0, 0);
        std::ostringstream out, err;
        Run run;
        {
            PlayDriver driver(options, RegisterGameScenes, out, err);
            std::string script = std::string("set ") +
                                 std::string(DisplayChoices::PREF_REDUCE_MOTION) +
                                 (calm ? " int 1\n" : " int 0\n") + CoreLoop();
            run.code = driver.Run(ParsePlayScript(script));
        }
        run.out = out.str();
        run.err = err.str();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((dir / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &stmt, nullptr);
            while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
                const auto text = [&](int i) {
                    const unsigned char* t = sqlite3_column_text(stmt, i);
                    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
                };
                run.stored[text(0)] = text(1) + ":" + text(2);
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        run.stored.erase(std::string(DisplayChoices::PREF_REDUCE_MOTION));
        return run;
    }
};

TEST_F(ReduceMotionTest, ChangesNoStoredValueAndNoRule) {
    const Run lively = Play(false);
    ASSERT_EQ(lively.code, 0) << lively.err;
    const Run calm = Play(true);
    ASSERT_EQ(calm.code, 0) << calm.err;
    EXPECT_GT(lively.stored.size(), 10u) << "the record was saved";
    EXPECT_EQ(calm.stored, lively.stored);
    EXPECT_EQ(calm.out, lively.out);
    // The play reached what it set out to: a bucket sold, the form opened, the cow woken.
    EXPECT_NE(lively.out.find("text Text_Coins = 130"), std::string::npos) << lively.out;
    EXPECT_NE(lively.out.find("count Form_Games(Clone) = 1"), std::string::npos) << lively.out;
}

}  // namespace
}  // namespace mb
