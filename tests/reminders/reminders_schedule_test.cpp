// The reminders of the real main scene: every loss of focus or quit replaces the pending set with
// the fixed eight, counted from that moment; the permission only decides what is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/notify/notifications.h"
#include "reminders/reminders.h"
#include "yard/mainscene_fixture.h"

namespace mb {
namespace {

using R = UNativeLibNotification;

class RemindersTest : public MainSceneTest {
  protected:
    RemindersTest() {
        Service().Open(store_.Path().parent_path() / "notifications.json",
                       [this] { return engine.Module<Runtime>().Now(); });
    }
    Notifications& Service() { return engine.Module<Notifications>(); }
    DateTime Now() { return engine.Module<Runtime>().Now(); }
    void Away(double seconds) {
        engine.SendApplicationFocus(false);
        engine.Module<Runtime>().MoveClock(seconds);
        engine.SendApplicationFocus(true);
    }
    // Pending texts by their delay from `from` in minutes.
    std::multimap<int, std::string> ByDelay(DateTime from) {
        std::multimap<int, std::string> out;
        for (const Notification& n : Service().Scheduled())
            out.emplace(static_cast<int>(std::lround((n.fireTime - from).TotalSeconds() / 60)),
                        n.text);
        return out;
    }

  private:
    TempStoreFile store_;
};

TEST_F(RemindersTest, TwoLossesOfFocusWithinTenMinutesLeaveTheEightOfTheSecond) {
    StartScene();
    Away(4 * 60);
    Frames(60);
    engine.SendApplicationFocus(false);
    const DateTime second = Now();

    ASSERT_EQ(Service().Scheduled().size(), 8u);
    const std::multimap<int, std::string> pending = ByDelay(second);
    std::vector<int> delays;
    for (const auto& [minutes, text] : pending) delays.push_back(minutes);
    EXPECT_EQ(delays, (std::vector<int>{30, 60, 180, 720, 1440, 1440, 4320, 8640}));
    EXPECT_EQ(pending.find(30)->second, R::TEXT_GARDEN);
    EXPECT_EQ(pending.find(60)->second, R::TEXT_EGGS_IN_THE_HENHOUSE);
    int hints = 0;
    for (const auto& [minutes, text] : pending) {
        if (text == R::TEXT_PZ_FREE_HINT) {
            EXPECT_EQ(minutes, 1440);
            ++hints;
        } else if (minutes != 30 && minutes != 60) {
            EXPECT_NE(std::find(R::notifyText.begin(), R::notifyText.end(), text),
                      R::notifyText.end())
                << text;
        }
    }
    EXPECT_EQ(hints, 1);
    for (const Notification& n : Service().Scheduled()) {
        EXPECT_EQ(n.title, "Meadowby");
        EXPECT_EQ(n.channel, "IdChannelMeadowby");
        EXPECT_EQ(n.smallIcon, "notify_icon_small");
        EXPECT_EQ(n.largeIcon, "notify_icon_large");
        EXPECT_EQ(n.badgeNumber, 1);
        EXPECT_TRUE(n.autoCancel);
    }
    ASSERT_EQ(Service().Channels().size(), 1u);
    EXPECT_EQ(Service().Channels()[0],
              (NotificationChannel{"IdChannelMeadowby", "Channel Meadowby", "Generic notifications",
                                   NotificationImportance::High}));
}

TEST_F(RemindersTest, RegainingFocusKeepsThemAndQuittingReplacesThem) {
    StartScene();
    engine.SendApplicationFocus(false);
    const std::vector<Notification> first = Service().Scheduled();
    engine.Module<Runtime>().MoveClock(5 * 60);
    engine.SendApplicationFocus(true);
    Frames(30);
    EXPECT_EQ(Service().Scheduled(), first);

    engine.SendApplicationQuit();
    const DateTime quit = Now();
    ASSERT_EQ(Service().Scheduled().size(), 8u);
    EXPECT_EQ(ByDelay(quit).begin()->first, 30);
    EXPECT_EQ(ByDelay(quit).begin()->second, R::TEXT_GARDEN);
}

TEST_F(RemindersTest, TheCowsMessagesAreDrawnAfreshEachTime) {
    StartScene();
    std::set<std::string> atThreeHours;
    for (int i = 0; i < 20; ++i) {
        engine.SendApplicationFocus(false);
        atThreeHours.insert(ByDelay(Now()).find(180)->second);
        engine.SendApplicationFocus(true);
    }
    EXPECT_GT(atThreeHours.size(), 1u);
}

// Shown or not, the game itself goes on the same: the permission only reaches the service.
class RemindersPermissionTest : public RemindersTest,
                                public ::testing::WithParamInterface<PermissionState> {};

TEST_P(RemindersPermissionTest, DecidesOnlyWhatIsShown) {
    const bool granted = GetParam() == PermissionState::Granted;
    Service().SetPermissionAnswer(GetParam());
    StartScene();
    Frames(2);
    EXPECT_EQ(Service().Permission(POST_NOTIFICATIONS_PERMISSION), GetParam());
    const int coins = Values().Coins;
    Away(7 * 24 * 3600.0);
    Frames(2);
    EXPECT_TRUE(Service().Scheduled().empty());
    EXPECT_EQ(Service().Displayed().size(), granted ? 8u : 0u);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Main");
    EXPECT_EQ(Values().Coins, coins);
}

INSTANTIATE_TEST_SUITE_P(Answers, RemindersPermissionTest,
                         ::testing::Values(PermissionState::Granted, PermissionState::Denied),
                         [](const ::testing::TestParamInfo<PermissionState>& info) {
                             return info.param == PermissionState::Granted ? "Granted" : "Refused";
                         });

}  // namespace
}  // namespace mb
