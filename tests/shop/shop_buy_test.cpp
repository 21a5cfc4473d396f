#include "shop/shop_fixture.h"

#include <string>

#include "cow/cow_controller.h"
#include "cow/cow_skin.h"

namespace mb {
namespace {

using P = MainPrefs;

// Portions: one coin short is refused with the coin hint and changes nothing; the exact price
// buys one portion and leaves nothing.
TEST_F(ShopTest, PortionsCostTheirPriceAndNotOneCoinLess) {
    const struct {
        const char* button;
        const char* countText;
        int coins;
        bool bought;
    } cases[] = {{"Button_Buy_Water", "Text_Water_Count", 9, false},
                 {"Button_Buy_Water", "Text_Water_Count", 10, true},
                 {"Button_Buy_Food", "Text_Food_Count", 14, false},
                 {"Button_Buy_Food", "Text_Food_Count", 15, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.coins));
        Saved(P::PREF_WATER_COUNT, 1);
        Saved(P::PREF_FOOD_COUNT, 1);
        StartWith(c.coins, 1);
        OpenShop();
        const int buys = Played("buy");
        Press(c.button);
        EXPECT_EQ(Values().Coins, c.bought ? 0 : c.coins);
        EXPECT_EQ(TextOf(c.countText), c.bought ? "2" : "1");
        EXPECT_EQ(Played("buy") - buys, c.bought ? 1 : 0);
        EXPECT_EQ(HintText(), c.bought ? "" : std::string(Hint::HINT_TEXT_NOT_ENOUGH_COINS));
    }
}

TEST_F(ShopTest, MilkSellsOneBucketForFiftyCoinsAndNeedsABucket) {
    Saved(P::PREF_MILK_BUCKET_COUNT, 0);
    StartWith(5, 1);
    OpenShop();
    Press("Button_Sell_Milk");
    EXPECT_EQ(HintText(), Hint::HINT_TEXT_NO_MILK_BUCKET);
    EXPECT_EQ(Values().Coins, 5);

    Values().MilkBucketCount = 3;
    Seconds(3.5);  // the hint has gone
    Press("Button_Sell_Milk");
    EXPECT_EQ(Values().Coins, 55);
    EXPECT_EQ(Values().MilkBucketCount, 2);
    EXPECT_EQ(TextOf("Text_Milk_Count"), "2");
    EXPECT_EQ(HintText(), "");
}

TEST_F(ShopTest, FlasksSetAllFourNeedsForTwoHundredCoins) {
    Saved(P::PREF_WATER_PERCENT, 40);
    Saved(P::PREF_FOOD_PERCENT, 50);
    Saved(P::PREF_FUN_PERCENT, 60);
    Saved(P::PREF_SLEEP_PERCENT, 70);
    StartWith(399, 1);
    OpenShop();
    Press("Button_Buy_Minus_All");
    CharacterValues& v = Values();
    EXPECT_EQ(v.Coins, 199);
    EXPECT_EQ(v.WaterPercent + v.FoodPercent + v.FunPercent + v.SleepPercent, 0);

    Press("Button_Buy_Plus_All");  // 199: one coin short
    EXPECT_EQ(HintText(), Hint::HINT_TEXT_NOT_ENOUGH_COINS);
    EXPECT_EQ(v.WaterPercent + v.FoodPercent + v.FunPercent + v.SleepPercent, 0);

    v.UpdateCoins(1, true);
    Press("Button_Buy_Plus_All");
    EXPECT_EQ(v.Coins, 0);
    EXPECT_EQ(v.WaterPercent, 100);
    EXPECT_EQ(v.FoodPercent, 100);
    EXPECT_EQ(v.FunPercent, 100);
    EXPECT_EQ(v.SleepPercent, 100);
}

// One level short of each animal (and of the last skin): the level hint with the level needed,
// however many coins there are.
TEST_F(ShopTest, AnimalsAndSkinsNeedTheirLevel) {
    const struct {
        const char* button;
        int level;
        const char* hint;
        bool secondPage;
    } cases[] = {{"Button_Buy_Chicken", 1, "Level 2 is required to buy the chicken.", false},
                 {"Button_Buy_Pig", 4, "Level 5 is required to buy the pigs.", false},
                 {"Button_Buy_Hourse", 10, "Level 11 is required to buy the hourse.", false},
                 {"R_Cow_11", 98, "Level 99 is required to buy this skin.", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        StartWith(100000, c.level);
        OpenShop();
        if (c.secondPage) {
            Press("Button_Shop_Page_2");
            Seconds(0.5);
        }
        Press(c.button);
        EXPECT_EQ(HintText(), c.hint);
        EXPECT_EQ(Values().Coins, 100000);
        EXPECT_FALSE(ShowsOwned(c.button));
    }
}

TEST_F(ShopTest, ChickenIsBoughtOnceAndAnOwnedOneCostsNothing) {
    const int price = SHOP_FORM_PRICES.chickens;
    StartWith(price + 7, 2);
    OpenShop();
    EXPECT_FALSE(ShowsOwned("Button_Buy_Chicken"));
    Press("Button_Buy_Chicken");
    EXPECT_EQ(Values().Coins, 7);
    EXPECT_TRUE(Values().Chicken);
    EXPECT_EQ(Store().GetInt(P::PREF_CHICKEN, 0), 1);
    EXPECT_TRUE(ShowsOwned("Button_Buy_Chicken"));

    // The yard chickens were sent away meanwhile (their holder stands in for the yard's).
    GameObject& chickens = engine.CreateObject("Yard_Chickens");
    chickens.SetActive(false);
    Root().cowController->chickenContainerObj = &chickens;

    // Pressed again (also after the shop was closed and opened): the chickens come back, no
    // charge, no purchase sound.
    Press("Button_X");
    Seconds(0.5);
    Values().UpdateCoins(price, true);
    OpenShop();
    EXPECT_TRUE(ShowsOwned("Button_Buy_Chicken"));
    const int buys = Played("buy");
    Press("Button_Buy_Chicken");
    EXPECT_TRUE(chickens.ActiveSelf());
    EXPECT_EQ(Values().Coins, price + 7);
    EXPECT_EQ(Played("buy"), buys);
    EXPECT_EQ(HintText(), "");
}

TEST_F(ShopTest, OwnedPigsAndHorseDoNothing) {
    Saved(P::PREF_PIGS, 1);
    Saved(P::PREF_HORSE, 1);
    StartWith(5000, 1);  // below both levels: an owned animal is not even level-checked
    OpenShop();
    EXPECT_TRUE(ShowsOwned("Button_Buy_Pig"));
    EXPECT_TRUE(ShowsOwned("Button_Buy_Hourse"));
    EXPECT_FALSE(ShowsOwned("Button_Buy_Chicken"));
    Press("Button_Buy_Pig");
    Press("Button_Buy_Hourse");
    EXPECT_EQ(Values().Coins, 5000);
    EXPECT_EQ(HintText(), "");
}

TEST_F(ShopTest, SkinIsBoughtAndPutOnAndTheDefaultOneIsAlwaysOwned) {
    const int price = SHOP_FORM_PRICES.skins[1];
    StartWith(price, 8);
    OpenShop();
    Press("Button_Shop_Page_2");
    Seconds(0.5);
    EXPECT_TRUE(ShowsOwned("R_Cow_0"));
    EXPECT_FALSE(ShowsOwned("R_Cow_1"));

    Press("R_Cow_1");
    EXPECT_EQ(Values().Coins, 0);
    EXPECT_EQ(Values().CowSkin, 1);
    EXPECT_EQ(Store().GetInt("haveSkin2", 0), 1);
    EXPECT_TRUE(ShowsOwned("R_Cow_1"));
    MeshRenderer* body = Object("Cow_Body").GetComponent<MeshRenderer>();
    EXPECT_EQ(body->color, FindCowSkinLook(1)->body);

    // The default skin costs nothing with no coins at all and puts the classic coat back.
    Press("R_Cow_0");
    EXPECT_EQ(Values().CowSkin, 0);
    EXPECT_EQ(body->color, FindCowSkinLook(0)->body);
    EXPECT_EQ(HintText(), "");
}

TEST_F(ShopTest, NotEnoughCoinsForASkinIsTheCoinHint) {
    StartWith(SHOP_FORM_PRICES.skins[2] - 1, 16);
    OpenShop();
    Press("Button_Shop_Page_2");
    Seconds(0.5);
    Press("R_Cow_2");
    EXPECT_EQ(HintText(), Hint::HINT_TEXT_NOT_ENOUGH_COINS);
    EXPECT_EQ(Values().CowSkin, 0);
    EXPECT_EQ(Store().GetInt("haveSkin3", 0), 0);
}

// On opening, an empty stock makes its button bounce and milk to sell makes the milk one bounce.
TEST_F(ShopTest, ButtonsBounceOnOpeningForWhatIsMissingOrToSell) {
    Saved(P::PREF_WATER_COUNT, 0);
    Saved(P::PREF_FOOD_COUNT, 2);
    Saved(P::PREF_MILK_BUCKET_COUNT, 1);
    StartWith(0, 1);
    OpenShop();
    EXPECT_EQ(StateOf("Button_Buy_Water"), "Btn_Up_Down");
    EXPECT_EQ(StateOf("Button_Buy_Food"), "Btn_Idle");
    EXPECT_EQ(StateOf("Button_Sell_Milk"), "Btn_Up_Down");

    // Selling the last bucket calms the milk button.
    Press("Button_Sell_Milk");
    Seconds(0.3);
    EXPECT_EQ(StateOf("Button_Sell_Milk"), "Btn_Idle");
}

TEST_F(ShopTest, PageButtonsSwitchPagesAndTheirIndicators) {
    StartWith(0, 1);
    OpenShop();
    Image& tab1 = *Object("Button_Shop_Page_1").GetComponent<Image>();
    Image& tab2 = *Object("Button_Shop_Page_2").GetComponent<Image>();
    EXPECT_EQ(StateOf("Pages"), "Scroll_To_Page_1");
    Press("Button_Shop_Page_2");
    Seconds(0.5);
    EXPECT_EQ(StateOf("Pages"), "Scroll_To_Page_2");
    EXPECT_EQ(tab2.color, Shop()->colorPageSelected);
    EXPECT_EQ(tab1.color, Shop()->colorPageNoSelected);
    EXPECT_EQ(Object("Page_1").GetTransform().LocalScale().x, 0);
    Press("Button_Shop_Page_1");
    Seconds(0.5);
    EXPECT_EQ(StateOf("Pages"), "Scroll_To_Page_1");
    EXPECT_EQ(tab1.color, Shop()->colorPageSelected);
    EXPECT_EQ(Object("Page_1").GetTransform().LocalScale().x, 1);
}

// A tag whose text is no decimal number ends the press without any effect.
TEST_F(ShopTest, UnreadablePriceTagBuysNothing) {
    StartWith(100000, 50);
    OpenShop();
    Object("Button_Buy_Pig")
        .GetTransform()
        .Child(1)
        ->Child(0)
        ->GetGameObject()
        .GetComponent<Text>()
        ->text = "12a";
    Press("Button_Buy_Pig");
    EXPECT_EQ(Values().Coins, 100000);
    EXPECT_FALSE(Values().Pigs);
    EXPECT_EQ(HintText(), "");
}

}  // namespace
}  // namespace mb
