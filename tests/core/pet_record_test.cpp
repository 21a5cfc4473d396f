// The pet record on its own, as a side scene uses it: no scene, no widget, a store in memory.
#include "core/pet_record.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/main_prefs.h"
#include "platform/store/prefs.h"

namespace mb {
namespace {

using P = MainPrefs;
constexpr int MAX = std::numeric_limits<int>::max();

// A fixed time keeps the tests off the real clock. Load and Save get the same moment, so no time
// away passes between them.
DateTime Noon() {
    return *DateTime::FromParts(2026, 4, 10, 12, 0, 0);
}

TEST(PetRecord, CountsBalanceAndLevelStopAtTheLargestNumber) {
    struct Case {
        const char* what;
        // Pointers to members let one loop run the same checks on five pairs of update method and
        // field.
        void (PetRecord::*update)(int, bool);
        int PetRecord::*field;
        int by;
    };
    const Case cases[] = {
        {"water portions", &PetRecord::UpdateWaterCount, &PetRecord::WaterCount, 1},
        {"food portions", &PetRecord::UpdateFoodCount, &PetRecord::FoodCount, 1},
        {"milk buckets", &PetRecord::UpdateMilkBucketCount, &PetRecord::MilkBucketCount, 1},
        {"coins", &PetRecord::UpdateCoins, &PetRecord::Coins, 50},
        {"level", &PetRecord::UpdateLevel, &PetRecord::Level, 1},
    };
    for (const Case& c : cases) {
        PetRecord record;
        // One below the limit, a step of 1 lands exactly on MAX and the second call would
        // overflow. For coins the first step of 50 would already overflow. The last call tries MAX
        // + MAX, the largest sum two ints can make.
        record.*c.field = MAX - 1;
        (record.*c.update)(c.by, true);
        EXPECT_EQ(record.*c.field, MAX) << c.what;
        (record.*c.update)(c.by, true);
        EXPECT_EQ(record.*c.field, MAX) << c.what << " once more";
        (record.*c.update)(MAX, true);
        EXPECT_EQ(record.*c.field, MAX) << c.what << " by the largest step";
    }
}

TEST(PetRecord, LoadBringsNumbersBelowTheirRangeToTheirLowerEnd) {
    Prefs prefs;
    // The level's lower end is 1, while XP, coins and the three counts stop at 0. The smallest int
    // for food makes sure that the correction does not depend on how far below the number lies.
    prefs.SetInt(P::PREF_LEVEL, -4);
    prefs.SetInt(P::PREF_XP, -7);
    prefs.SetInt(P::PREF_COINS, -30);
    prefs.SetInt(P::PREF_WATER_COUNT, -1);
    prefs.SetInt(P::PREF_FOOD_COUNT, std::numeric_limits<int>::min());
    prefs.SetInt(P::PREF_MILK_BUCKET_COUNT, -2);
    prefs.SetInt(P::PREF_FUN_PERCENT, 130);
    PetRecord record;
    record.Load(prefs, Noon());
    EXPECT_EQ(record.Level, 1);
    EXPECT_EQ(record.XP, 0);
    EXPECT_EQ(record.Coins, 0);
    EXPECT_EQ(record.WaterCount, 0);
    EXPECT_EQ(record.FoodCount, 0);
    EXPECT_EQ(record.MilkBucketCount, 0);
    EXPECT_EQ(record.FunPercent, 100) << "needs are clamped by the away decrease";

    // The second Load goes into the same record and must replace what the first one left. XP of
    // 250 is more than one level takes, and Load neither cuts it nor raises the level.
    prefs.SetInt(P::PREF_XP, 250);
    prefs.SetInt(P::PREF_COINS, MAX);
    record.Load(prefs, Noon());
    EXPECT_EQ(record.XP, 250) << "XP from the walk game waits for its level-up";
    EXPECT_EQ(record.Coins, MAX);
}

TEST(PetRecord, ListenersHearWhatChanged) {
    PetRecord record;
    // XP and Coins are plain fields, so setting them directly calls no listener; the same holds
    // for the reset of Coins further down.
    record.XP = 98;
    record.Coins = 5;
    std::vector<std::string> heard;
    record.needChanged.Connect([&](Need n) { heard.push_back("need " + std::to_string(int(n))); });
    // The signal carries the balance before the change: charging 3 from 5 is heard as "coins from
    // 5", with 2 left in the record.
    record.coinsChanged.Connect(
        [&](int before) { heard.push_back("coins from " + std::to_string(before)); });
    record.xpChanged.Connect([&] { heard.push_back("xp " + std::to_string(record.XP)); });
    record.levelUp.Connect([&] { heard.push_back("level up"); });
    record.stockChanged.Connect([&] { heard.push_back("stock"); });

    record.UpdateFunPercent(10, true);
    record.UpdateCoins(3, false);
    record.UpdateXP(1, true);
    // 99 + 150 would be 249, but a single level-up is heard and XP restarts at 0. The levelUp
    // listener is called before xpChanged.
    record.UpdateXP(150, true);  // one level-up, the excess dropped
    record.UpdateWaterCount(1, true);
    record.Coins = 0;
    record.UpdateCoins(1, false);  // refused: nothing to charge
    // The list fixes the order as well as the content, and it has no second coins entry, because
    // the refused charge stays silent.
    EXPECT_EQ(heard, (std::vector<std::string>{"need 2", "coins from 5", "xp 99", "level up",
                                               "xp 0", "stock"}));
    EXPECT_EQ(record.Coins, 0);
}

TEST(PetRecord, SaveIsRefusedOverAHigherStoredLevel) {
    Prefs prefs;
    prefs.SetInt(P::PREF_LEVEL, 3);
    prefs.SetInt(P::PREF_COINS, 500);
    // A record that was never loaded has a level below the stored 3, so Save returns false and the
    // 500 coins stay. This keeps an empty record from wiping out a player's progress.
    PetRecord neverLoaded;
    EXPECT_FALSE(neverLoaded.Save(prefs, Noon()));
    EXPECT_EQ(prefs.GetInt(P::PREF_COINS), 500);

    // After Load the levels are equal, which is enough for Save: 500 + 20 gives the 520 read back.
    PetRecord loaded;
    loaded.Load(prefs, Noon());
    loaded.UpdateCoins(20, true);
    EXPECT_TRUE(loaded.Save(prefs, Noon()));
    EXPECT_EQ(prefs.GetInt(P::PREF_COINS), 520);
}

}  // namespace
}  // namespace mb
