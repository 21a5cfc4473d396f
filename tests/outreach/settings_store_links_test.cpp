// The store links of each build target in the real main scene: the persistent "App_Store"
// object sets them up at every start, and the About form's more-games button and the rating
// prompt open them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outreach/app_store.h"
#include "ui/settings_content.h"
#include "ui/settings_fixture.h"

namespace mb {
namespace {

class SettingsStoreLinksTest : public SettingsSceneTest {
  protected:
    AppStore* Store_() { return Root().appStore.Get(); }
};

struct StoreCase {
    TargetStore target;
    bool isDefault;
    std::string moreApps;
    std::string rating;
};

// A build per store: each case is a fresh engine, as every run is.
class EachStoreTest : public SettingsStoreLinksTest,
                      public ::testing::WithParamInterface<StoreCase> {};

TEST_P(EachStoreTest, OpensItsOwnLinksFromTheAboutFormAndThePrompt) {
    const StoreCase& c = GetParam();
    Configuration().store = c.target;
    Configuration().links.amazonHost = "https://amazon.example.com/";
    Configuration().links.huaweiMoreAppsId = "com.example.cowfriends";
    Store().SetInt(MainPrefs::PREF_RATE, 1);  // the prompt shows at this start
    StartScene();
    ASSERT_NE(Store_(), nullptr);
    EXPECT_EQ(Store_()->CheckForDefaultStore(), c.isDefault);

    Seconds(0.5);
    Press(SettingsForms::BUTTON_RATE);
    EXPECT_EQ(LastUri(), c.rating);
    Seconds(1.0);
    OpenAbout();
    Press(SettingsForms::BUTTON_MORE_GAMES);
    EXPECT_EQ(LastUri(), c.moreApps);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, EachStoreTest,
    ::testing::Values(
        StoreCase{TargetStore::Default, true, "market://search?q=pub:%22Valdora%22",
                  "market://details?id=com.valdora.meadowby"},
        StoreCase{TargetStore::Amazon, false, "amzn://apps/android?s=Halvik",
                  "https://amazon.example.com/gp/mas/dl/android?p=com.valdora.meadowby"},
        StoreCase{TargetStore::Huawei, false, "appmarket://details?id=com.example.cowfriends",
                  "appmarket://details?id=com.valdora.meadowby"}),
    [](const ::testing::TestParamInfo<StoreCase>& info) {
        return std::string(TargetStoreName(info.param.target));
    });

TEST_F(SettingsStoreLinksTest, MoreGamesInTheAboutFormOpensThePublishersApps) {
    StartScene();
    OpenAbout();
    Press(SettingsForms::BUTTON_MORE_GAMES);
    EXPECT_EQ(LastUri(), "market://search?q=pub:%22Valdora%22");
}

TEST_F(SettingsStoreLinksTest, OneStoreObjectOutlivesEveryReturnHome) {
    StartScene();
    AppStore* first = Store_();
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 3; ++i) {
        StartScene();
        Frames(1);
        EXPECT_EQ(Store_(), first) << "start " << i + 2;
        int copies = 0;
        for (auto& root : engine.PersistentScene().Roots())
            copies += root->Name() == MainPrefs::APP_STORE && !root->IsMarkedForDestroy();
        EXPECT_EQ(copies, 1);
        EXPECT_EQ(first->URLRating, "market://details?id=com.valdora.meadowby");
    }
}

}  // namespace
}  // namespace mb
