// Buying nests: the buy form's texts, the coin check before the level check, and a purchase
// that hides the marker, shows the new chicken and lets it lay by its own stored date.
#include "coop_fixture.h"

#include <optional>

namespace mb {
namespace {

using P = MainPrefsCoop;

// Setup writes level and coins to the store without telling a running coop, so the tests call it
// before StartCoop and then open the form.
class CoopPlacesTest : public CoopTest {
  protected:
    void Setup(int level, int coins) {
        Store().SetInt(MainPrefs::PREF_LEVEL, level);
        Store().SetInt(MainPrefs::PREF_COINS, coins);
    }
    // The half second gives the form time to open before its texts are read or its button is
    // pressed.
    void OpenBuyForm(int place) {
        Tap(MarkerOf(place));
        Seconds(0.5);
    }
};

// When requiredShown is false the required text is not compared, so in such a row its value has no
// effect on the result.
struct RefusalCase {
    int level;
    int coins;
    int place;
    const char* price;
    bool requiredShown;
    std::string_view required;
    std::string_view hint;
};
// The second row fails both checks, level 5 under 6 and 100 coins under 400, and expects the coin
// hint, which fixes the order of the checks. The first and last rows have coins enough and fail on
// level alone; the third, at level 40, fails on coins alone.
constexpr RefusalCase REFUSALS[] = {
    {5, 1000, 3, "400", true, "* Required level 6", "You must be level 6 to buy the chicken."},
    {5, 100, 3, "400", true, "* Required level 6", "Sorry, you don't have enough coins."},
    {40, 100, 3, "400", false, "* Required level 6", "Sorry, you don't have enough coins."},
    {1, 100, 9, "709", true, "* Required level 109", "Sorry, you don't have enough coins."},
    {2, 5000, 2, "200", true, "* Required level 3", "You must be level 3 to buy the chicken."},
};

TEST_F(CoopPlacesTest, APlaceTooDearOrTooHighIsRefusedWithTheRightHint) {
    // The cases share one store without cleaning up, which works because a refusal must not write
    // the place's key; the HasKey check below holds that rule.
    for (const RefusalCase& c : REFUSALS) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << ", coins " << c.coins << ", place " << c.place);
        Setup(c.level, c.coins);
        StartCoop();
        OpenBuyForm(c.place);
        EXPECT_EQ(TextOf(CoopForms::TEXT_BUY_TITLE), "Buy place " + std::to_string(c.place));
        EXPECT_EQ(Shown(CoopForms::TEXT_REQUIRED_LEVEL), c.requiredShown);
        if (c.requiredShown) {
            EXPECT_EQ(TextOf(CoopForms::TEXT_REQUIRED_LEVEL), c.required);
        }
        EXPECT_EQ(TextOf(CoopForms::TEXT_PRICE), c.price);
        EXPECT_EQ(TextOf(CoopForms::TEXT_PLAYER_LEVEL), std::to_string(c.level));
        Press(P::BUTTON_BUY_CHICKEN);
        Frames(2);
        EXPECT_EQ(HintText(), c.hint);
        // The wait lets a delayed charge or a closing form show itself before the state is checked
        // as unchanged.
        Seconds(1);
        EXPECT_EQ(Manager().Coins, c.coins);
        EXPECT_EQ(TextOf(P::TEXT_COINS), std::to_string(c.coins));
        EXPECT_FALSE(Store().HasKey(PlaceKey(c.place)));
        EXPECT_TRUE(Shown(MarkerOf(c.place)));
        EXPECT_FALSE(Shown(ColliderOf(c.place)));
        EXPECT_TRUE(Manager().GetMain()->formsManager->IsFormOpened);
    }
}

// The new chicken lays at once only by a stored date over an hour old.
struct PurchaseCase {
    const char* name;
    // nullopt leaves the date out of the store altogether, which is a different case from a date
    // zero minutes old.
    std::optional<double> storedMinutesAgo;
    bool lays;
};
// 30 and 61 minutes lie on either side of the one-hour limit.
const PurchaseCase PURCHASES[] = {
    {"no stored date", std::nullopt, false},
    {"a date 30 minutes old", 30.0, false},
    {"a date 61 minutes old", 61.0, true},
};

TEST_F(CoopPlacesTest, BuyingPlaceTwoSpendsTheCoinsAndShowsItsChicken) {
    for (const PurchaseCase& c : PURCHASES) {
        SCOPED_TRACE(c.name);
        // The case before has bought place 2 and saved its date. With the place key left in, the
        // nest would load as bought, with no marker to tap.
        Store().DeleteKey(PlaceKey(2));
        Store().DeleteKey(EggKey(2));
        if (c.storedMinutesAgo) Store().SetString(EggKey(2), DateAgo(*c.storedMinutesAgo * MINUTE));
        // Level 3 and 200 coins are exactly what place 2 asks, so the purchase must accept
        // equality in both checks and leave 0 coins.
        Setup(3, 200);
        StartCoop();
        ASSERT_FALSE(Shown(ColliderOf(2)));
        OpenBuyForm(2);
        EXPECT_FALSE(Shown(CoopForms::TEXT_REQUIRED_LEVEL));
        Press(P::BUTTON_BUY_CHICKEN);
        Seconds(1.5);
        EXPECT_EQ(Manager().Coins, 0);
        EXPECT_EQ(TextOf(P::TEXT_COINS), "0");
        EXPECT_EQ(Store().GetInt(PlaceKey(2), 0), 1);
        EXPECT_FALSE(Shown(MarkerOf(2)));
        EXPECT_TRUE(Shown(ColliderOf(2)));
        EXPECT_FALSE(Manager().GetMain()->formsManager->IsFormOpened);
        // A lot may be one or two eggs, so a laying chicken passes with either number.
        const int eggs = EggsInNest(2);
        if (c.lays)
            EXPECT_TRUE(eggs == 1 || eggs == 2) << eggs;
        else
            EXPECT_EQ(eggs, 0);
        // The coop's save writes the new chicken's date (now, when none was stored).
        Manager().SavePrefs();
        // In the case with no stored date the key was deleted above, so its presence here means
        // that the game wrote one.
        EXPECT_TRUE(Store().HasKey(EggKey(2)));
    }
}

TEST_F(CoopPlacesTest, ABoughtPlaceStaysBoughtAtTheNextLoad) {
    // Level 1 with no coins could not pay for even place 2 (level 3, 200 coins), so place 4 can
    // show as bought only through its stored key.
    Store().SetInt(PlaceKey(4), 1);
    Setup(1, 0);
    StartCoop();
    EXPECT_FALSE(Shown(MarkerOf(4)));
    EXPECT_TRUE(Shown(ColliderOf(4)));
    // One stored key must not unlock its neighbours: these places keep their marker and hide their
    // collider.
    for (int place : {2, 3, 5, 6, 7, 8, 9}) {
        EXPECT_TRUE(Shown(MarkerOf(place))) << place;
        EXPECT_FALSE(Shown(ColliderOf(place))) << place;
    }
}

}  // namespace
}  // namespace mb
