// Marks in the shop that do not rest on colour alone: the page tab shown carries an underline,
// an owned item's mark a check mark, an item above the cow's level a lock.
#include "shop_fixture.h"

namespace mb {
namespace {

class ShopMarksTest : public ShopTest {
  protected:
    bool Underlined(std::string_view tab) {
        const Transform* line = Object(tab).GetTransform().Find(ShopManager::TAB_UNDERLINE);
        return line && line->GetGameObject().ActiveSelf();
    }
};

TEST_F(ShopMarksTest, TheShownPageTabIsUnderlined) {
    StartWith(90, 1);
    OpenShop();
    EXPECT_TRUE(Underlined("Button_Shop_Page_1"));
    EXPECT_FALSE(Underlined("Button_Shop_Page_2"));
    Press("Button_Shop_Page_2");
    EXPECT_FALSE(Underlined("Button_Shop_Page_1"));
    EXPECT_TRUE(Underlined("Button_Shop_Page_2"));
    Press("Button_Shop_Page_1");
    EXPECT_TRUE(Underlined("Button_Shop_Page_1"));
    EXPECT_FALSE(Underlined("Button_Shop_Page_2"));
}

TEST_F(ShopMarksTest, AnOwnedItemsMarkCarriesACheck) {
    Saved(MainPrefs::PREF_CHICKEN, 1);
    StartWith(90, 3);
    OpenShop();
    const Transform* check = Object("Button_Buy_Chicken_Owned").GetTransform().Find("Check");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(check->GetGameObject().GetComponent<Image>()->sprite, "check");
    EXPECT_FALSE(Shown("Button_Buy_Pig_Owned"));
}

TEST_F(ShopMarksTest, ItemsAboveTheCowsLevelShowALock) {
    StartWith(90, 5);
    OpenShop();
    // Chickens need level 2, pigs 5, the horse 11; skins 8 and more.
    EXPECT_FALSE(Shown("Button_Buy_Chicken_Lock"));
    EXPECT_FALSE(Shown("Button_Buy_Pig_Lock")) << "level 5 reached exactly";
    EXPECT_TRUE(Shown("Button_Buy_Hourse_Lock"));
    EXPECT_TRUE(Shown("R_Cow_1_Lock"));
    EXPECT_EQ(FindIncludingInactive("R_Cow_0_Lock"), nullptr) << "the first skin needs no level";
    OpenHouses();
    EXPECT_TRUE(Shown("SI_House_1_Lock"));
}

}  // namespace
}  // namespace mb
