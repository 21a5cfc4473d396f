// The shop marks the skin the cow wears: on opening, after buying one, after putting on another
// owned one, and not after a refused press.
#include <string>

#include "shop/shop_fixture.h"

namespace mb {
namespace {

using P = MainPrefs;

class ShopWornSkinTest : public ShopTest {
  protected:
    // The skin items whose "worn" badge shows, as their numbers ("0 3"), in shop order.
    std::string Worn() {
        std::string worn;
        for (int j = 0; j < ShopManager::COW_SKIN_COUNT; ++j) {
            const std::string item = "R_Cow_" + std::to_string(j);
            const Transform* mark =
                Object(item).GetTransform().Find(item + std::string(ShopManager::SUFFIX_WORN));
            if (mark == nullptr) return "no mark on " + item;
            if (mark->GetGameObject().ActiveInHierarchy())
                worn += (worn.empty() ? "" : " ") + std::to_string(j);
        }
        return worn;
    }
    void OpenSkins() {
        OpenShop();
        Press("Button_Shop_Page_2");
        Seconds(0.5);
    }
};

TEST_F(ShopWornSkinTest, TheWornSkinIsMarkedAndTheMarkMovesWithTheChoice) {
    Saved(P::PREF_COW_SKIN, 3);
    Saved("haveSkin4", 1);
    Saved("haveSkin2", 1);
    StartWith(SHOP_FORM_PRICES.skins[5], 99);
    OpenSkins();
    EXPECT_EQ(Worn(), "3") << "the record's skin when the shop opens";

    struct Step {
        const char* press;
        std::string worn;
    } steps[] = {
        {"R_Cow_1", "1"},  // owned: put on
        {"R_Cow_5", "5"},  // bought and put on
        {"R_Cow_6", "5"},  // refused: no coins left
        {"R_Cow_0", "0"},  // the default skin
    };
    for (const Step& s : steps) {
        Press(s.press);
        EXPECT_EQ(Worn(), s.worn) << s.press;
    }
    EXPECT_EQ(Values().CowSkin, 0);
}

}  // namespace
}  // namespace mb
