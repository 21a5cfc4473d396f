// What the farm keeps: coins, stocks and water through a trip home and back, and a kill that
// loses only what changed since the farm's last save.
#include "farm_fixture.h"

namespace mb {
namespace {

using F = MainPrefsFarm;
using G = GameManagerFarm;

// Nine potatoes sell for 4 coins, so 104 has to be in the store once the home scene is up and come
// back from it on the second load. The unsold onions and the water show that the sale and the trip
// leave the rest alone.
TEST_F(FarmTest, CoinsAndStocksSurviveATripHomeAndBack) {
    Store().SetInt(G::PREF_STOCKS[static_cast<size_t>(Plants::Potatoes)], 9);
    Store().SetInt(G::PREF_STOCKS[static_cast<size_t>(Plants::Onions)], 4);
    Store().SetInt(G::PREF_WATER, 7);
    StartFarm();
    Press("Button_Farm_Shop");
    Seconds(0.5);
    Press("Button_Sell_Potatoes");
    Press("Button_X_Farm_Shop");
    Seconds(1);
    Press("Button_Back");
    Seconds(0.5);
    Press("Button_Go_Home");
    ASSERT_TRUE(RunUntil([&] { return SceneName() == "Main"; }, 3)) << SceneName();
    EXPECT_EQ(Store().GetInt(MainPrefs::PREF_COINS), 104);
    Seconds(2);

    engine.LoadSceneNow(SCENE_FARM);
    Frames(1);
    Seconds(OPENING);
    EXPECT_EQ(Farm().Coins, Store().GetInt(MainPrefs::PREF_COINS));
    EXPECT_EQ(Farm().Coins, 104);
    EXPECT_EQ(TextOf("Text_Coins"), "104");
    EXPECT_EQ(Farm().Stock(Plants::Potatoes), 0);
    EXPECT_EQ(Farm().Stock(Plants::Onions), 4);
    EXPECT_EQ(Farm().Water, 7);
}

// Away divides the changes in two, because the farm saves when it loses the focus. The potatoes
// are sold before it and stay sold; the pumpkin sale and the onion plot come after it and are
// lost, so 116 coins fall back to 104.
TEST_F(FarmTest, AKillLosesOnlyWhatChangedSinceTheLastSave) {
    TempStoreFile file;
    Store().Open(file.Path());
    Store().SetInt(MainPrefs::PREF_LEVEL, 3);
    Store().SetInt(MainPrefs::PREF_COINS, 100);
    Store().SetInt(G::PREF_FARM_HOWTOPLAY, 1);
    Store().SetInt(G::PREF_STOCKS[static_cast<size_t>(Plants::Potatoes)], 9);
    Store().SetInt(G::PREF_STOCKS[static_cast<size_t>(Plants::Pumpkins)], 7);
    Store().SetInt(G::PREF_WATER, 5);
    Store().Save();
    StartFarm();
    Press("Button_Farm_Shop");
    Seconds(0.5);
    Press("Button_Sell_Potatoes");
    Press("Button_X_Farm_Shop");
    Seconds(1);
    Away(1);  // saved: 104 coins, no potatoes
    Press("Button_Farm_Shop");
    Seconds(0.5);
    Press("Button_Sell_Pumpkins");
    Press("Button_X_Farm_Shop");
    Seconds(1);
    Buy(1, "Button_Buy_Onion");
    // Makes sure that the later changes really took place; otherwise finding them gone after the
    // restart would prove nothing.
    ASSERT_EQ(Farm().Coins, 104 + 14 - 2);
    ASSERT_TRUE(Plot(1).IsPurchased);

    Store().Abandon();  // killed
    Store().Open(file.Path());
    LoadFarm();
    EXPECT_EQ(Farm().Coins, 104);
    EXPECT_EQ(Farm().Stock(Plants::Potatoes), 0);
    EXPECT_EQ(Farm().Stock(Plants::Pumpkins), 7);
    EXPECT_FALSE(Plot(1).IsPurchased);
    EXPECT_EQ(Farm().Water, 5);
}

}  // namespace
}  // namespace mb
