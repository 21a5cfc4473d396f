// Marks in the shop that do not rest on colour alone: the page tab shown carries an underline,
// an owned item's mark a check mark.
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

}  // namespace
}  // namespace mb
