// The farm's controller through the scene: harvests, selling, the well, the plots' levels, the
// coin balance, the camera pages and swipes, and the long press (or the Delete key) that opens
// the delete form.
#include "farm_fixture.h"

#include "platform/engine/input.h"
#include "platform/engine/keyboard_focus.h"

namespace mb {
namespace {

using F = MainPrefsFarm;
using G = GameManagerFarm;

// One planting is paid for once, 100 - 10 coins, and then yields 4 carrots per watering: three
// rounds give 12 and bring the water from 5 to 2. A round runs water, early tap, time away,
// harvest, and can only start once the rain pin is back.
TEST_F(FarmTest, ThreeCarrotHarvestsAddTwelveWithAWateringAndAUnitOfWaterEach) {
    Store().SetInt(G::PREF_WATER, 5);
    StartFarm();
    Buy(0, "Button_Buy_Carrot");
    ASSERT_TRUE(Plot(0).IsPurchased);
    EXPECT_EQ(Farm().Coins, 100 - 10);
    std::string lastDate;
    for (int harvest = 1; harvest <= 3; ++harvest) {
        ASSERT_TRUE(Shown("Button_Rain_0")) << harvest;
        Tap("Button_Rain_0");
        EXPECT_EQ(Farm().Water, 5 - harvest) << harvest;
        EXPECT_EQ(Plot(0).Stage(), 0) << harvest;
        EXPECT_NE(Plot(0).PurchasedDate, lastDate) << "each watering dates the plot anew";
        lastDate = Plot(0).PurchasedDate;
        // Tapped at stage 0 the plant must yield nothing: the stock stays at the total of the
        // earlier rounds, 0, 4 and then 8.
        Tap("Button_Plant_Click_0");
        EXPECT_EQ(Farm().Stock(Plants::Carrots), (harvest - 1) * 4) << "not ripe yet";
        Seconds(4);  // the balloon goes
        // The clock jumps 240 s with no frame run, so ripeness has to come from the watering date
        // when the focus returns, not from seconds counted in the scene.
        Away(F::MAX_CARROT_S2);
        ASSERT_EQ(Plot(0).Stage(), 2) << harvest;
        Tap("Button_Plant_Click_0");
        EXPECT_EQ(Farm().Stock(Plants::Carrots), harvest * 4) << harvest;
        // A harvest resets the growth but not the plot: stage -1 and a cleared pin mean it waits
        // for water, while the plant type and the purchase stay, as the checks after the loop
        // show.
        EXPECT_EQ(Plot(0).Stage(), -1);
        EXPECT_FALSE(Plot(0).IsRainPinPressed);
        EXPECT_EQ(Plot(0).SecondsPassed, 0);
        EXPECT_FALSE(Shown("Button_Rain_0")) << "the pin comes back later";
        // Without this wait the next round's first assertion would fail, because the pin is still
        // hidden right after a harvest.
        Seconds(2.6);
    }
    EXPECT_EQ(Farm().Stock(Plants::Carrots), 12);
    EXPECT_EQ(Farm().Water, 2);
    EXPECT_EQ(Plot(0).PlantTypeValue, static_cast<int>(Plants::Carrots));
    EXPECT_EQ(Store().GetInt(F::PlantPlaceKey(0)), 1);
}

// coinsGained is for the whole stock. Nine potatoes bring 4, which no whole price per piece could
// give, so the rounding down happens on the total.
struct SellCase {
    Plants plant;
    const char* button;
    int stock;
    int coinsGained;
};

class FarmSellTest : public FarmTest, public ::testing::WithParamInterface<SellCase> {};

TEST_P(FarmSellTest, TheWholeStockSellsAtItsFlooredPrice) {
    const SellCase& c = GetParam();
    // The enum value indexes three things at once: the stock's key, the form's slot with the
    // amount (v) and the slot with its price (7 + v). All three must keep the order of Plants.
    const auto v = static_cast<size_t>(c.plant);
    Store().SetInt(G::PREF_STOCKS[v], c.stock);
    StartFarm();
    Press("Button_Farm_Shop");
    Seconds(0.5);
    ASSERT_TRUE(FormOpen(FormsManagerFarm::FORM_FARM_SHOP));
    EXPECT_EQ(FormText(v), std::to_string(c.stock));
    EXPECT_EQ(FormText(7 + v), std::to_string(c.coinsGained));
    Press(c.button);
    EXPECT_EQ(Farm().Coins, 100 + c.coinsGained);
    EXPECT_EQ(Farm().Stock(c.plant), 0);
    EXPECT_EQ(FormText(v), "0");
    EXPECT_EQ(FormText(7 + v), "0");
    EXPECT_EQ(Played("purchase"), 1);
    Seconds(1);
    EXPECT_EQ(TextOf("Text_Coins"), std::to_string(100 + c.coinsGained));
    Press(c.button);
    EXPECT_EQ(Farm().Coins, 100 + c.coinsGained) << "an empty stock sells nothing";
}

// Three onions are worth less than a coin: the sale gives 0, yet the stock still goes to 0 and the
// purchase sound plays.
INSTANTIATE_TEST_SUITE_P(Stocks, FarmSellTest,
                         ::testing::Values(SellCase{Plants::Potatoes, "Button_Sell_Potatoes", 9, 4},
                                           SellCase{Plants::Pumpkins, "Button_Sell_Pumpkins", 7,
                                                    14},
                                           SellCase{Plants::Onions, "Button_Sell_Onions", 3, 0}));

// One tap adds 1 and plays the sound. At 10 the count stays, the hint appears and there is no
// sound; an empty hint means none was set.
struct WellCase {
    int water;
    int after;
    const char* hint;
    int wellSounds;
};

class FarmWellTest : public FarmTest, public ::testing::WithParamInterface<WellCase> {};

TEST_P(FarmWellTest, TheWellFillsUpToTen) {
    const WellCase& c = GetParam();
    Store().SetInt(G::PREF_WATER, c.water);
    StartFarm();
    Press("Button_Left");
    // Tap aims through the camera as it stands at that moment, so the camera has to reach the
    // well's page first.
    Seconds(1.5);
    ASSERT_EQ(Farm().page, 0);
    Tap("Waterwell");
    EXPECT_EQ(Farm().Water, c.after);
    EXPECT_EQ(HintText(), c.hint);
    EXPECT_EQ(Played("creaking_hinges"), c.wellSounds);
    EXPECT_EQ(TextOf("Text_Water"), std::to_string(c.after) + "/10");
    EXPECT_FLOAT_EQ(Farm().sliderWater.Get()->Value(), static_cast<float>(c.after));
    // Taking the ratio of the two world widths cancels the canvas scale: 2 units of water must
    // fill 0.2 of the track.
    const float fill = Object("Fill").GetComponent<RectTransform>()->WorldRect().width;
    const float track = Object("Track").GetComponent<RectTransform>()->WorldRect().width;
    EXPECT_NEAR(fill / track, c.after / 10.0f, 0.01f) << "the gauge fills to the water count";
}

INSTANTIATE_TEST_SUITE_P(Levels, FarmWellTest,
                         ::testing::Values(WellCase{10, 10, "You have as much water as possible.",
                                                    0},
                                           WellCase{9, 10, "", 1}, WellCase{1, 2, "", 1}));

// The plot is stored dry so that its rain pin shows. The refused watering sets the page to 0 at
// once, but the camera needs time to get there, hence the wait before its position is read.
TEST_F(FarmTest, WateringWithoutWaterTurnsTheCameraToTheWell) {
    Store().SetInt(G::PREF_WATER, 0);
    StorePlot(1, Plants::Onions, std::nullopt);
    StartFarm();
    Tap("Button_Rain_1");
    EXPECT_EQ(HintText(), "Please take water out of the well.");
    EXPECT_FALSE(Plot(1).IsRainPinPressed);
    EXPECT_EQ(Farm().page, 0);
    Seconds(1.5);
    EXPECT_NEAR(CameraX(), G::DIRECTIONS[0].x, 0.05f);
}

struct PlotLevelCase {
    int level;
    int plot;
    int required;
};

class FarmPlotLevelTest : public FarmTest, public ::testing::WithParamInterface<PlotLevelCase> {};

// The required level appears twice, alone in slot 0 and inside the sentence in slot 1, and closing
// the form must leave the plot unbought.
TEST_P(FarmPlotLevelTest, APlotAboveThePlayersLevelIsRefusedWithTheLevels) {
    const PlotLevelCase& c = GetParam();
    Store().SetInt(MainPrefs::PREF_LEVEL, c.level);
    StartFarm();
    Tap(std::string(F::BUTTON_BUY_PLANT) + std::to_string(c.plot));
    ASSERT_TRUE(FormOpen(FormsManagerFarm::FORM_ADD_PLANTS_LEVEL_REQUIRED));
    EXPECT_EQ(FormText(0), std::to_string(c.required));
    // The first letter is U+0422, a Cyrillic capital that looks like a Latin T. Typing a Latin one
    // here would make the comparison fail.
    EXPECT_EQ(FormText(1),
              "\u0422o add vegetables to this soil you must have reached "
              "<color=\"#B8E001\">level " +
                  std::to_string(c.required) +
                  "</color>.\nYour current level is <color=\"#FFAAAA\">level " +
                  std::to_string(c.level) + "</color>.");
    EXPECT_EQ(Played("level_required"), 1);
    Seconds(0.5);
    Press("Button_X_Level_Required");
    Seconds(1);
    EXPECT_FALSE(Forms().IsFormOpened);
    EXPECT_FALSE(Plot(c.plot).IsPurchased);
}

// Three of the cases are a single level short, 1 of 2, 10 of 11 and 22 of 23, so a comparison that
// is off by one shows up.
INSTANTIATE_TEST_SUITE_P(Plots, FarmPlotLevelTest,
                         ::testing::Values(PlotLevelCase{3, 3, 5}, PlotLevelCase{1, 2, 2},
                                           PlotLevelCase{10, 4, 11}, PlotLevelCase{22, 5, 23}));

// Level 5 equals what plot 3 requires, so that bound is inclusive. The vegetable has a check of
// its own: cabbage wants level 10, and its refusal leaves the coins and the plot as they were.
TEST_F(FarmTest, APlotAtThePlayersLevelOpensTheAddPlantFormAndAVegetableAboveItIsRefused) {
    Store().SetInt(MainPrefs::PREF_LEVEL, 5);
    StartFarm();
    Tap("Button_Buy_Plant_3");
    ASSERT_TRUE(FormOpen(FormsManagerFarm::FORM_PLANT_VEGETABLES));
    EXPECT_EQ(FormText(7), "5");
    Seconds(0.5);
    Press("Button_Buy_Cabbage");
    EXPECT_EQ(HintText(), "Level 10 is required to buy this vegetable.");
    EXPECT_FALSE(Plot(3).IsPurchased);
    EXPECT_EQ(Farm().Coins, 100);
}

struct CoinsCase {
    int coins;
    const char* button;
    int after;
    bool bought;
};

class FarmCoinsTest : public FarmTest, public ::testing::WithParamInterface<CoinsCase> {};

TEST_P(FarmCoinsTest, BuyingNeverTakesTheBalanceBelowZero) {
    const CoinsCase& c = GetParam();
    Store().SetInt(MainPrefs::PREF_COINS, c.coins);
    StartFarm();
    Buy(0, c.button);
    EXPECT_EQ(Farm().Coins, c.after);
    EXPECT_EQ(Plot(0).IsPurchased, c.bought);
    EXPECT_EQ(HintText(), c.bought ? "" : "Sorry, you don't have enough coins.");
    EXPECT_EQ(TextOf("Text_Coins"), std::to_string(c.after));
}

// An onion costs 2 and a carrot 10. Each is tried with one coin too few and with the exact sum,
// which must succeed and leave 0.
INSTANTIATE_TEST_SUITE_P(Balances, FarmCoinsTest,
                         ::testing::Values(CoinsCase{0, "Button_Buy_Onion", 0, false},
                                           CoinsCase{1, "Button_Buy_Onion", 1, false},
                                           CoinsCase{9, "Button_Buy_Carrot", 9, false},
                                           CoinsCase{10, "Button_Buy_Carrot", 0, true},
                                           CoinsCase{2, "Button_Buy_Onion", 0, true}));

// The stored -50 is raised to 0 on load. UpdateCoins with false spends, and taking 5 from 0 must
// stay at 0 instead of giving -5.
TEST_F(FarmTest, ANegativeStoredBalanceReadsAsZeroAndSpendingAtZeroChangesNothing) {
    Store().SetInt(MainPrefs::PREF_COINS, -50);
    StartFarm();
    EXPECT_EQ(Farm().Coins, 0);
    EXPECT_EQ(TextOf("Text_Coins"), "0");
    Farm().UpdateCoins(5, false);
    EXPECT_EQ(Farm().Coins, 0);
}

// Camera pages: the arrows' presses in order and the page they end on.
struct PagesCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* what;
    std::vector<const char*> presses;
    int page;
};

class FarmPagesTest : public FarmTest, public ::testing::WithParamInterface<PagesCase> {};

// The farm opens on page 1, the middle of 0 to 2. A press past an end is dropped, not remembered:
// left, left, right goes from 1 to 0, stays at 0 and returns to 1.
TEST_P(FarmPagesTest, ThePagesStopAtBothEnds) {
    const PagesCase& c = GetParam();
    StartFarm();
    for (const char* button : c.presses) {
        Press(button);
        Seconds(1.2);
    }
    EXPECT_EQ(Farm().page, c.page);
    EXPECT_NEAR(CameraX(), G::DIRECTIONS[static_cast<size_t>(c.page)].x, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, FarmPagesTest,
    ::testing::Values(PagesCase{"left", {"Button_Left"}, 0},
                      PagesCase{"left_past_the_end", {"Button_Left", "Button_Left"}, 0},
                      PagesCase{"right_past_the_end", {"Button_Right", "Button_Right"}, 2},
                      PagesCase{
                          "back_from_the_left", {"Button_Left", "Button_Left", "Button_Right"}, 1},
                      PagesCase{"across", {"Button_Right", "Button_Left", "Button_Left"}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// LoadFarm runs a single frame, so the press and the swipe both fall inside the opening move. Were
// they merely delayed, the camera would not stand at page 1 afterwards.
TEST_F(FarmTest, PagesDoNotMoveDuringTheCamerasOpeningMove) {
    LoadFarm();
    Press("Button_Right");
    EXPECT_EQ(Farm().page, 1);
    Swipe(-600);
    EXPECT_EQ(Farm().page, 1);
    Seconds(OPENING);
    EXPECT_NEAR(CameraX(), G::DIRECTIONS[1].x, 0.05f);
}

// Swipe(-600) drags from x = 840 to 240 and adds 1 to the page; a positive stroke takes 1 away.
// The last two follow each other without a pause and both count: 2, 1, 0.
TEST_F(FarmTest, SwipesTurnThePagesTheOtherWay) {
    StartFarm();
    Swipe(-600);
    EXPECT_EQ(Farm().page, 2) << "a left swipe shows the page to the right";
    Seconds(1.2);
    EXPECT_NEAR(CameraX(), G::DIRECTIONS[2].x, 0.05f);
    Swipe(600);
    Swipe(600);
    EXPECT_EQ(Farm().page, 0);
}

// A tap released within 0.4 s of a swipe does nothing; after that it works.
TEST_F(FarmTest, ATapJustAfterASwipeIsIgnored) {
    Store().SetInt(G::PREF_WATER, 5);
    StartFarm();
    // The well is tapped from page 0, where a right swipe has no page to turn to. The well
    // therefore stays under the tap point, and water still at 5 means the tap was blocked, not
    // that it missed.
    Press("Button_Left");
    Seconds(1.2);
    Swipe(600);  // to the left of the leftmost page: the camera stays
    ASSERT_EQ(Farm().page, 0);
    EXPECT_TRUE(Farm().IsBlockedBySwipe());
    Tap("Waterwell");
    EXPECT_EQ(Farm().Water, 5);
    Seconds(G::WAIT_TIME_BLOCK_GUI);
    EXPECT_FALSE(Farm().IsBlockedBySwipe());
    Tap("Waterwell");
    EXPECT_EQ(Farm().Water, 6);
}

struct HoldCase {
    double seconds;
    bool deleteForm;
};

class FarmHoldTest : public FarmTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(FarmHoldTest, HoldingAPlantOpensTheDeleteFormAfterOneAndAHalfSeconds) {
    const HoldCase& c = GetParam();
    // The onions must stay unripe through the longest hold, or the release would harvest them and
    // show no balloon: 2 + 1.5 + 3.0 is about 6.5 s, well below their 20 s.
    StorePlot(1, Plants::Onions, START.AddSeconds(-2));
    StartFarm();
    Hold("Button_Plant_Click_1", c.seconds);
    EXPECT_EQ(FormOpen(FormsManagerFarm::FORM_DELETE_PLANT), c.deleteForm);
    EXPECT_NE(Balloon(1), nullptr) << "the release is a tap as well";
    EXPECT_EQ(Farm().CurrentClickedItemId, 1);
}

// 1.4 and 1.6 sit on either side of the limit of 1.5 s.
INSTANTIATE_TEST_SUITE_P(Holds, FarmHoldTest,
                         ::testing::Values(HoldCase{0.5, false}, HoldCase{1.4, false},
                                           HoldCase{1.6, true}, HoldCase{3.0, true}));

// Two plots are planted so that the id checked at the end proves which one was chosen. The first
// Delete, with the shop button focused, is the counter-case.
TEST_F(FarmTest, DeleteOnAFocusedPlantOpensTheDeleteFormForThatPlotAndNowhereElse) {
    StorePlot(1, Plants::Onions, START.AddSeconds(-2));
    StorePlot(2, Plants::Onions, START.AddSeconds(-2));
    StartFarm();
    // Tab until `name` has the keyboard focus (false when it never comes).
    auto focusByTab = [this](std::string_view name) {
        const KeyboardFocus& focus = engine.Module<KeyboardFocus>();
        // The bound ends the search when the focus keeps moving without meeting the name.
        for (int i = 0; i < 40; ++i) {
            In().QueueKey(KeyCode::Tab);
            Frames(1);
            if (focus.Focused() && focus.Focused()->Name() == name) return true;
        }
        return false;
    };
    ASSERT_TRUE(focusByTab("Button_Farm_Shop"));
    In().QueueKey(KeyCode::Delete);
    Frames(2);
    EXPECT_FALSE(FormOpen(FormsManagerFarm::FORM_DELETE_PLANT));
    ASSERT_TRUE(focusByTab("Button_Plant_Click_2"));
    In().QueueKey(KeyCode::Delete);
    Frames(2);
    EXPECT_TRUE(FormOpen(FormsManagerFarm::FORM_DELETE_PLANT));
    EXPECT_EQ(Farm().CurrentClickedItemId, 2);
}

struct DeleteCase {
    int coins;
    bool cleared;
};

class FarmDeleteTest : public FarmTest, public ::testing::WithParamInterface<DeleteCase> {};

// A refusal must leave the balance, the plot, its stored key and the open form as they were.
// Exactly 990 coins are enough and leave 0; 2000 leave 1010.
TEST_P(FarmDeleteTest, ClearingAPlotCostsNineHundredNinety) {
    const DeleteCase& c = GetParam();
    Store().SetInt(MainPrefs::PREF_COINS, c.coins);
    // Forty seconds put the potatoes in stage 1, and the few seconds that follow keep them there,
    // so the refused case can expect 1 where a cleared plot gives -1.
    StorePlot(1, Plants::Potatoes, START.AddSeconds(-40));
    StartFarm();
    Hold("Button_Plant_Click_1", 1.6);
    ASSERT_TRUE(FormOpen(FormsManagerFarm::FORM_DELETE_PLANT));
    Seconds(0.5);
    Press("Button_Delete_Plant_Place");
    Seconds(1);
    EXPECT_EQ(Farm().Coins, c.cleared ? c.coins - 990 : c.coins);
    EXPECT_EQ(Plot(1).IsPurchased, !c.cleared);
    EXPECT_EQ(Store().GetInt(F::PlantPlaceKey(1)), c.cleared ? 0 : 1);
    EXPECT_EQ(Shown("Button_Buy_Plant_1"), c.cleared);
    EXPECT_EQ(Plot(1).Stage(), c.cleared ? -1 : 1);
    EXPECT_EQ(Forms().IsFormOpened, !c.cleared) << "refused: the form stays";
    EXPECT_EQ(HintText(), c.cleared ? "" : "Sorry, you don't have enough coins.");
}

INSTANTIATE_TEST_SUITE_P(Balances, FarmDeleteTest,
                         ::testing::Values(DeleteCase{989, false}, DeleteCase{990, true},
                                           DeleteCase{2000, true}));

}  // namespace
}  // namespace mb
